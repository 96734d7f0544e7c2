#pragma once
// The match history's rows: written with a deal's save, read back one match at a time.
#include <array>
#include <functional>
#include <string>

#include "platform/core/match_history.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat::store {

// Prepared once the store is of this version, in this order.
enum HistoryStatement { kWriteMatch, kWriteSeat, kAddToSummary, kFinishMatch, kHistoryStatements };
using HistoryStatements = std::array<sqlite3_stmt*, kHistoryStatements>;

// SQLITE_OK or the failing code; the statements are made only when all of them can be.
int prepare_history(sqlite3* db, HistoryStatements& statements);
void finalize(HistoryStatements& statements);

// A deal's rows, its match's row when new, its summary's share and, with the last deal, the end.
// False when a statement failed (SQLite holds the reason).
bool write_history(sqlite3* db, const HistoryStatements& statements, const HistoryWrite& write);

// Hands every match to on_match, oldest first, each with its deals and seats; reading stops when
// on_match returns false. SQLITE_OK or the failing code.
int each_match(sqlite3* db, const std::function<bool(const MatchRecord&)>& on_match);

// The summaries the store keeps beside the deals (version 3).
int read_summaries(sqlite3* db, MatchSummaries& summaries);

}  // namespace plat::store
