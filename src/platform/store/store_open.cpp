// Opening the store: whose file lies at the path decides what may be done with it.
#include "platform/store/store_open.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/store_copy.h"
#include "platform/store/store_file.h"
#include "platform/store/store_schema.h"
#include "platform/store/store_sql.h"

namespace plat::store {

namespace {

using plat::StoreStatus;
using plat::StoreTrouble;

// A backup tool or a second reader holding the file for a moment is waited for at the start; a
// store held longer than this is left unused for the run.
constexpr int kOpenWaitMs = 1000;
constexpr const char* kNotKept = "; settings and the saved match will not be kept";

void say(const plat::Log* log, const std::string& line) {
  if (log) log->write("prefs: " + line);
}

StoreStatus failed_with(sqlite3* db, int rc) {
  const StoreTrouble kind = trouble_of(rc, db ? sqlite3_system_errno(db) : 0);
  return {kind, kind == StoreTrouble::io_error ? (db ? error_text(db) : std::string("out of memory")) : std::string()};
}

// Null with the status on failure.
sqlite3* open_db(const std::string& file, int flags, StoreStatus* status) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *status = failed_with(db, rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kOpenWaitMs);
  return db;
}

// A rollback journal rather than WAL: the game is the only writer and commits a handful of rows at
// a time, so WAL's concurrent readers buy nothing, while a rollback journal leaves the store a
// single file between commits. One left in WAL by another program (wal) still works as it is.
// FULL syncs on every commit, so a saved deal survives a power cut. Run once the store has been
// read, so that a store held by another program keeps the start waiting once, not for each step.
void settle(sqlite3* db, bool wal) {
  if (wal) exec(db, "PRAGMA journal_mode = DELETE");
  exec(db, "PRAGMA synchronous = FULL");
}

// Brings a store of version up to this one in one transaction. On failure nothing changed, and
// the store's first save tries again.
StoreStatus upgrade(sqlite3* db, int version, std::string* message) {
  int rc = run(db, "BEGIN IMMEDIATE", message);
  for (const std::string& step : upgrade_steps(version)) {
    if (rc == SQLITE_OK) rc = run(db, step, message);
  }
  if (rc == SQLITE_OK) rc = run(db, "COMMIT", message);
  if (rc == SQLITE_OK) return {};
  const StoreStatus status = failed_with(db, sqlite3_extended_errcode(db));
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
  return status;
}

// A new file holds nothing of the player's yet, so its tables are made without waiting for the
// disk: the first commit that holds anything syncs the whole file with it.
StoreStatus set_up(sqlite3* db, int* version, std::string* message) {
  exec(db, "PRAGMA synchronous = OFF");
  const StoreStatus status = upgrade(db, 0, message);
  exec(db, "PRAGMA synchronous = FULL");
  if (status.ok()) *version = kSchemaVersion;
  return status;
}

struct Check {
  enum Kind { usable, damaged, unavailable } kind = usable;
  StoreStatus status;  // unavailable: why
  std::string why;     // damaged: finishes "<path> ..."
  SchemaLook schema;
};

// A store of ours by its header that SQLite finds it cannot read is damaged; a lock or a failing
// disk only keeps it unused for now.
Check unreadable_check(sqlite3* db, int rc, const std::string& why) {
  const StoreStatus status = failed_with(db, rc);
  if (status.trouble == StoreTrouble::damaged || (rc & 0xff) == SQLITE_ERROR) return {Check::damaged, {}, why, {}};
  return {Check::unavailable, status, why, {}};
}

// The checks a start makes of a store of ours: its schema rows, and its prefs table (a few dozen
// rows) checked with its index, as a save that met an index out of step would lose a value. The
// whole file is checked only when a journal or log left beside it, or a failed read, calls for it.
Check check_store(sqlite3* db, bool whole) {
  Check check;
  check.schema = look_at_schema(db);
  if (check.schema.kind == SchemaLook::unreadable) return unreadable_check(db, check.schema.rc, check.schema.why);
  if (check.schema.kind == SchemaLook::damaged || check.schema.kind == SchemaLook::blank) {
    return {Check::damaged, {}, check.schema.why.empty() ? "has no tables" : check.schema.why, {}};
  }
  int rc = SQLITE_OK;
  std::string problem = integrity_problem(db, &rc, "prefs");
  if (rc != SQLITE_OK && failed_with(db, rc).trouble != StoreTrouble::damaged) {
    return unreadable_check(db, rc, "cannot be read (" + error_text(db) + ")");
  }
  if (whole || rc != SQLITE_OK || !problem.empty()) problem = integrity_problem(db, &rc);
  if (rc != SQLITE_OK) return unreadable_check(db, rc, "cannot be read as a store (" + error_text(db) + ")");
  if (!problem.empty()) return {Check::damaged, {}, "is damaged (" + problem + ")", {}};
  return check;
}

std::string hex(std::uint32_t id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(id));
  return text;
}

