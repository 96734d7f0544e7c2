#pragma once
// What the store holds after each save of a long run of deals, shared by the crash test and the
// writer it kills. Deal d of the run is deal n = (d - 1) % 12 + 1 of its match; its save is one
// frame holding "TURN", "NOG" = n and the n entries of the four score lists, as the game's, and
// the deal's history write, the twelfth finishing its match.
#include <map>
#include <string>

#include "platform/core/prefs.h"

namespace store_crash {

inline const char* const kScorePrefixes[] = {"YOUR_SCORE", "WEST_SCORE", "NORTH_SCORE", "EAST_SCORE"};
constexpr int kDealsPerMatch = 12;

inline int deals_in_match(int d) { return (d - 1) % kDealsPerMatch + 1; }

// Unlike the game's, a score here changes with every save (13 is no multiple of 17), so a store
// that mixes two saves matches neither of them.
inline int score(int d, int seat, int index) { return 10 * ((13 * d + 5 * seat + 3 * index) % 17) - 80 + seat; }

inline plat::PrefChanges deal_frame(int d) {
  const int n = deals_in_match(d);
  plat::PrefChanges frame = {{"TURN", d % 4}, {"NOG", n}};
  for (int seat = 0; seat < 4; ++seat) {
    for (int i = 0; i < n; ++i) frame.emplace_back(kScorePrefixes[seat] + std::to_string(i), score(d, seat, i));
  }
  return frame;
}

inline int match_of(int d) { return (d - 1) / kDealsPerMatch + 1; }

inline plat::HistoryWrite history_write(int d) {
  const int n = deals_in_match(d);
  plat::HistoryWrite w;
  w.match_id = match_of(d);
  w.started_utc = 1'800'000'000 + 3600 * w.match_id;
  w.deal.deal = n;
  w.deal.neg_flag = d % 3 == 0;
  w.deal.allowance = d % 3 == 0 ? d % 2 : 0;
  for (int seat = 0; seat < 4; ++seat) {
    w.deal.seats[static_cast<std::size_t>(seat)] = {(d + seat) % 6, (d + 2 * seat) % 7, score(d, seat, n - 1),
                                                    seat == 0 ? "human" : "classic"};
  }
  if (n == kDealsPerMatch) {
    w.ended_utc = w.started_utc + 1800;
    w.position = d % 4 + 1;
  }
  return w;
}

inline plat::MatchHistory history_after(int d) {
  plat::MatchHistory history;
  for (int k = 1; k <= d; ++k) plat::add_to_history(history, history_write(k));
  return history;
}

// Everything saved by deals 1..d: entries past the current deal stay from earlier matches.
inline std::map<std::string, plat::PrefValue> state_after(int d) {
  std::map<std::string, plat::PrefValue> state;
  for (int k = 1; k <= d; ++k) {
    for (const auto& [key, value] : deal_frame(k)) state[key] = value;
  }
  return state;
}

}  // namespace store_crash
