#include "platform/store/store_schema.h"

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/store/store_file.h"
#include "platform/store/store_sql.h"

namespace plat::store {

namespace {

// Exactly one of the two value columns is set; which one is the value's type, so an int
// and a float can never be mistaken for each other.
constexpr std::string_view kPrefsColumns = "(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, real_value REAL)";

struct Table {
  const char* name;
  const char* columns;
  int since;  // the store version that made it
};

// The history: a match row from its first saved deal, one row per seat per deal and a summary per
// match. Times are seconds since the epoch, UTC; ended_utc and position stay NULL while the match
// is unfinished. Seats are 0 You, 1 West, 2 North, 3 East. The deals are kept in key order, the
// order they are read in.
constexpr Table kHistoryTables[] = {
    {"history_matches",
     "(match_id INTEGER PRIMARY KEY NOT NULL, started_utc INTEGER NOT NULL, ended_utc INTEGER, position INTEGER)", 2},
    {"history_deals",
     "(match_id INTEGER NOT NULL, deal INTEGER NOT NULL, seat INTEGER NOT NULL, seat_kind TEXT NOT NULL, "
     "call INTEGER NOT NULL, taken INTEGER NOT NULL, score INTEGER NOT NULL, neg_flag INTEGER NOT NULL, "
     "allowance INTEGER NOT NULL, PRIMARY KEY (match_id, deal, seat)) WITHOUT ROWID",
     2},
    // The human's figures over the match's deals, as the statistics count them.
    {"history_summaries",
     "(match_id INTEGER PRIMARY KEY NOT NULL, deals INTEGER NOT NULL, deals_option_on INTEGER NOT NULL, "
     "score INTEGER NOT NULL, exact INTEGER NOT NULL, over_tricks INTEGER NOT NULL)",
     3},
};

// A store of version 2 gains its summaries from the deals it holds: the human's row of each.
constexpr const char* kFillSummaries =
    "INSERT INTO history_summaries (match_id, deals, deals_option_on, score, exact, over_tricks) "
    "SELECT match_id, count(*), sum(neg_flag != 0), sum(score), sum(taken = call), sum(max(0, taken - call)) "
    "FROM history_deals WHERE seat = 0 GROUP BY match_id";

// How SQLite keeps a statement in the schema. Matching columns are not enough: a constraint or
// collation added by another program would make every save fail or read back under another key.
std::string stored(const char* name, std::string_view columns) {
  return std::string("CREATE TABLE ") + name + " " + std::string(columns);
}

struct Column {
  const char* name;
  const char* type;
  int pk;
};
constexpr Column kPrefsColumnList[] = {{"key", "TEXT", 1}, {"int_value", "INTEGER", 0}, {"real_value", "REAL", 0}};

bool known_object(const std::string& type, const std::string& name) {
  if (type == "index") return name == "sqlite_autoindex_prefs_1";
  if (type != "table") return false;
  if (name == "prefs") return true;
  for (const Table& t : kHistoryTables)
    if (name == t.name) return true;
  return false;
}

SchemaLook unreadable(int rc, sqlite3* db) {
  return {SchemaLook::unreadable, 0, rc, "cannot be read as a store (" + error_text(db) + ")"};
}

SchemaLook damaged(std::string why) { return {SchemaLook::damaged, 0, 0, std::move(why)}; }

// Empty when the prefs table is exactly ours, else what is wrong with it.
std::string prefs_problem(sqlite3* db, const std::string& sql, int* rc) {
  std::size_t matching = 0, seen = 0;
  *rc = each_row(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    const std::string name = column_text(s, 1);
    const std::string type = column_text(s, 2);
    const int pk = sqlite3_column_int(s, 5);
    if (seen < std::size(kPrefsColumnList)) {
      const Column& want = kPrefsColumnList[seen];
      if (name == want.name && sqlite3_stricmp(type.c_str(), want.type) == 0 && pk == want.pk) ++matching;
    }
    ++seen;
  });
  if (*rc != SQLITE_OK) return {};
  if (seen != std::size(kPrefsColumnList) || matching != seen) return "has a prefs table with the wrong columns";
  if (sql != stored("prefs", kPrefsColumns)) return "has a prefs table with constraints of its own";
  return {};
}

// Whether the history tables a store of version keeps are there, each exactly as ours makes it.
bool history_whole(std::map<std::string, std::string>& tables, int version) {
  for (const Table& t : kHistoryTables) {
    const auto it = tables.find(t.name);
    if (version < t.since) {
      if (it != tables.end()) return false;
      continue;
    }
    if (it == tables.end() || it->second != stored(t.name, t.columns)) return false;
  }
  return true;
}

}  // namespace