bool folder_writable(const std::string& path) { return ::access(folder_of(path).c_str(), W_OK) == 0; }

class Opening {
 public:
  Opening(const std::string& path, const plat::Log* log, StorePlace place) : path_(path), log_(log), place_(place) {}

  OpenedStore open() {
    const FileLook look = look_at(path_);
    switch (look.kind) {
      case FileLook::missing:
        return made(make_store(path_, log_));
      case FileLook::not_a_file:
        return not_ours("is not a file");
      case FileLook::unreadable:
        say(log_, path_ + " cannot be read (" + look.why + ")" + kNotKept);
        return unused({StoreTrouble::io_error, "the store cannot be read (" + look.why + ")"});
      case FileLook::empty:
        return set_up_blank(look);
      case FileLook::other:
        // The data folder is the game's: a file there that is no SQLite file is what is left of its store.
        if (place_ == StorePlace::default_place) return damaged("cannot be read as a store", nullptr);
        return not_ours("is not an SQLite file");
      case FileLook::sqlite:
        break;
    }
    const Header& h = look.header;
    if (h.application_id == 0) return maybe_blank(look);
    if (h.application_id != kApplicationId) return not_ours("belongs to another program (application id " + hex(h.application_id) + ")");
    if (h.user_version > static_cast<std::uint32_t>(kSchemaVersion)) {
      // Moving it aside would lose what a newer game keeps there.
      say(log_, path_ + " was written by a newer version of the game (store version " + std::to_string(h.user_version) +
                    "); left it in place" + kNotKept);
      return unused({StoreTrouble::newer, {}});
    }
    if (const std::string problem = header_problem(look); !problem.empty()) {
      return damaged("is damaged (" + problem + ")", nullptr);
    }
    return ours(look);
  }

 private:
  static OpenedStore unused(StoreStatus status) { return {nullptr, std::move(status), {}}; }

  OpenedStore made(Made m) const {
    if (!m.connection.db) return unused(m.status);
    return {std::make_shared<SqlitePrefBackend>(std::move(m.connection), log_), m.status, {}};
  }

  OpenedStore not_ours(const std::string& why) const {
    say(log_, path_ + " " + why + ", not this game's store; left it as it is" + kNotKept);
    return unused({StoreTrouble::not_ours, path_});
  }

  // Whether the file can be recovered only by changing it: a journal or log beside it.
  static bool needs_recovery(const FileLook& look) { return look.companions || look.header.read_version == 2; }

