#pragma once
// What the store holds after each save of a long run of deals, shared by the crash test and the
// writer it kills. Deal d of the run is deal n = (d - 1) % 12 + 1 of its match; its save is one
// frame holding "TURN", "NOG" = n and the n entries of the four score lists, as the game's.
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

// Everything saved by deals 1..d: entries past the current deal stay from earlier matches.
inline std::map<std::string, plat::PrefValue> state_after(int d) {
  std::map<std::string, plat::PrefValue> state;
  for (int k = 1; k <= d; ++k) {
    for (const auto& [key, value] : deal_frame(k)) state[key] = value;
  }
  return state;
}

}  // namespace store_crash
