/*
 * Writes one deal at a time into the history tables and reads them back, either as whole matches
 * or as one summary row per match. The write statements are prepared once for a connection and
 * reused; each run resets them and clears their bindings. Nothing here begins or ends a
 * transaction, so after a failed write the caller must roll back the rows already written. Reading
 * depends on the query's row order, which lets matches be built one at a time without holding the
 * whole history.
 */
#include "platform/store/store_history.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/store/store_schema.h"
#include "platform/store/store_sql.h"

namespace plat::store {

namespace {

// SQLITE_DONE when the statement ran; it is reset either way, its bindings cleared.
int step_once(sqlite3_stmt* stmt) {
  // The step's own code is kept, because resetting and clearing would otherwise hide whether it
  // ran.
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

bool add_to_summary(sqlite3_stmt* add, const HistoryWrite& w) {
  // Starting from an empty summary makes the bound figures this deal's share alone, not a running
  // total.
  MatchSummary share;
  add_deal(share, w.deal);
  sqlite3_bind_int(add, 1, w.match_id);
  sqlite3_bind_int(add, 2, share.deals_option_on);
  sqlite3_bind_int(add, 3, share.score);
  sqlite3_bind_int(add, 4, share.exact);
  sqlite3_bind_int(add, 5, share.over);
  return step_once(add) == SQLITE_DONE;
}

// The matches with their deals in key order: a match's rows come together, its deals by number
// and their seats by seat. A match without deals comes as one row of NULL deal columns.
constexpr const char* kMatchRowsSql =
    "SELECT m.match_id, m.started_utc, m.ended_utc, m.position, d.deal, d.seat, d.seat_kind, d.call, d.taken, "
    "d.score, d.neg_flag, d.allowance FROM history_matches m LEFT JOIN history_deals d ON d.match_id = m.match_id "
    "ORDER BY m.match_id, d.deal, d.seat";

MatchRecord match_of_row(sqlite3_stmt* s) {
  MatchRecord m;
  m.id = sqlite3_column_int(s, 0);
  m.started_utc = sqlite3_column_int64(s, 1);
  // SQLite reads a NULL integer as 0, so the type is checked to keep an unfinished match's fields
  // unset.
  if (sqlite3_column_type(s, 2) != SQLITE_NULL) m.ended_utc = sqlite3_column_int64(s, 2);
  if (sqlite3_column_type(s, 3) != SQLITE_NULL) m.position = sqlite3_column_int(s, 3);
  return m;
}

// Adds the row's seat to the match; a row of a seat that does not exist is left out.
void add_seat_of_row(sqlite3_stmt* s, MatchRecord& m) {
  if (sqlite3_column_type(s, 4) == SQLITE_NULL) return;
  const int seat = sqlite3_column_int(s, 5);
  if (seat < 0 || seat > 3) return;
  const int deal = sqlite3_column_int(s, 4);
  // Comparing with the last deal is enough because rows come sorted: four rows of deal 1, then one
  // of deal 2, open a second entry at the fifth row. The flag and allowance come from the deal's
  // first usable row, as write_history stores the same values with each seat.
  if (m.deals.empty() || m.deals.back().deal != deal) {
    m.deals.emplace_back();
    m.deals.back().deal = deal;
    m.deals.back().neg_flag = sqlite3_column_int(s, 10) != 0;
    m.deals.back().allowance = sqlite3_column_int(s, 11);
  }
  SeatRecord& r = m.deals.back().seats[static_cast<std::size_t>(seat)];
  r.kind = column_text(s, 6);
  r.call = sqlite3_column_int(s, 7);
  r.taken = sqlite3_column_int(s, 8);
  r.score = sqlite3_column_int(s, 9);
}

}  // namespace

int prepare_history(sqlite3* db, HistoryStatements& statements) {
  // The order must match the indices by which write_history picks its statements.
  const char* const sql[kHistoryStatements] = {kWriteMatchSql, kWriteSeatSql, kAddToSummarySql, kFinishMatchSql};
  HistoryStatements made{};
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (const int rc = sqlite3_prepare_v2(db, sql[i], -1, &made[i], nullptr); rc != SQLITE_OK) {
      // On failure the caller's statements stay untouched; finalizing the entries not yet prepared
      // does nothing, as they are null.
      finalize(made);
      return rc;
    }
  }
  statements = made;
  return SQLITE_OK;
}

void finalize(HistoryStatements& statements) {
  for (sqlite3_stmt*& stmt : statements) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
}

bool write_history(sqlite3* db, const HistoryStatements& statements, const HistoryWrite& w) {
  sqlite3_stmt* match = statements[kWriteMatch];
  sqlite3_bind_int(match, 1, w.match_id);
  sqlite3_bind_int64(match, 2, w.started_utc);
  if (step_once(match) != SQLITE_DONE) return false;
  sqlite3_stmt* seat = statements[kWriteSeat];
  // The change count must be read straight after seat 0's step, before another write replaces it.
  // A first save counts 1 and adds to the summary; a repeat counts 0 and skips it.
  for (int i = 0; i < 4; ++i) {
    const SeatRecord& r = w.deal.seats[static_cast<std::size_t>(i)];
    sqlite3_bind_int(seat, 1, w.match_id);
    sqlite3_bind_int(seat, 2, w.deal.deal);
    sqlite3_bind_int(seat, 3, i);
    sqlite3_bind_text(seat, 4, r.kind.data(), static_cast<int>(r.kind.size()), SQLITE_STATIC);
    sqlite3_bind_int(seat, 5, r.call);
    sqlite3_bind_int(seat, 6, r.taken);
    sqlite3_bind_int(seat, 7, r.score);
    sqlite3_bind_int(seat, 8, w.deal.neg_flag ? 1 : 0);
    sqlite3_bind_int(seat, 9, w.deal.allowance);
    if (step_once(seat) != SQLITE_DONE) return false;
    // A deal saved again leaves its human's row as it was: its share is in the summary already.
    if (i == 0 && sqlite3_changes(db) > 0 && !add_to_summary(statements[kAddToSummary], w)) return false;
  }
  if (!w.ended_utc) return true;
  sqlite3_stmt* finish = statements[kFinishMatch];
  sqlite3_bind_int(finish, 1, w.match_id);
  sqlite3_bind_int64(finish, 2, *w.ended_utc);
  // Left unbound, the position is NULL, since step_once cleared any earlier value.
  if (w.position) sqlite3_bind_int(finish, 3, *w.position);
  return step_once(finish) == SQLITE_DONE;
}

int each_match(sqlite3* db, const std::function<bool(const MatchRecord&)>& on_match) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, kMatchRowsSql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  MatchRecord current;
  bool any = false, going = true;
  while (going && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const int id = sqlite3_column_int(stmt, 0);
    // The flag is needed for the first row, whose id could equal that of the blank record.
    if (!any || id != current.id) {
      if (any) going = on_match(current);
      current = match_of_row(stmt);
      any = true;
    }
    add_seat_of_row(stmt, current);
  }
  sqlite3_finalize(stmt);
  // A row code here means on_match asked to stop, which is no error.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  // No later row announces the last match: with matches 3 and 5, 3 is handed over at 5's first row
  // and 5 here. After a read error it is withheld, as deals may be lacking.
  if (going && any) on_match(current);
  return SQLITE_OK;
}

int read_summaries(sqlite3* db, MatchSummaries& summaries) {
  return each_row(db,
                  "SELECT m.match_id, m.ended_utc, m.position, s.deals, s.deals_option_on, s.score, s.exact, "
                  "s.over_tricks FROM history_matches m LEFT JOIN history_summaries s ON s.match_id = m.match_id "
                  "ORDER BY m.match_id",
                  [&](sqlite3_stmt* s) {
                    MatchSummary m;
                    m.id = sqlite3_column_int(s, 0);
                    // A position counts only once the match has an end time. Without a summary row
                    // the figures below are NULL and read as 0.
                    if (sqlite3_column_type(s, 1) != SQLITE_NULL && sqlite3_column_type(s, 2) != SQLITE_NULL) {
                      m.position = sqlite3_column_int(s, 2);
                    }
                    m.deals = sqlite3_column_int(s, 3);
                    m.deals_option_on = sqlite3_column_int(s, 4);
                    m.score = sqlite3_column_int(s, 5);
                    m.exact = sqlite3_column_int(s, 6);
                    m.over = sqlite3_column_int(s, 7);
                    summaries.push_back(m);
                  });
}

}  // namespace plat::store
