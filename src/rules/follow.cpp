#include "rules/follow.h"

namespace rules {

bool validate_card(const CardSet& hand, const Board& board, std::optional<Suit> round_color, Card card_name) {
  if (board.empty()) return true;  // leading: any card, trumps included
  if (!round_color) return true;   // no suit to follow
  if (card_name.suit() == *round_color) return true;
  // Only a seat that cannot follow may discard or trump; it need not do either.
  return hand.count(*round_color) == 0;
}

std::optional<Seat> winner_of_trick(const Board& board, std::optional<Suit> round_color) {
  std::optional<Play> best_spade, best_led;
  for (const Play& p : board) {
    const Suit s = p.card.suit();
    if (s == Suit::Spades && (!best_spade || p.card.rank() > best_spade->card.rank())) best_spade = p;
    if (round_color && s == *round_color && (!best_led || p.card.rank() > best_led->card.rank())) best_led = p;
  }
  // One spade anywhere on the board outranks every card of the led suit.
  if (best_spade) return best_spade->seat;
  if (best_led) return best_led->seat;
  return std::nullopt;
}

}  // namespace rules
