#pragma once
// The game scene's shared queries: card searches over hands and the board, the call estimate,
// preference-store access and the permission request. It keeps no state of its own; the card
// queries are the rules' own, and the call estimate still reads the controller's code lists.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/card_codes.h"
#include "platform/core/object.h"
#include "rules/calls.h"
#include "rules/cards.h"
#include "rules/queries.h"

class Utils : public plat::Component {
 public:
  using Card = rules::Card;
  using CardSet = rules::CardSet;
  using Hand = rules::Hand;
  using Suit = rules::Suit;

  int getCardRank(std::optional<Card> cardx) const { return rules::getCardRank(cardx); }
  std::optional<Card> determine_highest_card_on_board(const rules::Board& board, Suit rnd_clr) const {
    return rules::determine_highest_card_on_board(board, rnd_clr);
  }
  std::optional<Card> determine_highest_card(const CardSet& cards, Suit rnd_clr) const {
    return rules::determine_highest_card(cards, rnd_clr);
  }
  std::optional<Card> determine_lowest_card(const CardSet& cards, Suit rnd_clr) const {
    return rules::determine_lowest_card(cards, rnd_clr);
  }
  // Writes its two log lines to the developer log when that is on.
  std::optional<Card> determine_just_higher_card(const CardSet& cards, Suit rnd_clr, std::optional<Card> h_card) const;
  std::optional<Card> determine_just_lower_card(const CardSet& cards, Suit rnd_clr, std::optional<Card> h_card) const {
    return rules::determine_just_lower_card(cards, rnd_clr, h_card);
  }
  std::optional<Card> determine_lowest_card_anycolor(const Hand& cards) const {
    return rules::determine_lowest_card_anycolor(cards);
  }
  std::optional<Card> determine_lowest_card_anycolor_except_spade(const Hand& cards) const {
    return rules::determine_lowest_card_anycolor_except_spade(cards);
  }
  std::optional<Card> determine_hightest_card_anycolor(const Hand& cards) const {
    return rules::determine_hightest_card_anycolor(cards);
  }
  int count_this_color_in_hand(const CardSet& cards, Suit clr) const { return rules::count_this_color_in_hand(cards, clr); }
  int count_of_cards_this_color_on_hand(const CardSet& cards, Suit clr) const {
    return rules::count_of_cards_this_color_on_hand(cards, clr);
  }
  int count_of_cards_this_color_in_list(const CardSet& cards, Suit clr) const {
    return rules::count_of_cards_this_color_in_list(cards, clr);
  }
  bool check_card_on_hand(const CardSet& cards, std::optional<Card> cardx) const {
    return rules::check_card_on_hand(cards, cardx);
  }
  bool card_already_played(std::optional<Card> cardx, const CardSet& cards) const {
    return rules::card_already_played(cardx, cards);
  }
  std::optional<Card> choose_card_with_saheb_no_tekka(const Hand& cards, Suit clr) const {
    return rules::choose_card_with_saheb_no_tekka(cards, clr);
  }
  std::optional<Card> get_13th_card(const Hand& cards, const CardSet& othersCards) const {
    return rules::get_13th_card(cards, othersCards);
  }
  std::optional<Suit> get_color_with_no_high_cards(const Hand& cards) const {
    return rules::get_color_with_no_high_cards(cards);
  }
  int get_high_card_cnt(Suit clr, const CardSet& cards) const { return rules::get_high_card_cnt(clr, cards); }

  int calculate_no_of_pits(const card_codes::Cards& cards) const { return card_codes::calculate_no_of_pits(cards); }
  int get_bibi_cnt(const CardSet& cards) const { return rules::get_bibi_cnt(cards); }
  int get_tekka_cnt(const CardSet& cards) const { return rules::get_tekka_cnt(cards); }

  // Preference store (note the value-first argument order of store_int).
  void store_int(int val, const std::string& namex);
  int get_stored_int(const std::string& namex) const;
  void store_int_list(const std::vector<int>& x, const std::string& namex);
  std::vector<int> get_stored_list_int(const std::string& namex, int nox) const;

  // The storage permission request, run alongside the game's start-up.
  plat::Sequence AskForPermissions();
};
