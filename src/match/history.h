#pragma once
// The match history from the game's side: what a saved deal adds to it, and the human's place at
// the end of a match. The store keeps it (platform/core/match_history.h); these are the game's two
// calls into it, made where a deal is saved and where a new match begins.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/match_history.h"
#include "prefs/keys.h"

namespace plat {
class Prefs;
}

namespace history {

constexpr int kDealsPerMatch = pref::kDealsInAMatch;
inline const std::string kHumanKind = "human";
inline const std::string kClassicKind = "classic";
inline const std::string kExpertKind = "expert";

// A deal as the game has just saved it; seats in the game's order You, West, North, East.
struct SavedDeal {
  int deal = 0;  // 1..12
  bool neg_flag = false;
  int allowance = 0;
  std::array<int, 4> calls{};
  std::array<int, 4> taken{};
  // The match's score lists, this deal's score last.
  std::array<const std::vector<int>*, 4> scores{};
  std::array<bool, 4> expert{};  // the computer seats playing the searching seat
};

// The human's place: one more than the seats with a strictly higher total. A tie for first is
// first, as the game-over dialog names the human the winner then.
int final_position(const std::array<int, 4>& totals);

std::int64_t utc_now();

// A new match begins, over a saved one or not: the given-up match stays in the history as it is,
// unfinished, and the next saved deal opens the new match's entry.
void match_started(plat::Prefs& prefs, std::int64_t now_utc = utc_now());

// Queues the deal's history write with the frame's save. A match saved before the history was kept
// has no entry, and its later deals add none: its earlier deals' calls are not known.
void deal_saved(plat::Prefs& prefs, const SavedDeal& deal, std::int64_t now_utc = utc_now());

// The seat names of the score card, for the export.
inline const std::array<std::string, 4> kSeatNames = {"You", "West", "North", "East"};

}  // namespace history
