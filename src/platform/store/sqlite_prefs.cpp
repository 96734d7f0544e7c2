#include "platform/store/sqlite_prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/store_copy.h"

namespace plat::store {

namespace {

namespace fs = std::filesystem;

// "SPDT" in the file header: tells our store apart from any other SQLite file.
constexpr std::int32_t kApplicationId = 0x53504454;
// 1: the prefs table alone. 2: the match history's tables beside it; an older store gains them
// on its first open.
constexpr int kSchemaVersion = 2;
// The game is the only writer; this only rides out a backup tool or a second reader
// holding the file for a moment, without freezing a frame for long.
constexpr int kBusyTimeoutMs = 5000;  // generous: a loaded machine can hold a commit's fsync that long

// Exactly one of the two value columns is set; which one is the value's type, so an int
// and a float can never be mistaken for each other.
constexpr std::string_view kTableColumns = "(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, real_value REAL)";
constexpr std::string_view kCreateTable = "CREATE TABLE IF NOT EXISTS prefs ";
// How SQLite keeps the statement in the schema. Matching columns are not enough: a constraint or
// collation added by another program would make every save fail or read back under another key.
constexpr std::string_view kStoredTable = "CREATE TABLE prefs ";
constexpr const char* kWriteRowSql = "INSERT OR REPLACE INTO prefs (key, int_value, real_value) VALUES (?1, ?2, ?3)";

// The history: a match row from its first saved deal, and one row per seat per deal. Times are
// seconds since the epoch, UTC; ended_utc and position stay NULL while the match is unfinished.
// Seats are 0 You, 1 West, 2 North, 3 East. The deals are kept in key order, the order they are read in.
struct HistoryTable {
  const char* name;
  const char* columns;
};
constexpr HistoryTable kHistoryTables[] = {
    {"history_matches",
     "(match_id INTEGER PRIMARY KEY NOT NULL, started_utc INTEGER NOT NULL, ended_utc INTEGER, position INTEGER)"},
    {"history_deals",
     "(match_id INTEGER NOT NULL, deal INTEGER NOT NULL, seat INTEGER NOT NULL, seat_kind TEXT NOT NULL, "
     "call INTEGER NOT NULL, taken INTEGER NOT NULL, score INTEGER NOT NULL, neg_flag INTEGER NOT NULL, "
     "allowance INTEGER NOT NULL, PRIMARY KEY (match_id, deal, seat)) WITHOUT ROWID"},
};
// A deal or match already there is kept as it is: a deal saved again is never counted twice.
constexpr const char* kWriteMatchSql = "INSERT OR IGNORE INTO history_matches (match_id, started_utc) VALUES (?1, ?2)";
constexpr const char* kWriteSeatSql =
    "INSERT OR IGNORE INTO history_deals (match_id, deal, seat, seat_kind, call, taken, score, neg_flag, allowance) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kFinishMatchSql =
    "UPDATE history_matches SET ended_utc = ?2, position = ?3 WHERE match_id = ?1 AND ended_utc IS NULL";

std::string history_create(const HistoryTable& t) {
  return std::string("CREATE TABLE IF NOT EXISTS ") + t.name + " " + t.columns;
}
std::string history_stored(const HistoryTable& t) { return std::string("CREATE TABLE ") + t.name + " " + t.columns; }

struct Column {
  const char* name;
  const char* type;
  int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1}, {"int_value", "INTEGER", 0}, {"real_value", "REAL", 0}};

std::string column_text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs sql and hands every row to on_row; the result is SQLITE_OK or the failing code.
template <class OnRow>
int each_row(sqlite3* db, const char* sql, OnRow on_row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) on_row(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string error_text(sqlite3* db) { return sqlite3_errmsg(db); }

struct Verdict {
  enum Kind { kOurs, kOlder, kEmpty, kForeign, kUnavailable } kind;
  std::string why;  // finishes "<path> ..."
};

// message is SQLite's text for the failing step, taken before a later statement replaces it.
Verdict step_failed(int rc, const std::string& message, const std::string& step) {
  switch (rc & 0xff) {
    // The file may be fine; moving it aside would lose the saved match for nothing.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return {Verdict::kUnavailable, "cannot be " + step + " just now (" + message + ")"};
    default:
      return {Verdict::kForeign, "cannot be " + step + " (" + message + ")"};
  }
}

Verdict read_error(int rc, sqlite3* db) { return step_failed(rc, error_text(db), "read as a store"); }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// SQLite's first complaint about the file, or empty when it finds none.
std::string integrity_problem(sqlite3* db, int* rc) {
  std::string first;
  *rc = each_row(db, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    if (first.empty()) first = column_text(s, 0);
  });
  if (first == "ok") return {};
  // A problem with the file's first pages comes under a heading line: the problem is the next line.
  if (first.rfind("*** ", 0) == 0 && first.find('\n') != std::string::npos) first = first.substr(first.find('\n') + 1);
  return first.substr(0, first.find('\n'));
}

Verdict inspect(sqlite3* db, bool for_writing) {
  std::int64_t app_id = 0;
  int rc = each_row(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { app_id = sqlite3_column_int64(s, 0); });
  if (rc != SQLITE_OK) return read_error(rc, db);
  std::int64_t version = 0;
  rc = each_row(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); });
  if (rc != SQLITE_OK) return read_error(rc, db);

  std::vector<std::string> tables;
  bool only_ours = true;
  std::map<std::string, std::string> table_sql;
  rc = each_row(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", [&](sqlite3_stmt* s) {
    const std::string type = column_text(s, 0);
    const std::string name = column_text(s, 1);
    if (type == "table") {
      tables.push_back(name);
      table_sql[name] = column_text(s, 2);
    }
    const bool ours = (type == "table" && (name == "prefs" || name == "history_matches" || name == "history_deals")) ||
                      (type == "index" && name == "sqlite_autoindex_prefs_1");
    only_ours = only_ours && ours;
  });
  if (rc != SQLITE_OK) return read_error(rc, db);

  if (app_id != kApplicationId) {
    if (app_id == 0 && tables.empty() && only_ours) {
      // No tables is not yet empty: a header that claims pages it does not have is damage.
      const std::string problem = integrity_problem(db, &rc);
      if (rc != SQLITE_OK) return read_error(rc, db);
      if (!problem.empty()) return {Verdict::kForeign, "is damaged (" + problem + ")"};
      return {Verdict::kEmpty, {}};
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(app_id));
    if (app_id != 0) return {Verdict::kForeign, std::string("belongs to another program (application id ") + hex + ")"};
    return {Verdict::kForeign, "is another program's database (tables: " + joined(tables) + ")"};
  }
  // Moving it aside would lose what a newer game keeps there; it stays as it is, unused.
  if (version > kSchemaVersion) {
    return {Verdict::kUnavailable,
            "was written by a newer version of the game (store version " + std::to_string(version) + ")"};
  }
  const std::vector<std::string> expected =
      version >= 2 ? std::vector<std::string>{"history_deals", "history_matches", "prefs"} : std::vector<std::string>{"prefs"};
  if (!only_ours || version < 1 || tables != expected) {
    return {Verdict::kForeign, "has our id but an unexpected layout (tables: " + joined(tables) + ")"};
  }
  const std::string prefs_sql = table_sql["prefs"];

  std::size_t matching = 0;
  std::size_t seen = 0;
  rc = each_row(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    const std::string name = column_text(s, 1);
    const std::string type = column_text(s, 2);
    const int pk = sqlite3_column_int(s, 5);
    if (seen < std::size(kColumns)) {
      const Column& want = kColumns[seen];
      if (name == want.name && sqlite3_stricmp(type.c_str(), want.type) == 0 && pk == want.pk) ++matching;
    }
    ++seen;
  });
  if (rc != SQLITE_OK) return read_error(rc, db);
  if (seen != std::size(kColumns) || matching != seen) return {Verdict::kForeign, "has a prefs table with the wrong columns"};
  if (prefs_sql != std::string(kStoredTable) + std::string(kTableColumns)) {
    return {Verdict::kForeign, "has a prefs table with constraints of its own"};
  }
  // Their statements exactly as ours make them, for the same reason as the prefs table's.
  if (version >= 2) {
    for (const HistoryTable& t : kHistoryTables) {
      if (table_sql[t.name] != history_stored(t)) {
        return {Verdict::kForeign, std::string("has a ") + t.name + " table of another shape"};
      }
    }
  }

  const std::string problem = integrity_problem(db, &rc);
  if (rc != SQLITE_OK) return read_error(rc, db);
  if (!problem.empty()) return {Verdict::kForeign, "is damaged (" + problem + ")"};

  if (for_writing && sqlite3_db_readonly(db, "main") == 1) return {Verdict::kForeign, "is read-only"};
  return {version < kSchemaVersion ? Verdict::kOlder : Verdict::kOurs, {}};
}

