// The history read from a store file without changing it, for the export.
#include <sqlite3.h>

#include <memory>

#include "platform/store/sqlite_prefs.h"
#include "platform/store/store_copy.h"
#include "platform/store/store_file.h"
#include "platform/store/store_schema.h"
#include "platform/store/store_sql.h"

namespace plat::store {

namespace {

// As long as the game's own reads wait for another writer's commit.
constexpr int kReadWaitMs = 2000;

// Whether the file at path can hold a history of ours; false with *why when it cannot. *nothing
// is set when it is a store with no history to read (not yet set up).
bool readable_store(const std::string& path, const FileLook& look, bool* nothing, std::string* why) {
  *nothing = false;
  switch (look.kind) {
    case FileLook::missing:
      *why = "no store at " + path;
      return false;
    case FileLook::unreadable:
      *why = path + " cannot be read (" + look.why + ")";
      return false;
    case FileLook::empty:
      *nothing = true;
      return true;
    case FileLook::not_a_file:
    case FileLook::other:
      *why = path + " is not this game's store";
      return false;
    case FileLook::sqlite:
      break;
  }
  if (look.header.application_id != kApplicationId) {
    *why = path + " is not this game's store";
    return false;
  }
  if (look.header.user_version > static_cast<std::uint32_t>(kSchemaVersion)) {
    *why = path + " was written by a newer version of the game";
    return false;
  }
  if (const std::string problem = header_problem(look); !problem.empty()) {
    *why = path + " is damaged (" + problem + ")";
    return false;
  }
  return true;
}

}  // namespace

bool SqlitePrefBackend::each_match_in_file(const std::string& path,
                                           const std::function<bool(const plat::MatchRecord&)>& on_match,
                                           std::string* why) {
  const FileLook look = look_at(path);
  bool nothing = false;
  if (!readable_store(path, look, &nothing, why)) return false;
  if (nothing) return true;
  // A journal left by another writer needs rolling back, which a reader may not do to the store:
  // the last committed state is read from a recovered copy.
  std::unique_ptr<PrivateCopy> copy;
  if (look.companions || look.header.read_version == 2) {
    copy = std::make_unique<PrivateCopy>(path);
    if (copy->path().empty()) {
      *why = path + " cannot be copied to be read (" + copy->error() + ")";
      return false;
    }
  }
  sqlite3* db = nullptr;
  const int flags = copy ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(copy ? copy->path().c_str() : path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *why = path + " cannot be opened (" + std::string(db ? sqlite3_errmsg(db) : "out of memory") + ")";
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, kReadWaitMs);
  const SchemaLook schema = look_at_schema(db);
  bool ok = true;
  if (schema.kind == SchemaLook::unreadable || schema.kind == SchemaLook::damaged || schema.kind == SchemaLook::blank) {
    *why = path + " " + (schema.why.empty() ? std::string("is not this game's store") : schema.why);
    ok = false;
  } else if (schema.kind == SchemaLook::history_off) {
    *why = path + " " + schema.why;
    ok = false;
  } else if (schema.version >= 2) {
    if (each_match(db, on_match) != SQLITE_OK) {
      *why = path + " cannot be read (" + error_text(db) + ")";
      ok = false;
    }
  }
  sqlite3_close(db);
  return ok;
}

std::optional<plat::MatchHistory> SqlitePrefBackend::read_history_file(const std::string& path, std::string* why) {
  plat::MatchHistory history;
  const bool ok = each_match_in_file(
      path,
      [&](const plat::MatchRecord& m) {
        history.push_back(m);
        return true;
      },
      why);
  if (!ok) return std::nullopt;
  return history;
}

}  // namespace plat::store