  OpenedStore ours(const FileLook& look) {
    const bool recover = needs_recovery(look);
    if (!look.writable) return read_only(recover);
    // Taken before SQLite opens the file: a hot journal is rolled back by the first read, which is
    // what a good store needs, while a damaged one must go aside as it was.
    std::optional<StoreCopy> copy;
    if (recover) copy.emplace(path_);
    StoreStatus status;
    sqlite3* db = open_db(path_, SQLITE_OPEN_READWRITE, &status);
    if (!db) return unavailable(status, "cannot be opened");
    const Check check = check_store(db, recover);
    if (check.kind != Check::usable) {
      sqlite3_close(db);
      if (check.kind == Check::damaged) return damaged(check.why, copy ? &*copy : nullptr);
      return unavailable(check.status, check.why);
    }
    settle(db, look.header.read_version == 2);
    SqlitePrefBackend::Connection c{db, path_, nullptr, check.schema.version, false, false};
    c.history_off = check.schema.kind == SchemaLook::history_off;
    if (c.history_off) say(log_, path_ + " " + check.schema.why + "; deals are not recorded in it");
    if (check.schema.kind == SchemaLook::older) status = bring_up(c);
    return {std::make_shared<SqlitePrefBackend>(std::move(c), log_), status, {}};
  }

  StoreStatus bring_up(SqlitePrefBackend::Connection& c) const {
    std::string message;
    const StoreStatus status = upgrade(c.db, c.version, &message);
    if (status.ok()) {
      c.version = kSchemaVersion;
      return status;
    }
    c.read_only = status.trouble == StoreTrouble::read_only;
    say(log_, path_ + " cannot be brought up to date just now (" + message + "); left it as it was, its values read" +
                  (c.read_only ? "" : ", and saves will try again"));
    return status;
  }

  OpenedStore unavailable(const StoreStatus& status, const std::string& why) const {
    say(log_, path_ + " " + why + "; left it in place" + kNotKept);
    return unused(status);
  }

  // Read from the store itself when nothing needs rolling back, else from a recovered copy of its own.
  OpenedStore read_only(bool recover) {
    auto copy = recover ? std::make_shared<PrivateCopy>(path_) : nullptr;
    if (copy && copy->path().empty()) return unavailable({StoreTrouble::read_only, {}}, "cannot be copied (" + copy->error() + ")");
    StoreStatus status;
    sqlite3* db = copy ? open_db(copy->path(), SQLITE_OPEN_READWRITE, &status) : open_db(path_, SQLITE_OPEN_READONLY, &status);
    if (!db) return unavailable(status, "cannot be opened");
    const Check check = check_store(db, recover);
    if (check.kind != Check::usable) {
      sqlite3_close(db);
      const StoreStatus why = check.kind == Check::damaged ? StoreStatus{StoreTrouble::read_only, {}} : check.status;
      return unavailable(why, check.why + " and is read-only");
    }
    SqlitePrefBackend::Connection c{db, path_, copy, check.schema.version, true, check.schema.kind == SchemaLook::history_off};
    say(log_, path_ + " is read-only: its values are read, nothing will be saved");
    return {std::make_shared<SqlitePrefBackend>(std::move(c), log_), {StoreTrouble::read_only, {}}, {}};
  }

  // An SQLite file without our id is ours only when it holds nothing at all.
  OpenedStore maybe_blank(const FileLook& look) {
    const bool default_place = place_ == StorePlace::default_place;
    if (!header_problem(look).empty() || needs_recovery(look)) {
      if (default_place && !needs_recovery(look)) return damaged("cannot be read as a store", nullptr);
      return not_ours("is an SQLite file that cannot be read without changing it");
    }
    StoreStatus status;
    sqlite3* db = open_db(path_, SQLITE_OPEN_READONLY, &status);
    if (!db) return unavailable(status, "cannot be opened");
    const SchemaLook schema = look_at_schema(db);
    sqlite3_close(db);
    if (schema.kind == SchemaLook::blank) return set_up_blank(look);
    if (schema.kind == SchemaLook::unreadable && trouble_of(schema.rc, 0) == StoreTrouble::locked) {
      return unavailable({StoreTrouble::locked, {}}, "is held by another program");
    }
    return not_ours("is another program's database");
  }

