/*
 * Gives the card rules an interface in which single cards and suits are text. Each card query
 * hands its arguments to the function of the same name in the rules namespace and returns that
 * answer, so a change of behaviour belongs there and not here. The order of the cards passed in
 * matters to the searches that break ties or pick the first match.
 */
#pragma once
// The game scene's shared queries: card searches over hands and the board, the call estimate,
// preference-store access and the permission request. It keeps no state of its own.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "rules/calls.h"
#include "rules/cards.h"
#include "rules/queries.h"

class Utils : public plat::Component {
 public:
  using Cards = rules::Cards;

  int getCardRank(std::string_view cardx) const { return rules::getCardRank(cardx); }
  // Compares only cards of rnd_clr, so a spade that trumps the trick is not reported; this is not
  // the same as finding the trick's winner.
  std::string determine_highest_card_on_board(const Cards& cards, std::string_view rnd_clr) const {
    return rules::determine_highest_card_on_board(cards, rnd_clr);
  }
  std::string determine_highest_card(const Cards& cards, std::string_view rnd_clr) const {
    return rules::determine_highest_card(cards, rnd_clr);
  }
  std::string determine_lowest_card(const Cards& cards, std::string_view rnd_clr) const {
    return rules::determine_lowest_card(cards, rnd_clr);
  }
  // Defined in the source file because it also builds the log sink for the search.
  std::string determine_just_higher_card(const Cards& cards, std::string_view rnd_clr, std::string_view h_card) const;
  // Holding 4 and 9 of the suit against a 10 gives the 4, not the 9. With no h_card nothing can be
  // lower, so no card is found.
  std::string determine_just_lower_card(const Cards& cards, std::string_view rnd_clr, std::string_view h_card) const {
    return rules::determine_just_lower_card(cards, rnd_clr, h_card);
  }
  std::string determine_lowest_card_anycolor(const Cards& cards) const {
    return rules::determine_lowest_card_anycolor(cards);
  }
  std::string determine_lowest_card_anycolor_except_spade(const Cards& cards) const {
    return rules::determine_lowest_card_anycolor_except_spade(cards);
  }
  // Spades compete by rank alone here, with no trump bonus: an ace of another suit beats the king
  // of spades.
  std::string determine_hightest_card_anycolor(const Cards& cards) const {
    return rules::determine_hightest_card_anycolor(cards);
  }
  // This count and the next two are the same calculation under different names; all three count
  // the cards of clr in the list they are given.
  int count_this_color_in_hand(const Cards& cards, std::string_view clr) const {
    return rules::count_this_color_in_hand(cards, clr);
  }
  int count_of_cards_this_color_on_hand(const Cards& cards, std::string_view clr) const {
    return rules::count_of_cards_this_color_on_hand(cards, clr);
  }
  int count_of_cards_this_color_in_list(const Cards& cards, std::string_view clr) const {
    return rules::count_of_cards_this_color_in_list(cards, clr);
  }
  // No card counts as not held, so the answer is false rather than an error.
  bool check_card_on_hand(const Cards& cards, std::string_view cardx) const {
    return rules::check_card_on_hand(cards, cardx);
  }
  // The same membership test as check_card_on_hand with the arguments the other way round; cards
  // is here the list of played cards.
  bool card_already_played(std::string_view cardx, const Cards& cards) const {
    return rules::card_already_played(cardx, cards);
  }
  // If the suit holds several of 9, 10 and jack, the one that comes first in cards is chosen,
  // whatever its rank: jack before 9 gives the jack.
  std::string choose_card_with_saheb_no_tekka(const Cards& cards, std::string_view clr) const {
    return rules::choose_card_with_saheb_no_tekka(cards, clr);
  }
  // The order of cards decides between several candidates, while othersCards is only checked for
  // the suits it contains.
  std::string get_13th_card(const Cards& cards, const Cards& othersCards) const {
    return rules::get_13th_card(cards, othersCards);
  }
  // Answers a suit, not a card. The suit has at least one card in the hand and is never spades.
  std::string get_color_with_no_high_cards(const Cards& cards) const {
    return rules::get_color_with_no_high_cards(cards);
  }
  // Takes the suit first, unlike the counts above. The result runs from 0 to 3, for queen, king
  // and ace.
  int get_high_card_cnt(std::string_view clr, const Cards& cards) const {
    return rules::get_high_card_cnt(clr, cards);
  }

  int calculate_no_of_pits(const Cards& cards) const { return rules::calculate_no_of_pits(cards); }
  int get_bibi_cnt(const Cards& cards) const { return rules::get_bibi_cnt(cards); }
  int get_tekka_cnt(const Cards& cards) const { return rules::get_tekka_cnt(cards); }

  // Preference store (note the value-first argument order of store_int).
  void store_int(int val, const std::string& namex);
  int get_stored_int(const std::string& namex) const;
  void store_int_list(const std::vector<int>& x, const std::string& namex);
  std::vector<int> get_stored_list_int(const std::string& namex, int nox) const;

  // The storage permission request, run alongside the game's start-up.
  plat::Sequence AskForPermissions();
};
