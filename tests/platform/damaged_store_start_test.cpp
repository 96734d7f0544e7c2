// The whole game started on a store file that is damaged, foreign or full of values the game never
// writes: it must still start and play a match to its end, saving into a usable store, or, on
// another program's file, without one and leaving that file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"
#include "sim/simulator.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using plat::PrefChanges;

using support::read_file;

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string random_bytes(std::size_t n) {
  std::mt19937 gen(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
  return bytes;
}

std::string replaced_all(std::string bytes, const std::string& from, const std::string& to) {
  for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
    bytes.replace(at, from.size(), to);
  }
  return bytes;
}

// SQLite keeps the application id big-endian at offset 68 of the file header.
std::string without_application_id(std::string bytes) {
  for (int i = 0; i < 4; ++i) bytes[68 + i] = '\0';
  return bytes;
}

constexpr int kSavedDeals = 5;
constexpr int kContinued = 12 - kSavedDeals;  // deals left to play when the saved match is continued

// The store of a player who saved some deals of a match and has been to the settings screen.
PrefChanges saved_match() {
  PrefChanges values = {{"FirstPlay", -1}, {"TimesLaunched", 3},    {"NOG", kSavedDeals}, {"TURN", 2},
                        {"NEG_FLAG", 1},   {"NO_OF_TRICKS_FOR_NEG", 1}, {"volumePref", 0.9f}, {"speedPref", 0.99f}};
  for (const char* prefix : {"YOUR_SCORE", "WEST_SCORE", "NORTH_SCORE", "EAST_SCORE"}) {
    for (int i = 0; i < kSavedDeals; ++i) values.emplace_back(prefix + std::to_string(i), 10 * i - 20);
  }
  return values;
}

PrefChanges with(PrefChanges values, const PrefChanges& changes) {
  for (const auto& change : changes) values.push_back(change);
  return values;
}

// Sends everything written to stderr into a file while it lives.
class StderrCapture {
 public:
  explicit StderrCapture(const fs::path& file) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

 private:
  int saved_;
};

std::vector<std::string> lines_with(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

// What becomes of the file: used as it is, moved aside as our damaged store, or left alone as
// another program's file while the game plays without a store.
enum class Fate { used, moved_aside, left_alone };

struct StartCase {
  const char* name;
  // The bytes of the store file, given the bytes of a store written by the game for values.
  std::function<std::string(const std::string&)> damage;
  PrefChanges values;
  Fate fate;
  const char* logged;  // part of a line the game logs about it; null when it has nothing to say
  int deals_played;    // fewer than twelve when the saved match is continued
};

class GameStartsOnStore : public ::testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "spadetricks-start-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

TEST_P(GameStartsOnStore, AndPlaysAWholeMatch) {
  const StartCase& c = GetParam();
  {
    auto store = plat::store::SqlitePrefBackend::open(path_, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->commit(c.values));
  }
  const std::string file = c.damage(read_file(path_));
  write_file(path_, file);

  SimOptions options;
  options.matches = 1;
  options.seed = 11;
  options.prefs_path = path_;
  options.log = true;
  SimSummary summary;
  {
    StderrCapture capture(dir_ / "log.txt");
    summary = run_simulation(options);
  }
  const std::string log = read_file(dir_ / "log.txt");
  SCOPED_TRACE("seed 11, log:\n" + log);
  ASSERT_EQ(summary.error, "");
  EXPECT_EQ(summary.matches, 1);
  EXPECT_EQ(summary.deals, c.deals_played);

  const std::vector<std::string> moves = lines_with(log, ".damaged-");
  if (c.fate == Fate::left_alone) {
    EXPECT_EQ(read_file(path_), file) << "another program's file is never changed";
    EXPECT_TRUE(moves.empty());
    EXPECT_FALSE(lines_with(log, c.logged).empty()) << "no line with \"" << c.logged << "\"";
    return;
  }
  if (c.fate == Fate::moved_aside) {
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(read_file(path_ + ".damaged-1"), file);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NE(moves[0].find(path_ + ".damaged-1"), std::string::npos);
  } else {
    EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
    EXPECT_TRUE(moves.empty());
  }
  if (c.logged) {
    EXPECT_FALSE(lines_with(log, c.logged).empty()) << "no line with \"" << c.logged << "\"";
  }

  // The match was given up at its game-over dialog, into a store that opens cleanly.
  std::vector<std::string> lines;
  plat::Log reopen_log;
  reopen_log.capture_into(&lines);
  auto store = plat::store::SqlitePrefBackend::open(path_, &reopen_log);
  ASSERT_NE(store, nullptr);
  plat::Prefs prefs(store, &reopen_log);
  EXPECT_TRUE(prefs.has("NOG"));
  EXPECT_EQ(prefs.get_int("NOG"), 0);
  EXPECT_EQ(prefs.get_int("TURN"), 0);
  EXPECT_TRUE(lines.empty()) << lines.front();
}

std::string unchanged(const std::string& bytes) { return bytes; }

INSTANTIATE_TEST_SUITE_P(
    Stores, GameStartsOnStore,
    ::testing::Values(
        StartCase{"RandomBytes", [](const std::string&) { return random_bytes(8192); }, saved_match(), Fate::left_alone,
                  "is not an SQLite file, not this game's store", 12},
        StartCase{"TruncatedStore", [](const std::string& real) { return real.substr(0, real.size() / 2); },
                  saved_match(), Fate::moved_aside, "is damaged (it holds", 12},
        StartCase{"AnotherProgramsTables",
                  [](const std::string& real) { return without_application_id(replaced_all(real, "prefs", "notes")); },
                  saved_match(), Fate::left_alone, "another program's database", 12},
        // A fuzzer's find: a header that claims a write-ahead log and pages it does not have, and no id.
        StartCase{"HeaderOfAnEmptyLogStore",
                  [](const std::string&) { return read_file(STORE_FUZZ_SEEDS "/wal_header_bad_freelist"); },
                  saved_match(), Fate::left_alone, "not this game's store", 12},
        StartCase{"WrongColumnTypes",
                  [](const std::string& real) { return replaced_all(real, "int_value INTEGER", "int_value TEXT   "); },
                  saved_match(), Fate::moved_aside, "wrong columns", 12},
        // A value of the other type reads as missing: no saved match.
        StartCase{"ValuesOfTheWrongType", unchanged,
                  with(saved_match(), {{"NOG", 5.0f}, {"TURN", 1.5f}, {"volumePref", 1}}), Fate::used,
                  "stored NOG=5.000000 is a float, not an int; read as missing", 12},
        StartCase{"NegativeDealCount", unchanged, with(saved_match(), {{"NOG", -3}}), Fate::used, "stored NOG=-3", 12},
        StartCase{"DealCountPastAMatch", unchanged, with(saved_match(), {{"NOG", 40}}), Fate::used, "stored NOG=40", 12},
        StartCase{"TurnOutOfRange", unchanged, with(saved_match(), {{"TURN", 9}}), Fate::used, "stored TURN=9", kContinued},
        StartCase{"AllowanceOutOfRange", unchanged, with(saved_match(), {{"NOG", 0}, {"NO_OF_TRICKS_FOR_NEG", 7}}),
                  Fate::used, "stored NO_OF_TRICKS_FOR_NEG=7", 12},
        StartCase{"VolumeOutOfRange", unchanged, with(saved_match(), {{"volumePref", 3.5f}}), Fate::used,
                  "stored volumePref=3.5", kContinued}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