// SQLITE_OK or the failing code, with SQLite's message for it in *message.
int run(sqlite3* db, const std::string& sql, std::string* message) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && message) *message = error_text(db);
  return rc;
}

bool exec(sqlite3* db, const char* sql) { return run(db, sql, nullptr) == SQLITE_OK; }

// Makes the tables a store of this version lacks: all of them in an empty file, the history's in an
// older store, whose prefs stay as they are.
int create_schema(sqlite3* db, std::string* message) {
  const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  // IF NOT EXISTS and IMMEDIATE: a second copy of the game starting at the same moment
  // finds the tables made, not a half-made file.
  int rc = run(db, "BEGIN IMMEDIATE", message);
  if (rc != SQLITE_OK) return rc;
  std::vector<std::string> steps = {std::string(kCreateTable) + std::string(kTableColumns)};
  for (const HistoryTable& t : kHistoryTables) steps.push_back(history_create(t));
  steps.push_back(stamp);
  steps.push_back("COMMIT");
  for (const std::string& sql : steps) {
    rc = run(db, sql, message);
    if (rc != SQLITE_OK) break;
  }
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return rc;
}

struct Opened {
  enum Status { kOk, kUnusable, kUnavailable, kCannotCreate } status = kCannotCreate;
  sqlite3* db = nullptr;
  SqlitePrefBackend::Statements statements{};
  std::string why;
};

