#pragma once
// A whole history as the export writes it: the header row, then each match's rows.
#include <string>

#include "platform/core/match_history.h"
#include "scores/history_csv.h"

namespace support {

inline std::string csv_of(const plat::MatchHistory& history) {
  std::string out = history::csv_header();
  for (const plat::MatchRecord& match : history) out += history::csv_rows(match);
  return out;
}

}  // namespace support
