#include "platform/store/sqlite_prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/store_copy.h"
#include "platform/store/store_schema.h"
#include "platform/store/store_sql.h"

namespace plat::store {

namespace {

// A frame gives another program's lock two milliseconds to pass, in short naps so that it waits
// no longer than that; then its save is kept and tried again on a later frame.
int brief_wait(void*, int tries) {
  constexpr int kNapMicroseconds = 200, kNaps = 10;
  if (tries >= kNaps) return 0;
  ::usleep(kNapMicroseconds);
  return 1;
}
// Reads come only at a scene's start, and may wait for another writer's commit to reach the disk:
// a loaded machine can hold a sync that long.
constexpr int kReadWaitMs = 2000;

}  // namespace

SqlitePrefBackend::SqlitePrefBackend(Connection connection, const plat::Log* log) : c_(std::move(connection)), log_(log) {}

SqlitePrefBackend::~SqlitePrefBackend() {
  sqlite3_finalize(write_row_);
  finalize(history_);
  sqlite3_close(c_.db);
}

bool SqlitePrefBackend::has_history() const { return c_.db && c_.version >= 2 && !c_.history_off; }

void SqlitePrefBackend::note_read(int rc, const std::string& what) {
  if (rc == SQLITE_OK) return;
  // Damage found now is handled as at a start, with the next save: the game still holds every value.
  if (trouble_of(rc, sqlite3_system_errno(c_.db)) == plat::StoreTrouble::damaged) damaged_ = true;
  if (log_) log_->write("prefs: reading " + what + " stopped early (" + error_text(c_.db) + ")");
}

std::map<std::string, plat::PrefValue> SqlitePrefBackend::load_all() {
  std::map<std::string, plat::PrefValue> values;
  if (!c_.db || c_.version < 1) return values;  // not set up yet
  sqlite3_busy_timeout(c_.db, kReadWaitMs);
  int skipped = 0;
  const int rc = each_row(c_.db, "SELECT key, int_value, real_value FROM prefs", [&](sqlite3_stmt* s) {
    const int key_type = sqlite3_column_type(s, 0);
    const int int_type = sqlite3_column_type(s, 1);
    const int real_type = sqlite3_column_type(s, 2);
    if (key_type == SQLITE_TEXT && int_type == SQLITE_INTEGER && real_type == SQLITE_NULL) {
      const std::int64_t v = sqlite3_column_int64(s, 1);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values[column_text(s, 0)] = static_cast<int>(v);
        return;
      }
    } else if (key_type == SQLITE_TEXT && int_type == SQLITE_NULL && real_type == SQLITE_FLOAT) {
      const double v = sqlite3_column_double(s, 2);
      if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
        values[column_text(s, 0)] = static_cast<float>(v);
        return;
      }
    }
    ++skipped;
  });
  if (skipped > 0 && log_) {
    log_->write("prefs: skipped " + std::to_string(skipped) + " stored values that read as neither an int nor a float");
  }
  note_read(rc, "the store");
  return values;
}

bool SqlitePrefBackend::commit(const plat::PrefChanges& changes) { return commit_with_history(changes, {}); }

bool SqlitePrefBackend::refuse(plat::StoreTrouble kind, const std::string& why) {
  failure_kind_ = kind;
  failure_ = why;
  return false;
}

bool SqlitePrefBackend::fail() {
  failure_kind_ = trouble_of(sqlite3_extended_errcode(c_.db), sqlite3_system_errno(c_.db));
  failure_ = error_text(c_.db);
  if (write_row_) sqlite3_clear_bindings(write_row_);
  if (!sqlite3_get_autocommit(c_.db)) exec(c_.db, "ROLLBACK");
  // Statements made inside the transaction that brought the store up to date went with it.
  if (c_.version < kSchemaVersion) finalize(history_);
  return false;
}

