#pragma once
// The follow rule and the trick winner. Spades are trump in every deal.
#include <string_view>

#include "rules/cards.h"

namespace rules {

// The follow rule for the human seat: hand = the codes of the human hand (the touched card included).
bool validate_card(const Cards& hand, const Cards& board, std::string_view round_color, std::string_view card_name);
// Seat number 1..4 of the winner of a complete trick (board entries in playing order); 0 when no entry of the board can win (malformed board).
int winner_of_trick(const Cards& board, std::string_view round_color);

}  // namespace rules
