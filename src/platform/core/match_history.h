#pragma once
// The player's record of matches, as the store keeps it: a match enters it with its first saved
// deal and is finished by its twelfth. Seats are in the game's order: You, West, North, East.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct SeatRecord {
  int call = 0;
  int taken = 0;
  int score = 0;
  std::string kind;  // which player sat there: "human" or the computer seat's kind
  bool operator==(const SeatRecord&) const = default;
};

struct DealRecord {
  int deal = 0;  // 1..12 within its match
  bool neg_flag = false;
  int allowance = 0;  // 0 while the option is off
  std::array<SeatRecord, 4> seats;
  bool operator==(const DealRecord&) const = default;
};

struct MatchRecord {
  int id = 0;
  std::int64_t started_utc = 0;           // seconds since the epoch
  std::optional<std::int64_t> ended_utc;  // none while unfinished
  std::optional<int> position;            // the human's place 1..4, once finished
  std::vector<DealRecord> deals;          // by deal number
  bool operator==(const MatchRecord&) const = default;
};

using MatchHistory = std::vector<MatchRecord>;  // oldest match first

// One deal's save into the history. The match is made by the first write that names it; a deal
// already there is kept as it was, so saving it again never counts it twice.
struct HistoryWrite {
  int match_id = 0;
  std::int64_t started_utc = 0;  // used only when the match is new
  DealRecord deal;
  std::optional<std::int64_t> ended_utc;  // set by the match's last deal, with position
  std::optional<int> position;
  bool operator==(const HistoryWrite&) const = default;
};

using HistoryWrites = std::vector<HistoryWrite>;

// What the store does with a write, for backends that keep the history in memory.
void add_to_history(MatchHistory& history, const HistoryWrite& write);

}  // namespace plat
