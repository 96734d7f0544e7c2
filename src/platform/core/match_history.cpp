/*
 * Merges deal saves into an in-memory history and totals matches into summaries. Inserts keep
 * matches sorted by id and deals by number, which the binary searches rely on.
 */
#include "platform/core/match_history.h"

#include <algorithm>

namespace plat {

void add_to_history(MatchHistory& history, const HistoryWrite& write) {
  auto match =
      std::find_if(history.begin(), history.end(), [&](const MatchRecord& m) { return m.id == write.match_id; });
  if (match == history.end()) {
    MatchRecord fresh;
    fresh.id = write.match_id;
    fresh.started_utc = write.started_utc;
    match = history.insert(std::upper_bound(history.begin(), history.end(), fresh,
                                            [](const MatchRecord& a, const MatchRecord& b) { return a.id < b.id; }),
                           fresh);
  }
  auto& deals = match->deals;
  const auto at = std::lower_bound(deals.begin(), deals.end(), write.deal.deal,
                                   [](const DealRecord& d, int n) { return d.deal < n; });
  // A deal number already stored is left untouched; with 1 and 3 held, 2 goes in before 3.
  if (at == deals.end() || at->deal != write.deal.deal) deals.insert(at, write.deal);
  // The first end time stands and brings the position with it, even when the deal itself was
  // already stored.
  if (write.ended_utc && !match->ended_utc) {
    match->ended_utc = write.ended_utc;
    match->position = write.position;
  }
}

void add_deal(MatchSummary& summary, const DealRecord& deal) {
  const SeatRecord& you = deal.seats[0];
  ++summary.deals;
  summary.deals_option_on += deal.neg_flag ? 1 : 0;
  summary.score += you.score;
  summary.exact += you.taken == you.call ? 1 : 0;
  // Call 3, taken 5 adds 2; call 5, taken 3 adds 0, not -2.
  summary.over += std::max(0, you.taken - you.call);
}

MatchSummary summarize(const MatchRecord& match) {
  MatchSummary s;
  s.id = match.id;
  for (const DealRecord& deal : match.deals) add_deal(s, deal);
  // Position stays empty until the match has an end time.
  if (match.ended_utc) s.position = match.position;
  return s;
}

MatchSummaries summarize(const MatchHistory& history) {
  MatchSummaries all;
  all.reserve(history.size());
  for (const MatchRecord& m : history) all.push_back(summarize(m));
  return all;
}

}  // namespace plat
