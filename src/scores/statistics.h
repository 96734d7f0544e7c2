#pragma once
// The player's record in figures, computed from the match history alone: a statistics screen only
// shows what compute() returns. All figures are the human seat's.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/match_history.h"

namespace plat {
class Prefs;
}

namespace statistics {

// Which matches count. A match counts under the option off or on only when every deal of it was
// played so; one whose option changed between deals counts under all matches alone.
enum class Filter { all, option_off, option_on };

struct Statistics {
  int matches_started = 0;         // every match in the history: finished, given up or in play
  int matches_finished = 0;        // those with all twelve deals
  int wins = 0;                    // finished first, a tie for first included
  std::array<int, 4> positions{};  // finished 1st, 2nd, 3rd, 4th
  // Over every saved deal of the matches that count, finished or not; none without a deal.
  int deals = 0;
  std::optional<double> average_score_per_deal;
  std::optional<double> calls_made_exactly_percent;  // tricks taken equal to the call
  std::optional<double> over_tricks_per_deal;        // tricks taken past the call; a failed call adds none
  // Over finished matches: a match's total is the sum of its twelve deal scores.
  std::optional<int> best_total;
  std::optional<int> worst_total;
  // Wins in a row among finished matches, oldest first; matches left unfinished neither extend
  // nor break a streak.
  int current_streak = 0;
  int longest_streak = 0;
  std::vector<int> last_totals;  // of the last 20 finished matches, oldest first

  // No match finished yet: the screen says so in place of the match figures.
  bool empty() const { return matches_finished == 0; }
  bool operator==(const Statistics&) const = default;
};

constexpr std::size_t kLastTotals = 20;

// From the matches' summaries, as the store keeps them; matches with an id below since_match are
// left out.
Statistics compute(const plat::MatchSummaries& matches, Filter filter = Filter::all, int since_match = 0);

// Resetting the statistics keeps the history, and its export, whole: the figures count only the
// matches from the id stored under pref::kStatsSinceMatch.

// The figures as a screen shows them: the store's history, from the last reset. Read from the
// summaries the store keeps, so that a long history costs one row per match.
Statistics of(const plat::Prefs& prefs, Filter filter = Filter::all);

// The figures start afresh with the next match; the one in play, if any, no longer counts.
void reset(plat::Prefs& prefs);

}  // namespace statistics
