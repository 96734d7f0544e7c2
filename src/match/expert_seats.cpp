// The expert seats' glue: what a seat knows of the deal, read from the match's state, and its
// search on the worker thread, so that no frame waits for it.
#include <algorithm>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "prefs/keys.h"

std::optional<std::array<bool, 4>> GameControllerScript::expert_seats_for_new_match;
bool GameControllerScript::search_within_frame = false;
// At the table a search may not hold a seat much past its throw delay, whatever the machine.
double GameControllerScript::table_search_cap = 1.5;

namespace {
// A cap on the wall's time would make a seeded run decide by the machine's speed: a clock of game
// time (the simulator's, the tests') gets the whole budget.
expert::Budget table_budget() {
  expert::Budget b;
  b.max_seconds = GameControllerScript::search_within_frame ? 0 : GameControllerScript::table_search_cap;
  return b;
}

// The same position asks the same question everywhere, so a seeded match plays the same.
std::uint64_t seed_of(const expert::SeatKnowledge& k, int match_deals) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
  mix(static_cast<std::uint64_t>(rules::index_of(k.seat)));
  mix(static_cast<std::uint64_t>(k.turn));
  mix(static_cast<std::uint64_t>(match_deals));
  mix(k.play_count);
  for (const rules::Card c : k.hand) mix(static_cast<std::uint64_t>(c.face_index()));
  return h;
}
}  // namespace

expert::Worker& GameControllerScript::worker() {
  if (!worker_) worker_ = std::make_unique<expert::Worker>();
  return *worker_;
}

expert::SeatKnowledge GameControllerScript::knowledge_of(rules::Seat player) const {
  expert::SeatKnowledge k;
  k.seat = player;
  k.hand = state.deal.hand(player);
  k.turn = state.turn;
  for (const rules::Seat seat : rules::kSeats) k.calls[static_cast<std::size_t>(rules::index_of(seat))] = state.deal.call(seat);
  // The seat's own cards are already out of its hand.
  for (const rules::Play& play : state.plays) k.plays[k.play_count++] = play;
  k.neg_on = pref::read(app().prefs(), pref::kNegFlag);
  k.allowance = pref::read(app().prefs(), pref::kTricksForNeg);
  return k;
}

expert::CardTicket GameControllerScript::ask_expert_card(rules::Seat player) {
  const expert::SeatKnowledge k = knowledge_of(player);
  return worker().ask_card(k, table_budget(), seed_of(k, state.no_of_games));
}

expert::CallTicket GameControllerScript::ask_expert_call(rules::Seat player) {
  expert::SeatKnowledge k = knowledge_of(player);
  const int me = rules::index_of(player);
  // Calling goes round from the deal's first seat; only the calls before this seat's are made.
  bool before = true;
  for (int n = 0; n < 4; ++n) {
    const int seat = (state.turn + n) % 4;
    if (seat == me) before = false;
    if (!before) k.calls[static_cast<std::size_t>(seat)].reset();
  }
  return worker().ask_call(k, table_budget(), seed_of(k, state.no_of_games));
}

plat::Sequence GameControllerScript::expert_throw(rules::Seat player) {
  expert::CardTicket ticket = ask_expert_card(player);
  co_await plat::seconds(delay_before_card_throw);
  co_await answered(ticket);
  rules::Card card;
  if (ticket.ready()) {
    card = ticket.get().card;
    state.mrk = -1;  // no rule chose it
  } else {
    card = classic_card();  // only a newer request drops one; the rule lists stand in
  }
  co_await throw_card_on_board(player, card, 0);
}
