/*
 * Works out what a seat can know from plain card sets: the union of the other three hands, and how
 * many top spades are sure to win, tested from the ace down.
 */
#include "players/memory.h"

namespace players {

using rules::CardSet;
using rules::Seat;
using rules::Suit;

CardSet getOthersCradsList(Seat player, const CardSet& you, const CardSet& west, const CardSet& north,
                           const CardSet& east) {
  switch (player) {
    case Seat::West: return you | east | north;
    case Seat::North: return you | east | west;
    case Seat::East: return you | north | west;
    case Seat::You: break;
  }
  return east | north | west;
}

int calculate_sure_shot_pits(const CardSet& hand, const CardSet& played, int hand_cnt) {
  const bool ace = hand.holds(Suit::Spades, rules::kAce);
  const bool king = hand.holds(Suit::Spades, rules::kKing);
  const bool queen = hand.holds(Suit::Spades, rules::kQueen);
  // The run stops at the first gap: ace and queen without the king give 1, not 2.
  if (ace) return king ? (queen ? 3 : 2) : 1;
  // Before the first trick is complete nothing counts as played, whatever the list holds.
  const bool counts_played = hand_cnt > 0;
  const bool ace_gone = counts_played && played.holds(Suit::Spades, rules::kAce);
  if (king && queen && ace_gone) return 2;
  // The queen is top only once both higher spades are played.
  if (queen && ace_gone && played.holds(Suit::Spades, rules::kKing)) return 1;
  return 0;
}

}  // namespace players
