#pragma once
// The store's tables, how a store of ours is told by them, and the steps that bring an older
// store up to this version.
#include <string>
#include <vector>

struct sqlite3;

namespace plat::store {

// 1: the prefs table alone. 2: the match history's tables beside it. 3: a summary row per match
// beside its deals. An older store gains what it lacks on its first open.
constexpr int kSchemaVersion = 3;

struct SchemaLook {
  enum Kind {
    current,      // ours, of this version
    older,        // ours, of an older version: to be brought up to this one
    history_off,  // ours, its prefs whole, but its history of another shape: left as it is, unused
    blank,        // no tables and no application id: ours to set up
    damaged,      // not a layout of ours
    unreadable,   // SQLite failed to read it (rc)
  } kind = damaged;
  int version = 0;
  int rc = 0;
  std::string why;  // damaged or unreadable: finishes "<path> ..."
};

// Reads the schema rows of an open store.
SchemaLook look_at_schema(sqlite3* db);

// SQLite's first complaint about the file after reading all of it (or only the table and its
// index when given one), or empty when it finds none.
std::string integrity_problem(sqlite3* db, int* rc, const char* table = nullptr);

// The statements that bring a store of version (0 for one not yet set up) to this version, to be
// run in one transaction: its prefs stay as they are, the history's summaries are made from its deals.
std::vector<std::string> upgrade_steps(int version);

// The statements that write, prepared once the store is of this version.
extern const char* const kWriteRowSql;
extern const char* const kWriteMatchSql;
extern const char* const kWriteSeatSql;
extern const char* const kAddToSummarySql;
extern const char* const kFinishMatchSql;

}  // namespace plat::store
