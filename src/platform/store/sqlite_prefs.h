#pragma once
// The preference store on disk: one SQLite file, the prefs table and the match history beside it,
// one transaction per frame.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/prefs.h"

// Kept opaque so that nothing outside this folder sees SQLite.
struct sqlite3;
struct sqlite3_stmt;

namespace plat {
class Log;
}

namespace plat::store {

class SqlitePrefBackend : public plat::PrefBackend {
 public:
  // Opens the store at path, creating it when missing; a hot journal left by a crash is rolled
  // back. A file there that is not a readable store of ours is moved, byte for byte as it was, to
  // "<path>.damaged-N" (the first free N; its journal or log beside it goes along) and a fresh
  // store takes its place; the log gets one line about it, with the reason. Null only when no
  // store can be had at path.
  static std::shared_ptr<SqlitePrefBackend> open(const std::string& path, const plat::Log* log);

  SqlitePrefBackend(const SqlitePrefBackend&) = delete;
  SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;
  ~SqlitePrefBackend() override;

  // The match history of the store at path, read without changing the file; none, with the
  // reason in *why, when there is no readable store of ours there. An older store has no match.
  static std::optional<plat::MatchHistory> read_history_file(const std::string& path, std::string* why);

  // Rows that do not read as an int or a float are left out.
  std::map<std::string, plat::PrefValue> load_all() override;
  bool commit(const plat::PrefChanges& changes) override;
  bool commit_with_history(const plat::PrefChanges& changes, const plat::HistoryWrites& history) override;
  plat::MatchHistory load_history() override;
  int last_match_id() override;
  std::string failure_reason() const override { return failure_; }

  // Prepared once at open, in this order.
  enum Statement { kWriteRow, kWriteMatch, kWriteSeat, kFinishMatch, kStatements };
  using Statements = std::array<sqlite3_stmt*, kStatements>;

 private:
  SqlitePrefBackend(sqlite3* db, Statements statements, const plat::Log* log);
  bool fail();
  bool write_history(const plat::HistoryWrite& write);

  sqlite3* db_;
  Statements statements_;
  sqlite3_stmt* write_;
  const plat::Log* log_;
  std::string failure_;
};

}  // namespace plat::store
