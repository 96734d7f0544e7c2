#pragma once
// The follow rule and the trick winner. Spades are trump in every deal.
#include <optional>

#include "rules/cards.h"

namespace rules {

// The follow rule: any card to lead; to a trick, the led suit if the hand holds one, else any card.
// round_color is the led suit, none while the board is empty.
bool validate_card(const CardSet& hand, const Board& board, std::optional<Suit> round_color, Card card_name);
// The seat of a complete trick's winner; none when no card of the board can win (no spade and
// nothing of round_color).
std::optional<Seat> winner_of_trick(const Board& board, std::optional<Suit> round_color);

}  // namespace rules