Opened fail_open(sqlite3* db, Opened::Status status, std::string why) {
  sqlite3_close(db);
  return {status, nullptr, {}, std::move(why)};
}

Opened try_open(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::is_directory(status)) return {Opened::kCannotCreate, nullptr, {}, "cannot be made: a folder has that name"};
  const auto unusable = fs::exists(status) ? Opened::kUnusable : Opened::kCannotCreate;

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    return fail_open(db, unusable, "cannot be opened (" + std::string(db ? sqlite3_errmsg(db) : "out of memory") + ")");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  const Verdict verdict = inspect(db, /*for_writing=*/true);
  switch (verdict.kind) {
    case Verdict::kUnavailable:
      return fail_open(db, Opened::kUnavailable, verdict.why);
    case Verdict::kForeign:
      return fail_open(db, unusable, verdict.why);
    case Verdict::kEmpty:
    case Verdict::kOlder:
    case Verdict::kOurs:
      break;
  }

  const auto set_up_failed = [&](int rc, const std::string& message) {
    const Verdict failed = step_failed(rc, message, "set up");
    return fail_open(db, failed.kind == Verdict::kUnavailable ? Opened::kUnavailable : unusable, failed.why);
  };
  // A rollback journal rather than WAL: the game is the only writer and commits a handful
  // of rows at a time, so WAL's concurrent readers buy nothing, while a rollback journal
  // leaves the store a single file between commits. Not a step that can fail the store:
  // one left in WAL by another program still works as it is. FULL syncs on every commit,
  // so a saved deal survives a power cut.
  exec(db, "PRAGMA journal_mode = DELETE");
  std::string message;
  if (const int rc = run(db, "PRAGMA synchronous = FULL", &message); rc != SQLITE_OK) return set_up_failed(rc, message);
  if (verdict.kind == Verdict::kEmpty) {
    // A new file holds nothing of the player's yet, so its tables are made without waiting for
    // the disk: the first commit that holds anything syncs the whole file with it, and a file
    // cut short before then is found damaged and made again.
    exec(db, "PRAGMA synchronous = OFF");
    const int rc = create_schema(db, &message);
    if (rc != SQLITE_OK) return set_up_failed(rc, message);
    if (const int back = run(db, "PRAGMA synchronous = FULL", &message); back != SQLITE_OK) return set_up_failed(back, message);
  } else if (verdict.kind == Verdict::kOlder) {
    if (const int rc = create_schema(db, &message); rc != SQLITE_OK) return set_up_failed(rc, message);
  }

  Opened opened{Opened::kOk, db, {}, {}};
  const char* const sql[SqlitePrefBackend::kStatements] = {kWriteRowSql, kWriteMatchSql, kWriteSeatSql, kFinishMatchSql};
  for (std::size_t i = 0; i < std::size(sql); ++i) {
    if (const int rc = sqlite3_prepare_v2(db, sql[i], -1, &opened.statements[i], nullptr); rc != SQLITE_OK) {
      const std::string why = error_text(db);
      for (sqlite3_stmt* stmt : opened.statements) sqlite3_finalize(stmt);
      return set_up_failed(rc, why);
    }
  }
  return opened;
}

