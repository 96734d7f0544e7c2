/*
 * Turns a deal into what the rule lists ask for: a call from the full hand, then, at each turn, a
 * view of the table for the list that fits it.
 */
#include "players/classic.h"

#include <cassert>

#include "rules/calls.h"

namespace players {
namespace {

// Built at compile time from the full pack, so clearing the seen cards' bits leaves nothing but
// real cards.
constexpr std::uint64_t kPack = [] {
  rules::CardSet all;
  for (const rules::Card c : rules::full_pack()) all.add(c);
  return all.bits();
}();

}  // namespace

int classic_call(const rules::Deal& deal, rules::Seat seat) {
  assert(deal.hand(seat).size() == rules::Hand::kCapacity && "a seat calls on the thirteen cards dealt to it");
  return rules::calculate_no_of_pits(deal.hand(seat).set());
}

SeatView seat_view(const rules::Deal& deal) {
  SeatView v;
  v.player = deal.to_play();
  v.hand = deal.hand(v.player);
  v.played = deal.played();
  v.board = deal.board();
  v.round_color = deal.led_suit();
  rules::CardSet seen = v.played | v.hand.set();
  for (const rules::Play& p : v.board) seen.add(p.card);
  // With three tricks done and two cards on the board, a seat holding ten has seen 12 + 10 + 2 =
  // 24 cards, which leaves 28 out.
  v.others = rules::CardSet(kPack & ~seen.bits());
  v.call = deal.call(v.player);
  v.taken = deal.taken(v.player);
  v.hand_cnt = deal.tricks_done();
  return v;
}

Choice classic_card(const rules::Deal& deal, const rules::LogSink* log) {
  const rules::Hand& hand = deal.hand(deal.to_play());
  Choice c;
  if (deal.board().empty() && deal.tricks_done() == 0) {
    c = choose_first_card_of_turn(hand, log);
  } else {
    const SeatView v = seat_view(deal);
    c = v.board.empty() ? choose_first_card_subsequent_hand(v, log) : choose_card_to_play(v, hand.set(), log);
  }
  assert(c.card && "a seat with cards names one");
  return c;
}

}  // namespace players
