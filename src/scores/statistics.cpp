/*
 * Turns match summaries into the record's figures in a single pass: each match passes the id and
 * filter tests, adds its deals to the running sums and, if it has a position, goes on to the
 * places, streaks and totals. Averages are worked out after the loop, so that no deals means no
 * value instead of a division by zero. Streaks and last totals follow the order of the input,
 * which must therefore be oldest first.
 */
#include "scores/statistics.h"

#include <algorithm>

#include "platform/core/prefs.h"
#include "prefs/keys.h"

namespace statistics {

namespace {

// With 12 deals, 5 of them played with the option on, the two counts are 5 and 7; neither is 12,
// so only Filter::all takes the match.
bool counts(const plat::MatchSummary& match, Filter filter) {
  if (filter == Filter::all) return true;
  const int played_so = filter == Filter::option_on ? match.deals_option_on : match.deals - match.deals_option_on;
  return match.deals > 0 && played_so == match.deals;
}

}  // namespace

Statistics compute(const plat::MatchSummaries& matches, Filter filter, int since_match) {
  Statistics s;
  int score_sum = 0, exact = 0, over = 0;
  std::vector<int> totals;
  int streak = 0;
  for (const plat::MatchSummary& match : matches) {
    if (match.id < since_match || !counts(match, filter)) continue;
    ++s.matches_started;
    s.deals += match.deals;
    score_sum += match.score;
    exact += match.exact;
    over += match.over;
    if (!match.position) continue;
    ++s.matches_finished;
    const int place = std::clamp(*match.position, 1, 4);
    ++s.positions[static_cast<std::size_t>(place - 1)];
    // Places 1, 1, 2, 1 give streaks of 1, 2, 0, 1: longest 2, current 1.
    streak = place == 1 ? streak + 1 : 0;
    s.wins += place == 1;
    s.longest_streak = std::max(s.longest_streak, streak);
    totals.push_back(match.score);
  }
  s.current_streak = streak;
  if (s.deals > 0) {
    const double deals = s.deals;
    s.average_score_per_deal = score_sum / deals;
    s.calls_made_exactly_percent = 100.0 * exact / deals;
    s.over_tricks_per_deal = over / deals;
  }
  if (!totals.empty()) {
    s.best_total = *std::max_element(totals.begin(), totals.end());
    s.worst_total = *std::min_element(totals.begin(), totals.end());
    // With 23 totals the copy starts at index 3 and takes 20.
    const auto from =
        totals.size() > kLastTotals ? totals.end() - static_cast<std::ptrdiff_t>(kLastTotals) : totals.begin();
    s.last_totals.assign(from, totals.end());
  }
  return s;
}

Statistics of(const plat::Prefs& prefs, Filter filter) {
  return compute(prefs.summaries(), filter, pref::read(prefs, pref::kStatsSinceMatch));
}

void reset(plat::Prefs& prefs) { pref::write(prefs, pref::kStatsSinceMatch, prefs.next_match_id()); }

}  // namespace statistics