// The history as the store holds it; a failure to read it is SQLite's code, with its message in *error.
int read_history(sqlite3* db, plat::MatchHistory& history, std::string* error) {
  std::map<int, std::size_t> index;
  int rc = each_row(db, "SELECT match_id, started_utc, ended_utc, position FROM history_matches ORDER BY match_id",
                    [&](sqlite3_stmt* s) {
                      plat::MatchRecord m;
                      m.id = sqlite3_column_int(s, 0);
                      m.started_utc = sqlite3_column_int64(s, 1);
                      if (sqlite3_column_type(s, 2) != SQLITE_NULL) m.ended_utc = sqlite3_column_int64(s, 2);
                      if (sqlite3_column_type(s, 3) != SQLITE_NULL) m.position = sqlite3_column_int(s, 3);
                      index[m.id] = history.size();
                      history.push_back(std::move(m));
                    });
  if (rc == SQLITE_OK) {
    rc = each_row(db,
                  "SELECT match_id, deal, seat, seat_kind, call, taken, score, neg_flag, allowance FROM history_deals "
                  "ORDER BY match_id, deal, seat",
                  [&](sqlite3_stmt* s) {
                    const auto match = index.find(sqlite3_column_int(s, 0));
                    const int seat = sqlite3_column_int(s, 2);
                    if (match == index.end() || seat < 0 || seat > 3) return;
                    auto& deals = history[match->second].deals;
                    const int deal = sqlite3_column_int(s, 1);
                    if (deals.empty() || deals.back().deal != deal) {
                      deals.emplace_back();
                      deals.back().deal = deal;
                      deals.back().neg_flag = sqlite3_column_int(s, 7) != 0;
                      deals.back().allowance = sqlite3_column_int(s, 8);
                    }
                    plat::SeatRecord& r = deals.back().seats[static_cast<std::size_t>(seat)];
                    r.kind = column_text(s, 3);
                    r.call = sqlite3_column_int(s, 4);
                    r.taken = sqlite3_column_int(s, 5);
                    r.score = sqlite3_column_int(s, 6);
                  });
  }
  if (rc != SQLITE_OK) *error = error_text(db);
  return rc;
}

}  // namespace

std::shared_ptr<SqlitePrefBackend> SqlitePrefBackend::open(const std::string& path, const plat::Log* log) {
  const auto say = [log](const std::string& line) {
    if (log) log->write("prefs: " + line);
  };
  const std::string not_kept = "; settings and the saved match will not be kept";

  // Taken before SQLite opens the file: opening may change it (a hot journal is rolled back), which
  // is what a good store needs, while a damaged one must be kept as it was.
  StoreCopy copy(path);
  Opened opened = try_open(path);
  if (opened.status == Opened::kUnusable) {
    std::string error;
    const std::string moved = copy.move_aside(&error);
    if (moved.empty()) {
      say(path + " " + opened.why + " and could not be moved aside (" + error + ")" + not_kept);
      return nullptr;
    }
    Opened fresh = try_open(path);
    if (fresh.status != Opened::kOk) {
      say(path + " " + opened.why + "; moved it to " + moved + " but a fresh store " + fresh.why + not_kept);
      return nullptr;
    }
    say(path + " " + opened.why + "; moved it to " + moved + " and started a fresh store");
    opened = std::move(fresh);
  }
  switch (opened.status) {
    case Opened::kOk:
      return std::shared_ptr<SqlitePrefBackend>(new SqlitePrefBackend(opened.db, opened.statements, log));
    case Opened::kUnavailable:
      say(path + " " + opened.why + "; left it in place" + not_kept);
      return nullptr;
    case Opened::kCannotCreate:
    case Opened::kUnusable:
      say("a store at " + path + " " + opened.why + not_kept);
      return nullptr;
  }
  return nullptr;
}

SqlitePrefBackend::SqlitePrefBackend(sqlite3* db, Statements statements, const plat::Log* log)
    : db_(db), statements_(statements), write_(statements[kWriteRow]), log_(log) {}

