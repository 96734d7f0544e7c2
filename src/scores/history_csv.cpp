/*
 * Flattens the match history into CSV text in memory, then writes it to a file in one go. to_csv
 * repeats the match's columns on each seat's row, and write_csv reports failure through its result
 * and *why.
 */
#include "scores/history_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "match/history.h"

namespace history {

namespace {

std::string field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string iso_utc(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time that gmtime_r cannot convert gives an empty field.
  if (!gmtime_r(&t, &tm)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string to_csv(const plat::MatchHistory& history) {
  std::string out = "match_id,started_utc,ended_utc,deal,seat,call,taken,score,neg_flag,allowance,seat_kind\r\n";
  for (const plat::MatchRecord& match : history) {
    // Built once per match; a match without deals adds no rows.
    const std::string head = std::to_string(match.id) + "," + iso_utc(match.started_utc) + "," +
                             (match.ended_utc ? iso_utc(*match.ended_utc) : std::string()) + ",";
    for (const plat::DealRecord& deal : match.deals) {
      for (std::size_t seat = 0; seat < deal.seats.size(); ++seat) {
        const plat::SeatRecord& r = deal.seats[seat];
        out += head + std::to_string(deal.deal) + "," + field(kSeatNames[seat]) + "," + std::to_string(r.call) + "," +
               std::to_string(r.taken) + "," + std::to_string(r.score) + "," + (deal.neg_flag ? "1" : "0") + "," +
               std::to_string(deal.allowance) + "," + field(r.kind) + "\r\n";
      }
    }
  }
  return out;
}

bool write_csv(const plat::MatchHistory& history, const std::string& path, std::string* why) {
  // Binary mode keeps the CRLF line ends unchanged; trunc replaces an existing file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    *why = "cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  out << to_csv(history);
  // Closing flushes the buffer, so a late write error shows in the check below. why must not be
  // null.
  out.close();
  if (!out) {
    *why = "cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace history
