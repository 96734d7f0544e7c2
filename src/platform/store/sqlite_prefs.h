#pragma once
// The preference store on disk: one SQLite file, one table, one transaction per frame.
#include <map>
#include <memory>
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

  // Rows that do not read as an int or a float are left out.
  std::map<std::string, plat::PrefValue> load_all() override;
  bool commit(const plat::PrefChanges& changes) override;
  std::string failure_reason() const override { return failure_; }

 private:
  SqlitePrefBackend(sqlite3* db, sqlite3_stmt* write, const plat::Log* log);
  bool fail();

  sqlite3* db_;
  sqlite3_stmt* write_;
  const plat::Log* log_;
  std::string failure_;
};

}  // namespace plat::store
