/*
 * Moves the match between its state and the preference store. The count of finished deals steers
 * it: resume passes it to the read of each score list, and start_new and forget set it to 0
 * without touching the lists. Totals are not stored; resume sums them again from the scores.
 */
#include "match/saved_match.h"

#include <numeric>

#include "match/history.h"
#include "platform/core/prefs.h"
#include "prefs/keys.h"

namespace saved_match {

int deals(const plat::Prefs& prefs) { return pref::read(prefs, pref::kNoOfGames); }

void resume(const plat::Prefs& prefs, MatchState& state) {
  const int n = deals(prefs);
  // Read, and reported when damaged, in this seat order.
  for (const std::size_t seat : {0, 1, 3, 2}) state.seats[seat].scores = pref::read(prefs, *pref::kScoreLists[seat], n);
  state.no_of_games = n;
  state.turn = pref::read(prefs, pref::kTurn);
  for (SeatState& seat : state.seats) seat.total = std::accumulate(seat.scores.begin(), seat.scores.end(), 0);
  // Bit i stands for seat i: a stored 10 is binary 1010, so seats 1 and 3 search and seat 2 does
  // not.
  const int experts = pref::read(prefs, pref::kMatchExpertSeats);
  for (std::size_t i = 1; i < 4; ++i) state.expert[i] = (experts >> i & 1) != 0;
}

void start_new(plat::Prefs& prefs, const MatchState& state) {
  pref::write(prefs, pref::kNoOfGames, 0);
  history::match_started(prefs);
  int experts = 0;
  for (std::size_t i = 1; i < 4; ++i) experts |= state.expert[i] ? 1 << i : 0;
  // A Classic store that never saw an expert seat stays as it was.
  if (experts != 0 || pref::stored(prefs, pref::kMatchExpertSeats))
    pref::write(prefs, pref::kMatchExpertSeats, experts);
}

void save(plat::Prefs& prefs, const MatchState& state) {
  pref::write(prefs, pref::kTurn, state.turn);
  pref::write(prefs, pref::kNoOfGames, state.no_of_games);
  for (std::size_t i = 0; i < state.seats.size(); ++i) pref::write(prefs, *pref::kScoreLists[i], state.seats[i].scores);
}

void forget(plat::Prefs& prefs) {
  pref::write(prefs, pref::kTurn, 0);
  pref::write(prefs, pref::kNoOfGames, 0);
}

}  // namespace saved_match