SqlitePrefBackend::~SqlitePrefBackend() {
  for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

std::map<std::string, plat::PrefValue> SqlitePrefBackend::load_all() {
  std::map<std::string, plat::PrefValue> values;
  int skipped = 0;
  const int rc = each_row(db_, "SELECT key, int_value, real_value FROM prefs", [&](sqlite3_stmt* s) {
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
  if (!log_) return values;
  if (skipped > 0) log_->write("prefs: skipped " + std::to_string(skipped) + " stored values that read as neither an int nor a float");
  if (rc != SQLITE_OK) log_->write("prefs: reading the store stopped early (" + error_text(db_) + ")");
  return values;
}

bool SqlitePrefBackend::commit(const plat::PrefChanges& changes) { return commit_with_history(changes, {}); }

namespace {
// SQLITE_DONE when the statement ran; it is reset either way, its bindings cleared.
int step_once(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}
}  // namespace

bool SqlitePrefBackend::write_history(const plat::HistoryWrite& w) {
  sqlite3_stmt* match = statements_[kWriteMatch];
  sqlite3_bind_int(match, 1, w.match_id);
  sqlite3_bind_int64(match, 2, w.started_utc);
  if (step_once(match) != SQLITE_DONE) return false;
  sqlite3_stmt* seat = statements_[kWriteSeat];
  for (int i = 0; i < 4; ++i) {
    const plat::SeatRecord& r = w.deal.seats[static_cast<std::size_t>(i)];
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
  }
  if (!w.ended_utc) return true;
  sqlite3_stmt* finish = statements_[kFinishMatch];
  sqlite3_bind_int(finish, 1, w.match_id);
  sqlite3_bind_int64(finish, 2, *w.ended_utc);
  if (w.position) sqlite3_bind_int(finish, 3, *w.position);
  return step_once(finish) == SQLITE_DONE;
}

bool SqlitePrefBackend::commit_with_history(const plat::PrefChanges& changes, const plat::HistoryWrites& history) {
  failure_.clear();
  if (changes.empty() && history.empty()) return true;
  if (!exec(db_, "BEGIN IMMEDIATE")) return fail();
  for (const auto& [key, value] : changes) {
    sqlite3_reset(write_);
    sqlite3_bind_text(write_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(write_, 2, *i);
      sqlite3_bind_null(write_, 3);
    } else {
      // SQLite keeps a NaN as NULL, so it comes back as a missing key.
      sqlite3_bind_null(write_, 2);
      sqlite3_bind_double(write_, 3, static_cast<double>(std::get<float>(value)));
    }
    const int rc = sqlite3_step(write_);
    sqlite3_reset(write_);
    if (rc != SQLITE_DONE) return fail();
  }
  sqlite3_clear_bindings(write_);
  for (const plat::HistoryWrite& w : history) {
    if (!write_history(w)) return fail();
  }
  if (!exec(db_, "COMMIT")) return fail();
  return true;
}

plat::MatchHistory SqlitePrefBackend::load_history() {
  plat::MatchHistory history;
  std::string why;
  if (read_history(db_, history, &why) != SQLITE_OK && log_) {
    log_->write("prefs: reading the match history stopped early (" + why + ")");
  }
  return history;
}

std::optional<plat::MatchHistory> SqlitePrefBackend::read_history_file(const std::string& path, std::string* why) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *why = "no store at " + path;
    return std::nullopt;
  }
  sqlite3* db = nullptr;
  // Read-only: an export must not change the store, nor move a damaged one aside.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *why = path + " cannot be opened (" + std::string(db ? sqlite3_errmsg(db) : "out of memory") + ")";
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::optional<plat::MatchHistory> history;
  const Verdict verdict = inspect(db, /*for_writing=*/false);
  if (verdict.kind == Verdict::kOlder) {
    history.emplace();  // a store from before the history was kept: no match in it
  } else if (verdict.kind != Verdict::kOurs) {
    *why = path + " " + (verdict.why.empty() ? std::string("is not a store of this game") : verdict.why);
  } else {
    history.emplace();
    std::string message;
    if (read_history(db, *history, &message) != SQLITE_OK) {
      *why = path + " cannot be read (" + message + ")";
      history.reset();
    }
  }
  sqlite3_close(db);
  return history;
}

int SqlitePrefBackend::last_match_id() {
  int last = 0;
  each_row(db_, "SELECT max(match_id) FROM history_matches", [&](sqlite3_stmt* s) { last = sqlite3_column_int(s, 0); });
  return last;
}

bool SqlitePrefBackend::fail() {
  failure_ = error_text(db_);
  sqlite3_clear_bindings(write_);
  if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  return false;
}

}  // namespace plat::store