  OpenedStore set_up_blank(const FileLook& look) {
    if (!look.writable) return unavailable({StoreTrouble::read_only, {}}, "is read-only and holds no store yet");
    StoreStatus status;
    sqlite3* db = open_db(path_, SQLITE_OPEN_READWRITE, &status);
    if (!db) return unavailable(status, "cannot be opened");
    settle(db, false);
    SqlitePrefBackend::Connection c{db, path_, nullptr, 0, false, false};
    std::string message;
    status = set_up(db, &c.version, &message);
    if (!status.ok()) say(log_, path_ + " cannot be set up just now (" + message + "); its first save tries again");
    return {std::make_shared<SqlitePrefBackend>(std::move(c), log_), status, {}};
  }

  // Only ours, damaged, is ever moved aside. copy: taken before SQLite opened the file; without one,
  // SQLite has not changed it and it is renamed as it is.
  OpenedStore damaged(const std::string& why, StoreCopy* copy) {
    if (!folder_writable(path_)) return unavailable({StoreTrouble::read_only, {}}, why + " and cannot be moved aside");
    std::string error;
    const std::string moved = copy ? copy->move_aside(&error) : rename_aside(path_, &error);
    if (moved.empty()) {
      return unavailable({StoreTrouble::io_error, "the damaged store cannot be moved aside (" + error + ")"},
                         why + " and could not be moved aside (" + error + ")");
    }
    say(log_, path_ + " " + why + "; moved it to " + moved + " and started a fresh store");
    OpenedStore fresh = made(make_store(path_, log_));
    fresh.moved_to = moved;
    return fresh;
  }

  const std::string& path_;
  const plat::Log* log_;
  StorePlace place_;
};

}  // namespace

Made make_store(const std::string& path, const plat::Log* log) {
  Made m;
  const std::string folder = folder_of(path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    m.status = {StoreTrouble::io_error, "there is no folder " + folder};
    say(log, "a store at " + path + " cannot be made: there is no folder " + folder + kNotKept);
    return m;
  }
  if (!folder_writable(path)) {
    m.status = {StoreTrouble::read_only, {}};
    say(log, "a store at " + path + " cannot be made: its folder is read-only" + std::string(kNotKept));
    return m;
  }
  sqlite3* db = open_db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &m.status);
  if (!db) {
    say(log, "a store at " + path + " cannot be made" + std::string(kNotKept));
    return m;
  }
  settle(db, false);
  m.connection = {db, path, nullptr, 0, false, false};
  std::string message;
  m.status = set_up(db, &m.connection.version, &message);
  if (!m.status.ok()) say(log, "a store at " + path + " cannot be set up just now (" + message + "); its first save tries again");
  return m;
}

OpenedStore SqlitePrefBackend::open_store(const std::string& path, const plat::Log* log, StorePlace place) {
  return Opening(path, log, place).open();
}

std::shared_ptr<SqlitePrefBackend> SqlitePrefBackend::open(const std::string& path, const plat::Log* log) {
  return open_store(path, log).store;
}

bool SqlitePrefBackend::start_afresh() {
  if (c_.copy || c_.read_only || !c_.db) return false;
  std::string error;
  // Renamed while SQLite still holds it: were that to fail, the store in use stays as it was.
  const std::string moved = rename_aside(c_.path, &error);
  if (moved.empty()) {
    if (log_) log_->write("prefs: " + c_.path + " is damaged and could not be moved aside (" + error + ")");
    return false;
  }
  sqlite3_finalize(write_row_);
  write_row_ = nullptr;
  finalize(history_);
  sqlite3_close(c_.db);
  c_.db = nullptr;
  damaged_ = false;
  if (log_) log_->write("prefs: " + c_.path + " was damaged; moved it to " + moved + " and started a fresh store");
  if (notice_) notice_("The store " + c_.path + " was damaged: it is kept as " + moved + " and a fresh store takes its place.");
  return remake();
}

bool SqlitePrefBackend::remake() {
  Made fresh = make_store(c_.path, log_);
  if (!fresh.connection.db) {
    missing_ = fresh.status;
    return false;
  }
  c_ = std::move(fresh.connection);
  return true;
}

}  // namespace plat::store
