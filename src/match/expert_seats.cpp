#include "match/expert_seats.h"

#include "prefs/keys.h"

std::optional<std::array<bool, 4>> ExpertSeats::for_new_match;
bool ExpertSeats::search_within_frame = false;
// At the table a search may not hold a seat much past its throw delay, whatever the machine.
double ExpertSeats::table_search_cap = 1.5;

namespace {
// A cap on the wall's time would make a seeded run decide by the machine's speed: a clock of game
// time (the simulator's, the tests') gets the whole budget.
expert::Budget table_budget() {
  expert::Budget b;
  b.max_seconds = ExpertSeats::search_within_frame ? 0 : ExpertSeats::table_search_cap;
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

expert::Worker& ExpertSeats::worker() {
  if (!worker_) worker_ = std::make_unique<expert::Worker>();
  return *worker_;
}

expert::SeatKnowledge ExpertSeats::knowledge_of(const MatchState& state, const plat::Prefs& prefs, rules::Seat seat) {
  expert::SeatKnowledge k;
  k.seat = seat;
  k.hand = state.deal.hand(seat);
  k.turn = state.turn;
  for (const rules::Seat s : rules::kSeats) k.calls[static_cast<std::size_t>(rules::index_of(s))] = state.deal.call(s);
  // The seat's own cards are already out of its hand.
  for (const rules::Play& play : state.plays) k.plays[k.play_count++] = play;
  k.neg_on = pref::read(prefs, pref::kNegFlag);
  k.allowance = pref::read(prefs, pref::kTricksForNeg);
  return k;
}

expert::CardTicket ExpertSeats::ask_card(const MatchState& state, const plat::Prefs& prefs, rules::Seat seat) {
  const expert::SeatKnowledge k = knowledge_of(state, prefs, seat);
  return worker().ask_card(k, table_budget(), seed_of(k, state.no_of_games));
}

expert::CallTicket ExpertSeats::ask_call(const MatchState& state, const plat::Prefs& prefs, rules::Seat seat) {
  expert::SeatKnowledge k = knowledge_of(state, prefs, seat);
  // Calling goes round from the deal's first seat; only the calls before this seat's are made.
  const int me = rules::index_of(seat);
  bool before = true;
  for (int n = 0; n < 4; ++n) {
    const int s = (state.turn + n) % 4;
    if (s == me) before = false;
    if (!before) k.calls[static_cast<std::size_t>(s)].reset();
  }
  return worker().ask_call(k, table_budget(), seed_of(k, state.no_of_games));
}
