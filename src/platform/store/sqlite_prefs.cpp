#include "platform/store/sqlite_prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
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
constexpr int kSchemaVersion = 1;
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
constexpr const char* kWriteRow = "INSERT OR REPLACE INTO prefs (key, int_value, real_value) VALUES (?1, ?2, ?3)";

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
  enum Kind { kOurs, kEmpty, kForeign, kUnavailable } kind;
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

Verdict inspect(sqlite3* db) {
  std::int64_t app_id = 0;
  int rc = each_row(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { app_id = sqlite3_column_int64(s, 0); });
  if (rc != SQLITE_OK) return read_error(rc, db);

  std::vector<std::string> tables;
  bool only_ours = true;
  std::string table_sql;
  rc = each_row(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", [&](sqlite3_stmt* s) {
    const std::string type = column_text(s, 0);
    const std::string name = column_text(s, 1);
    if (type == "table") tables.push_back(name);
    if (type == "table" && name == "prefs") table_sql = column_text(s, 2);
    const bool ours = (type == "table" && name == "prefs") || (type == "index" && name == "sqlite_autoindex_prefs_1");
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
  if (!only_ours || tables.size() != 1) {
    return {Verdict::kForeign, "has our id but an unexpected layout (tables: " + joined(tables) + ")"};
  }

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
  if (table_sql != std::string(kStoredTable) + std::string(kTableColumns)) {
    return {Verdict::kForeign, "has a prefs table with constraints of its own"};
  }

  const std::string problem = integrity_problem(db, &rc);
  if (rc != SQLITE_OK) return read_error(rc, db);
  if (!problem.empty()) return {Verdict::kForeign, "is damaged (" + problem + ")"};

  if (sqlite3_db_readonly(db, "main") == 1) return {Verdict::kForeign, "is read-only"};
  return {Verdict::kOurs, {}};
}

// SQLITE_OK or the failing code, with SQLite's message for it in *message.
int run(sqlite3* db, const std::string& sql, std::string* message) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && message) *message = error_text(db);
  return rc;
}

bool exec(sqlite3* db, const char* sql) { return run(db, sql, nullptr) == SQLITE_OK; }

int create_schema(sqlite3* db, std::string* message) {
  const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  // IF NOT EXISTS and IMMEDIATE: a second copy of the game starting at the same moment
  // finds the table made, not a half-made file.
  int rc = run(db, "BEGIN IMMEDIATE", message);
  if (rc != SQLITE_OK) return rc;
  const std::string create = std::string(kCreateTable) + std::string(kTableColumns);
  for (const std::string& sql : {create, stamp, std::string("COMMIT")}) {
    rc = run(db, sql, message);
    if (rc != SQLITE_OK) break;
  }
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return rc;
}

struct Opened {
  enum Status { kOk, kUnusable, kUnavailable, kCannotCreate } status = kCannotCreate;
  sqlite3* db = nullptr;
  sqlite3_stmt* write = nullptr;
  std::string why;
};

Opened fail_open(sqlite3* db, Opened::Status status, std::string why) {
  sqlite3_close(db);
  return {status, nullptr, nullptr, std::move(why)};
}

Opened try_open(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::is_directory(status)) return {Opened::kCannotCreate, nullptr, nullptr, "cannot be made: a folder has that name"};
  const auto unusable = fs::exists(status) ? Opened::kUnusable : Opened::kCannotCreate;

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    return fail_open(db, unusable, "cannot be opened (" + std::string(db ? sqlite3_errmsg(db) : "out of memory") + ")");
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  const Verdict verdict = inspect(db);
  switch (verdict.kind) {
    case Verdict::kUnavailable:
      return fail_open(db, Opened::kUnavailable, verdict.why);
    case Verdict::kForeign:
      return fail_open(db, unusable, verdict.why);
    case Verdict::kEmpty:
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
    if (const int rc = create_schema(db, &message); rc != SQLITE_OK) return set_up_failed(rc, message);
  }

  sqlite3_stmt* write = nullptr;
  if (const int rc = sqlite3_prepare_v2(db, kWriteRow, -1, &write, nullptr); rc != SQLITE_OK) {
    return set_up_failed(rc, error_text(db));
  }
  return {Opened::kOk, db, write, {}};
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
      return std::shared_ptr<SqlitePrefBackend>(new SqlitePrefBackend(opened.db, opened.write, log));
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

SqlitePrefBackend::SqlitePrefBackend(sqlite3* db, sqlite3_stmt* write, const plat::Log* log)
    : db_(db), write_(write), log_(log) {}

SqlitePrefBackend::~SqlitePrefBackend() {
  sqlite3_finalize(write_);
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

bool SqlitePrefBackend::commit(const plat::PrefChanges& changes) {
  failure_.clear();
  if (changes.empty()) return true;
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
  if (!exec(db_, "COMMIT")) return fail();
  return true;
}

bool SqlitePrefBackend::fail() {
  failure_ = error_text(db_);
  sqlite3_clear_bindings(write_);
  if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  return false;
}

}  // namespace plat::store
