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

// A match's figures as the statistics need them: the store keeps one beside each match's deals, so
// that the statistics need not read every deal.
struct MatchSummary {
  int id = 0;
  int deals = 0;
  int deals_option_on = 0;      // of them, played with the negative-score option on
  int score = 0;                // the human's, over those deals
  int exact = 0;                // deals whose call the human took exactly
  int over = 0;                 // tricks taken past the call; a failed call adds none
  std::optional<int> position;  // the human's place, once the match is finished
  bool operator==(const MatchSummary&) const = default;
};

using MatchSummaries = std::vector<MatchSummary>;  // oldest match first

MatchSummary summarize(const MatchRecord& match);
MatchSummaries summarize(const MatchHistory& history);
// What one more deal adds to its match's summary.
void add_deal(MatchSummary& summary, const DealRecord& deal);

// What the store does with a write, for backends that keep the history in memory.
void add_to_history(MatchHistory& history, const HistoryWrite& write);

}  // namespace plat
