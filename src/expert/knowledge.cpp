/*
 * Replays the seat's list of plays to work out what follows from it: who plays next, who has run
 * out of a suit, the tricks taken and the cards still hidden. The leader is carried from trick to
 * trick, starting at turn and passing to each winner.
 */
#include "expert/knowledge.h"

#include <cassert>

#include "rules/follow.h"

namespace expert {

using rules::Card;
using rules::CardSet;

DealFacts read_facts(const SeatKnowledge& k) {
  DealFacts f;
  f.me = k.seat;
  // Starts with the cards still held and gains each card played; the rest of the pack is what the
  // others hold.
  CardSet seen = k.hand.set();
  rules::Seat leader = rules::seat_at(k.turn);
  for (std::size_t i = 0; i < k.play_count; ++i) {
    const rules::Play& p = k.plays[i];
    assert(p.seat == rules::seat_after(leader, static_cast<int>(f.board.size())) && "plays run in the order of play");
    const int who = rules::index_of(p.seat);
    assert(!seen.contains(p.card) && "a card is played once, and not from the seat's own cards still held");
    if (f.board.empty()) f.round_color = p.card.suit();
    // A seat that does not follow the led suit has none of it left.
    if (p.card.suit() != *f.round_color) f.voids[who] |= 1u << rules::index_of(*f.round_color);
    f.board.push_back(p);
    f.played_by[who].add(p.card);
    seen.add(p.card);
    if (f.board.size() == 4) {
      const std::optional<rules::Seat> winner = rules::winner_of_trick(f.board, f.round_color);
      assert(winner && "a trick of four has a winner");
      leader = *winner;
      ++f.taken[rules::index_of(leader)];
      for (const rules::Play& q : f.board) f.played.add(q.card);
      f.board.clear();
      f.round_color.reset();
    }
  }
  f.to_play = rules::seat_after(leader, static_cast<int>(f.board.size()));
  CardSet all;
  for (const Card c : rules::full_pack()) all.add(c);
  f.unseen = CardSet(all.bits() & ~seen.bits());
  // Each play costs its seat one card of thirteen: after 5 plays, 8 are left.
  for (int s = 0; s < 4; ++s) f.sizes[s] = 13 - f.played_by[s].size();
  assert(f.sizes[rules::index_of(f.me)] == static_cast<int>(k.hand.size()) && "the hand is what is left of 13");
  return f;
}

}  // namespace expert
