/*
 * Merges one deal's save into a history in memory. Matches stay sorted by id and deals by number,
 * which the binary searches rely on.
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
  // With deals 1 and 3 held, deal 2 goes between them; another deal 3 is dropped.
  if (at == deals.end() || at->deal != write.deal.deal) deals.insert(at, write.deal);
  // The first end time stays, and the position is taken along with it.
  if (write.ended_utc && !match->ended_utc) {
    match->ended_utc = write.ended_utc;
    match->position = write.position;
  }
}

}  // namespace plat
