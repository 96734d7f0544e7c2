/*
 * Derives each record from its match and deal numbers alone, so matches() and direct callers of
 * deal_write get identical data on every run.
 */
#pragma once
// A made-up match history for the benchmarks: every deal of every match, the twelfth finishing it.
#include <string>

#include "platform/core/match_history.h"

namespace bench_history {

inline plat::HistoryWrite deal_write(int match, int deal) {
  plat::HistoryWrite w;
  w.match_id = match;
  w.started_utc = 1'800'000'000 + 3600 * match;
  w.deal = {deal, match % 2 == 0, match % 3, {}};
  for (int seat = 0; seat < 4; ++seat) {
    // Match 1, deal 12, seat 0 gives 3, 0 and 40; the third value stays within -20 to 43.
    w.deal.seats[static_cast<std::size_t>(seat)] = {(match + deal + seat) % 5, (match * deal + seat) % 6,
                                                    10 * ((match + deal) % 7) - 20 + seat,
                                                    seat == 0 ? "human" : "classic"};
  }
  if (deal == 12) {
    // Ends 1800 seconds in, before the next match starts at 3600.
    w.ended_utc = w.started_utc + 1800;
    w.position = match % 4 + 1;
  }
  return w;
}

inline plat::MatchHistory matches(int n) {
  plat::MatchHistory history;
  for (int m = 1; m <= n; ++m)
    for (int d = 1; d <= 12; ++d) plat::add_to_history(history, deal_write(m, d));
  return history;
}

}  // namespace bench_history
