/*
 * Turns match records into spreadsheet text and tells whether an output path is really the store.
 * Rows carry no state from one match to the next, so a caller can append the rows of match after
 * match below a single header. The path check writes nothing itself; it is meant to be asked
 * before the output is opened.
 */
#include "scores/history_csv.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "match/history.h"

namespace history {

namespace {

// A quote inside the text is doubled before the whole is wrapped: say "hi" becomes "say ""hi""".
std::string field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string iso_utc(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time whose year does not fit the calendar structure gives an empty string.
  if (!gmtime_r(&t, &tm)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string csv_header() {
  return "match_id,started_utc,ended_utc,deal,seat,call,taken,score,neg_flag,allowance,seat_kind\r\n";
}

std::string csv_rows(const plat::MatchRecord& match) {
  std::string out;
  // The same for all rows of the match, so built once. An unfinished match still gets its comma,
  // which keeps the later columns in place.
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
  return out;
}

bool is_the_store(const std::string& out, const std::string& store) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Comparing resolved paths also works when the output does not exist yet.
  if (fs::weakly_canonical(out, ec) == fs::weakly_canonical(store, ec)) return true;
  struct stat target {};
  if (::stat(out.c_str(), &target) != 0) return false;
  // Device and inode together identify a file whatever its name, which catches hard links that
  // path comparison cannot see.
  for (const std::string& name : {store, store + "-journal", store + "-wal", store + "-shm"}) {
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && info.st_dev == target.st_dev && info.st_ino == target.st_ino) return true;
  }
  return false;
}

}  // namespace history
