#pragma once
// Small helpers over SQLite's C interface, for this folder alone.
#include <sqlite3.h>

#include <string>

#include "platform/core/store_status.h"

namespace plat::store {

inline std::string column_text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

inline std::string error_text(sqlite3* db) { return sqlite3_errmsg(db); }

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

// SQLITE_OK or the failing code, with SQLite's message for it in *message.
inline int run(sqlite3* db, const std::string& sql, std::string* message) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && message) *message = error_text(db);
  return rc;
}

inline bool exec(sqlite3* db, const char* sql) { return run(db, sql, nullptr) == SQLITE_OK; }

// What an SQLite failure means for the player's saves. errno_value is the system's error behind it.
StoreTrouble trouble_of(int rc, int errno_value);

}  // namespace plat::store