// Inside the save's transaction: an older store gains what it lacks, or nothing is saved.
bool SqlitePrefBackend::bring_up_to_date() {
  if (c_.version < kSchemaVersion && !c_.history_off) {
    int found = 0;
    // Another copy of the game may have done it meanwhile.
    if (each_row(c_.db, "PRAGMA user_version", [&](sqlite3_stmt* s) { found = sqlite3_column_int(s, 0); }) != SQLITE_OK) {
      return false;
    }
    if (found < kSchemaVersion) {
      for (const std::string& step : upgrade_steps(found)) {
        if (run(c_.db, step, nullptr) != SQLITE_OK) return false;
      }
    }
  }
  if (!write_row_ && sqlite3_prepare_v2(c_.db, kWriteRowSql, -1, &write_row_, nullptr) != SQLITE_OK) return false;
  const bool wants_history = !c_.history_off;
  return !wants_history || history_[0] || prepare_history(c_.db, history_) == SQLITE_OK;
}

bool SqlitePrefBackend::write_prefs(const plat::PrefChanges& changes) {
  for (const auto& [key, value] : changes) {
    sqlite3_reset(write_row_);
    sqlite3_bind_text(write_row_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(write_row_, 2, *i);
      sqlite3_bind_null(write_row_, 3);
    } else {
      // SQLite keeps a NaN as NULL, so it comes back as a missing key.
      sqlite3_bind_null(write_row_, 2);
      sqlite3_bind_double(write_row_, 3, static_cast<double>(std::get<float>(value)));
    }
    const int rc = sqlite3_step(write_row_);
    sqlite3_reset(write_row_);
    if (rc != SQLITE_DONE) return false;
  }
  sqlite3_clear_bindings(write_row_);
  return true;
}

bool SqlitePrefBackend::commit_with_history(const plat::PrefChanges& changes, const plat::HistoryWrites& history) {
  failure_.clear();
  failure_kind_ = plat::StoreTrouble::none;
  if (c_.read_only) return refuse(plat::StoreTrouble::read_only, "the store is read-only");
  if (damaged_) return refuse(plat::StoreTrouble::damaged, "the store is damaged");
  if (changes.empty() && history.empty()) return true;
  // A store moved aside whose successor could not be made: each save tries to make it.
  if (!c_.db && !remake()) return refuse(missing_.ok() ? plat::StoreTrouble::io_error : missing_.trouble, missing_.detail);
  sqlite3_busy_handler(c_.db, brief_wait, nullptr);
  if (!exec(c_.db, "BEGIN IMMEDIATE") || !bring_up_to_date() || !write_prefs(changes)) return fail();
  if (!c_.history_off) {
    for (const plat::HistoryWrite& w : history) {
      if (!write_history(c_.db, history_, w)) return fail();
    }
  }
  if (!exec(c_.db, "COMMIT")) return fail();
  if (!c_.history_off) c_.version = kSchemaVersion;
  return true;
}

plat::MatchHistory SqlitePrefBackend::load_history() {
  plat::MatchHistory history;
  if (!has_history()) return history;
  sqlite3_busy_timeout(c_.db, kReadWaitMs);
  note_read(each_match(c_.db,
                       [&](const plat::MatchRecord& m) {
                         history.push_back(m);
                         return true;
                       }),
            "the match history");
  return history;
}

plat::MatchSummaries SqlitePrefBackend::load_summaries() {
  // A store not yet brought up to date has its deals but not their summaries.
  if (!has_history() || c_.version < 3) return plat::summarize(load_history());
  plat::MatchSummaries summaries;
  sqlite3_busy_timeout(c_.db, kReadWaitMs);
  note_read(read_summaries(c_.db, summaries), "the match summaries");
  return summaries;
}

int SqlitePrefBackend::last_match_id() {
  int last = 0;
  if (!has_history()) return last;
  sqlite3_busy_timeout(c_.db, kReadWaitMs);
  each_row(c_.db, "SELECT max(match_id) FROM history_matches", [&](sqlite3_stmt* s) { last = sqlite3_column_int(s, 0); });
  return last;
}

}  // namespace plat::store
