/*
 * Carries a World card by card to the end of the deal. classic_choice only reads the world and
 * play_card alone moves cards, turn and tricks on, so finish_classic just alternates the two.
 * fill_classic_calls belongs before a playout, since the choice is handed the call of the seat to
 * play.
 */
#include "expert/playout.h"

#include <cassert>

#include "players/choosers.h"
#include "players/memory.h"
#include "rules/calls.h"
#include "rules/follow.h"

namespace expert {

players::Choice classic_choice(const World& w) {
  const rules::Hand& hand = w.held[w.to_play];
  players::Choice c;
  if (w.board.empty() && w.tricks_done == 0) {
    c = players::choose_first_card_of_turn(hand);
  } else {
    players::SeatView v;
    v.player = rules::seat_of_number(w.to_play + 1);
    v.hand = hand;
    v.played = w.played;
    v.others = players::getOthersCradsList(v.player, w.held[0].set(), w.held[1].set(), w.held[2].set(),
                                           w.held[3].set());
    v.board = w.board;
    v.round_color = w.round_color;
    v.call = w.calls[w.to_play];
    v.taken = w.taken[w.to_play];
    v.hand_cnt = w.tricks_done;
    c = v.board.empty() ? players::choose_first_card_subsequent_hand(v) : players::choose_card_to_play(v, hand.set());
  }
  assert(c.card && "a seat with cards names one");
  return c;
}

rules::Card classic_card(const World& w) {
  const rules::Hand& hand = w.held[w.to_play];
  return hand.size() == 1 ? hand.front() : *classic_choice(w).card;
}

int play_card(World& w, rules::Card card) {
  // The erase stays outside the assert, which vanishes under NDEBUG and would leave the card in
  // the hand.
  [[maybe_unused]] const bool held = w.held[w.to_play].erase(card);
  assert(held && "a seat plays a card it holds");
  // Tested before the push below, while an empty board still marks a lead.
  if (w.board.empty()) w.round_color = card.suit();
  w.board.push_back({rules::seat_of_number(w.to_play + 1), card});
  if (w.board.size() < 4) {
    // Seat 3 passes the turn to seat 0.
    w.to_play = (w.to_play + 1) % 4;
    return -1;
  }
  const int winner = rules::number_of(*rules::winner_of_trick(w.board, w.round_color)) - 1;
  ++w.taken[winner];
  for (const rules::Play& p : w.board) w.played.add(p.card);
  w.board.clear();
  w.round_color.reset();
  ++w.tricks_done;
  w.to_play = winner;
  return winner;
}

void finish_classic(World& w) {
  while (w.tricks_done < 13) play_card(w, classic_card(w));
}

void fill_classic_calls(World& w, const std::array<rules::CardSet, 4>& dealt) {
  for (int s = 0; s < 4; ++s) {
    // Estimated from the cards dealt, because held shrinks as tricks are played.
    if (w.calls[s] == 0) w.calls[s] = rules::calculate_no_of_pits(dealt[s]);
  }
}

}  // namespace expert