const char* const kWriteRowSql = "INSERT OR REPLACE INTO prefs (key, int_value, real_value) VALUES (?1, ?2, ?3)";
// A deal or match already there is kept as it is: a deal saved again is never counted twice.
const char* const kWriteMatchSql = "INSERT OR IGNORE INTO history_matches (match_id, started_utc) VALUES (?1, ?2)";
const char* const kWriteSeatSql =
    "INSERT OR IGNORE INTO history_deals (match_id, deal, seat, seat_kind, call, taken, score, neg_flag, allowance) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
const char* const kAddToSummarySql =
    "INSERT INTO history_summaries (match_id, deals, deals_option_on, score, exact, over_tricks) "
    "VALUES (?1, 1, ?2, ?3, ?4, ?5) ON CONFLICT (match_id) DO UPDATE SET deals = deals + 1, "
    "deals_option_on = deals_option_on + excluded.deals_option_on, score = score + excluded.score, "
    "exact = exact + excluded.exact, over_tricks = over_tricks + excluded.over_tricks";
const char* const kFinishMatchSql =
    "UPDATE history_matches SET ended_utc = ?2, position = ?3 WHERE match_id = ?1 AND ended_utc IS NULL";

SchemaLook look_at_schema(sqlite3* db) {
  std::int64_t app_id = 0, version = 0;
  int rc = each_row(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { app_id = sqlite3_column_int64(s, 0); });
  if (rc == SQLITE_OK) rc = each_row(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); });
  if (rc != SQLITE_OK) return unreadable(rc, db);

  std::map<std::string, std::string> tables;
  bool only_ours = true;
  rc = each_row(db, "SELECT type, name, sql FROM sqlite_master", [&](sqlite3_stmt* s) {
    const std::string type = column_text(s, 0);
    const std::string name = column_text(s, 1);
    if (type == "table") tables[name] = column_text(s, 2);
    only_ours = only_ours && known_object(type, name);
  });
  if (rc != SQLITE_OK) return unreadable(rc, db);

  if (static_cast<std::uint32_t>(app_id) != kApplicationId) {
    if (app_id == 0 && tables.empty() && only_ours) return {SchemaLook::blank, 0, 0, {}};
    return damaged("is another program's database");
  }
  const int v = static_cast<int>(version);
  if (v < 1 || v > kSchemaVersion || !only_ours || !tables.contains("prefs")) {
    std::string names;
    for (const auto& [name, sql] : tables) names += (names.empty() ? "" : ", ") + name;
    return damaged("has our id but an unexpected layout (tables: " + names + ")");
  }
  const std::string problem = prefs_problem(db, tables["prefs"], &rc);
  if (rc != SQLITE_OK) return unreadable(rc, db);
  if (!problem.empty()) return damaged(problem);
  if (!history_whole(tables, v)) return {SchemaLook::history_off, v, 0, "has a match history of another shape"};
  return {v < kSchemaVersion ? SchemaLook::older : SchemaLook::current, v, 0, {}};
}

std::string integrity_problem(sqlite3* db, int* rc, const char* table) {
  std::string first;
  const std::string sql = table ? std::string("PRAGMA integrity_check(") + table + ")" : std::string("PRAGMA integrity_check");
  *rc = each_row(db, sql.c_str(), [&](sqlite3_stmt* s) {
    if (first.empty()) first = column_text(s, 0);
  });
  if (first == "ok") return {};
  // A problem with the file's first pages comes under a heading line: the problem is the next line.
  if (first.rfind("*** ", 0) == 0 && first.find('\n') != std::string::npos) first = first.substr(first.find('\n') + 1);
  return first.substr(0, first.find('\n'));
}

std::vector<std::string> upgrade_steps(int version) {
  std::vector<std::string> steps;
  // IF NOT EXISTS: a second copy of the game starting at the same moment finds the tables made.
  if (version < 1) steps.push_back("CREATE TABLE IF NOT EXISTS prefs " + std::string(kPrefsColumns));
  for (const Table& t : kHistoryTables) {
    if (version < t.since) steps.push_back(std::string("CREATE TABLE IF NOT EXISTS ") + t.name + " " + t.columns);
  }
  if (version == 2) steps.emplace_back(kFillSummaries);
  steps.push_back("PRAGMA application_id = " + std::to_string(kApplicationId));
  steps.push_back("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  return steps;
}

}  // namespace plat::store
