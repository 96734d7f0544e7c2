#pragma once
// What a computer seat knows of the deal. Nothing is remembered between decisions: the controller's
// lists are read afresh every time, so the memory is exact by construction.
#include "rules/cards.h"

namespace players {

// The cards the other three seats still hold, each seat's cards in its list order. The choosers ask
// it only order-free questions (highest of a suit, count of a suit).
rules::Cards getOthersCradsList(int player, const rules::Cards& you, const rules::Cards& west,
                                const rules::Cards& north, const rules::Cards& east);

// A spade anywhere on the board, led or thrown by any seat, the human seat included.
bool trumpped_already(const rules::Cards& board);

// Tricks the hand's top spades cannot lose, 0..3. Length and side suits are ignored on purpose: the
// count only has to say when a seat may stop reaching for tricks.
int calculate_sure_shot_pits(const rules::Cards& hand, const rules::Cards& played, int hand_cnt);

}  // namespace players
