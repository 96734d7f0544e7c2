#pragma once
// What a computer seat knows of the deal. Nothing is remembered between decisions: the seats' cards
// are read afresh every time, so the memory is exact by construction.
#include "rules/cards.h"

namespace players {

// The cards the other three seats still hold. The choosers ask only order-free questions of it
// (highest of a suit, count of a suit), so a set is all it needs to be.
rules::CardSet getOthersCradsList(rules::Seat player, const rules::CardSet& you, const rules::CardSet& west,
                                  const rules::CardSet& north, const rules::CardSet& east);

// A spade anywhere on the board, led or thrown by any seat, the human seat included.
inline bool trumpped_already(const rules::Board& board) { return board.has_spade(); }

// Tricks the hand's top spades cannot lose, 0..3. Length and side suits are ignored on purpose: the
// count only has to say when a seat may stop reaching for tricks.
int calculate_sure_shot_pits(const rules::CardSet& hand, const rules::CardSet& played, int hand_cnt);

}  // namespace players
