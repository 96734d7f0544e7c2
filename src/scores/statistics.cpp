/*
 * Folds the match history into one Statistics value in a single pass. of() gives compute() the
 * stored history and the id that reset() saved. compute() skips matches below that id or refused
 * by counts(), adds up the deals of the rest, and lets only those that pass finished() reach the
 * places, streaks and totals.
 */
#include "scores/statistics.h"

#include <algorithm>

#include "platform/core/prefs.h"

namespace statistics {

namespace {

bool counts(const plat::MatchRecord& match, Filter filter) {
  if (filter == Filter::all) return true;
  const bool on = filter == Filter::option_on;
  // all_of is true for an empty list, so the explicit check keeps a match without deals out of
  // both option filters.
  return !match.deals.empty() && std::all_of(match.deals.begin(), match.deals.end(),
                                             [on](const plat::DealRecord& d) { return d.neg_flag == on; });
}

bool finished(const plat::MatchRecord& match) { return match.ended_utc.has_value() && match.position.has_value(); }

}  // namespace

Statistics compute(const plat::MatchHistory& history, Filter filter, int since_match) {
  Statistics s;
  int score_sum = 0, exact = 0, over = 0;
  std::vector<int> totals;
  int streak = 0;
  for (const plat::MatchRecord& match : history) {
    if (match.id < since_match || !counts(match, filter)) continue;
    ++s.matches_started;
    int total = 0;
    for (const plat::DealRecord& deal : match.deals) {
      const plat::SeatRecord& you = deal.seats[0];
      ++s.deals;
      score_sum += you.score;
      total += you.score;
      exact += you.taken == you.call;
      // Call 3 with 5 taken adds 2; with 2 taken it adds 0, not -1.
      over += std::max(0, you.taken - you.call);
    }
    if (!finished(match)) continue;
    ++s.matches_finished;
    // Keeps the index into positions within 0..3.
    const int place = std::clamp(*match.position, 1, 4);
    ++s.positions[static_cast<std::size_t>(place - 1)];
    streak = place == 1 ? streak + 1 : 0;
    s.wins += place == 1;
    s.longest_streak = std::max(s.longest_streak, streak);
    totals.push_back(total);
  }
  s.current_streak = streak;
  if (s.deals > 0) {
    // A double divisor keeps the fraction: 50 points over 12 deals average about 4.17, not 4.
    const double deals = s.deals;
    s.average_score_per_deal = score_sum / deals;
    s.calls_made_exactly_percent = 100.0 * exact / deals;
    s.over_tricks_per_deal = over / deals;
  }
  if (!totals.empty()) {
    s.best_total = *std::max_element(totals.begin(), totals.end());
    s.worst_total = *std::min_element(totals.begin(), totals.end());
    // With 25 totals the copy starts at index 5; with 20 or fewer it takes them all.
    const auto from =
        totals.size() > kLastTotals ? totals.end() - static_cast<std::ptrdiff_t>(kLastTotals) : totals.begin();
    s.last_totals.assign(from, totals.end());
  }
  return s;
}

Statistics of(const plat::Prefs& prefs, Filter filter) {
  return compute(prefs.history(), filter, prefs.get_int(kSinceKey));
}

void reset(plat::Prefs& prefs) { prefs.set_int(kSinceKey, prefs.next_match_id()); }

}  // namespace statistics
