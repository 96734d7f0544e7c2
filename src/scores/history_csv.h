#pragma once
// The match history as a spreadsheet reads it: a header row, then one row per seat per deal.
#include <string>

#include "platform/core/match_history.h"

namespace history {

// Columns match_id, started_utc, ended_utc, deal, seat, call, taken, score, neg_flag, allowance,
// seat_kind. Times are ISO 8601 in UTC ("2026-12-23T22:05:24Z"), ended_utc empty while the match
// is unfinished; seats are named as the score card names them; rows end in CRLF and a field is
// quoted only when it holds a comma, a quote or a line break (RFC 4180). A long history is written
// one match at a time: the header row, then each match's rows.
std::string csv_header();
std::string csv_rows(const plat::MatchRecord& match);

// Whether writing out would write over the store, or over a file SQLite keeps beside it: the same
// path, a link to it or another name of the same file.
bool is_the_store(const std::string& out, const std::string& store);

// "2026-12-23T22:05:24Z".
std::string iso_utc(std::int64_t seconds);

}  // namespace history
