/*
 * Turns saved deals into writes for the history store. The start time waits in the preferences
 * until a match's first deal is saved; that deal takes a new match id, later deals read the id
 * back to join the same entry, and the last one adds the end time and the human's place.
 */
#include "match/history.h"

#include <chrono>
#include <numeric>

#include "platform/core/prefs.h"
#include "prefs/keys.h"

namespace history {

int final_position(const std::array<int, 4>& totals) {
  int place = 1;
  // Each comparison adds 0 or 1: totals {10, 12, 10, 15} give place 3.
  for (std::size_t seat = 1; seat < totals.size(); ++seat) place += totals[seat] > totals[0];
  return place;
}

std::int64_t utc_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void match_started(plat::Prefs& prefs, std::int64_t now_utc) {
  // With id 0 in the store, deal_saved drops a deal after the first until a new id is written.
  pref::write(prefs, pref::kMatchId, 0);
  prefs.set_match_start(now_utc);
}

void deal_saved(plat::Prefs& prefs, const SavedDeal& deal, std::int64_t now_utc) {
  if (deal.deal < 1 || deal.deal > kDealsPerMatch) return;
  plat::HistoryWrite write;
  if (deal.deal == 1) {
    write.match_id = prefs.next_match_id();
    pref::write(prefs, pref::kMatchId, write.match_id);
    write.started_utc = prefs.match_start().value_or(now_utc);
    // Cleared once used, so a later match can't pick up this start time.
    prefs.set_match_start(std::nullopt);
  } else {
    write.match_id = pref::read(prefs, pref::kMatchId);
    if (write.match_id <= 0) return;
    // Only a deal that opens a match makes its entry; this one adds to the entry it has.
    write.started_utc = now_utc;
  }
  write.deal.deal = deal.deal;
  write.deal.neg_flag = deal.neg_flag;
  write.deal.allowance = deal.neg_flag ? deal.allowance : 0;
  std::array<int, 4> totals{};
  for (std::size_t seat = 0; seat < 4; ++seat) {
    const std::vector<int>& list = *deal.scores[seat];
    plat::SeatRecord& r = write.deal.seats[seat];
    r.call = deal.calls[seat];
    r.taken = deal.taken[seat];
    r.score = list.empty() ? 0 : list.back();
    r.kind = seat == 0 ? kHumanKind : deal.expert[seat] ? kExpertKind : kClassicKind;
    totals[seat] = std::accumulate(list.begin(), list.end(), 0);
  }
  if (deal.deal == kDealsPerMatch) {
    write.ended_utc = now_utc;
    write.position = final_position(totals);
  }
  prefs.add_history(std::move(write));
}

}  // namespace history
