#pragma once
// Card queries over a hand, a list of codes or the board. None of them keeps state; a search that
// finds nothing answers "99" (two of them answer with "00", see below), and entries that are not
// card codes are passed over.
#include <string>
#include <string_view>

#include "rules/cards.h"

namespace rules {

// Value 2..14 of a card code; 0 for "99", "C00" and anything else that is no card.
int getCardRank(std::string_view cardx);

// Over board entries; rnd_clr + "00" when the suit is not on the board.
std::string determine_highest_card_on_board(const Cards& cards, std::string_view rnd_clr);
std::string determine_highest_card(const Cards& cards, std::string_view rnd_clr);
std::string determine_lowest_card(const Cards& cards, std::string_view rnd_clr);
// The lowest card of the suit that beats h_card; with h_card of rank 0 simply the lowest.
std::string determine_just_higher_card(const Cards& cards, std::string_view rnd_clr, std::string_view h_card,
                                       const LogSink* log = nullptr);
// The lowest card of the suit if it is below h_card (not the nearest card below it).
std::string determine_just_lower_card(const Cards& cards, std::string_view rnd_clr, std::string_view h_card);

// Ties go to the earlier card in list order.
std::string determine_lowest_card_anycolor(const Cards& cards);
std::string determine_lowest_card_anycolor_except_spade(const Cards& cards);
// "00" for a list without cards.
std::string determine_hightest_card_anycolor(const Cards& cards);

int count_this_color_in_hand(const Cards& cards, std::string_view clr);
int count_of_cards_this_color_on_hand(const Cards& cards, std::string_view clr);
int count_of_cards_this_color_in_list(const Cards& cards, std::string_view clr);

bool check_card_on_hand(const Cards& cards, std::string_view cardx);
bool card_already_played(std::string_view cardx, const Cards& cards);

// The first 9, 10 or jack of the suit: a lead that draws out the higher card still out.
std::string choose_card_with_saheb_no_tekka(const Cards& cards, std::string_view clr);
// The first non-spade card of a suit that none of othersCards holds.
std::string get_13th_card(const Cards& cards, const Cards& othersCards);
// Suit letter of the first non-spade suit without queen, king or ace; "" when there is none.
std::string get_color_with_no_high_cards(const Cards& cards);
int get_high_card_cnt(std::string_view clr, const Cards& cards);

}  // namespace rules
