#pragma once
// Card queries over a hand, a set of cards or the board. None of them keeps state; a search that
// finds nothing answers no card.
#include <optional>

#include "rules/cards.h"

namespace rules {

// Rank 2..14 of a card; 0 for no card.
constexpr int getCardRank(std::optional<Card> cardx) { return rank_or_zero(cardx); }

std::optional<Card> determine_highest_card_on_board(const Board& board, Suit rnd_clr);
inline std::optional<Card> determine_highest_card(const CardSet& cards, Suit rnd_clr) { return cards.highest(rnd_clr); }
inline std::optional<Card> determine_lowest_card(const CardSet& cards, Suit rnd_clr) { return cards.lowest(rnd_clr); }
// The lowest card of the suit that beats h_card; with no h_card simply the lowest. Writes the two
// ranks it compared to *log.
std::optional<Card> determine_just_higher_card(const CardSet& cards, Suit rnd_clr, std::optional<Card> h_card,
                                               const LogSink* log = nullptr);
// The lowest card of the suit if it is below h_card (not the nearest card below it).
inline std::optional<Card> determine_just_lower_card(const CardSet& cards, Suit rnd_clr, std::optional<Card> h_card) {
  const int low = cards.low(rnd_clr);
  return low != 0 && low < getCardRank(h_card) ? std::optional<Card>(Card(rnd_clr, low)) : std::nullopt;
}

// Ties go to the earlier card in hand order.
std::optional<Card> determine_lowest_card_anycolor(const Hand& cards);
std::optional<Card> determine_lowest_card_anycolor_except_spade(const Hand& cards);
std::optional<Card> determine_hightest_card_anycolor(const Hand& cards);

inline int count_this_color_in_hand(const CardSet& cards, Suit clr) { return cards.count(clr); }
inline int count_of_cards_this_color_on_hand(const CardSet& cards, Suit clr) { return cards.count(clr); }
inline int count_of_cards_this_color_in_list(const CardSet& cards, Suit clr) { return cards.count(clr); }

inline bool check_card_on_hand(const CardSet& cards, std::optional<Card> cardx) { return cardx && cards.contains(*cardx); }
inline bool card_already_played(std::optional<Card> cardx, const CardSet& cards) { return check_card_on_hand(cards, cardx); }

// The first 9, 10 or jack of the suit in hand order: a lead that draws out the higher card still out.
std::optional<Card> choose_card_with_saheb_no_tekka(const Hand& cards, Suit clr);
// The first non-spade card of a suit that none of othersCards holds.
std::optional<Card> get_13th_card(const Hand& cards, const CardSet& othersCards);
// The suit of the first non-spade card whose suit holds no queen, king or ace.
std::optional<Suit> get_color_with_no_high_cards(const Hand& cards);
inline int get_high_card_cnt(Suit clr, const CardSet& cards) {
  return std::popcount(cards.lane(clr) & (1u << kQueen | 1u << kKing | 1u << kAce));
}

}  // namespace rules
