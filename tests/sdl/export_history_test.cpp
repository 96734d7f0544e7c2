// The game program's history export: a CSV written without a window, and its exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/sqlite_prefs.h"
#include "scores/hand_made_history.h"
#include "scores/history_csv.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using support::Outcome;

// No video driver can start: an export that opened a window would fail.
Outcome export_with(const std::string& args) {
  // The variables before the program's name apply to this one run only. The closing 2>&1 folds the
  // error stream into the output, so a test that expects empty output also rules out warnings.
  return support::run_command("SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy " SPADETRICKS_EXE " " + args +
                              " 2>&1");
}

using support::read_file;

// Each test gets a new folder that is removed afterwards. SetUp only names the store and the CSV;
// the store exists once a test calls make_store, and the CSV is left for the program to write.
class ExportHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string and holds
    // the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "spadetricks-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    store_ = (dir_ / "prefs.sqlite").string();
    csv_ = (dir_ / "history.csv").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store holding the hand-made history, saved deal by deal as the game saves it.
  void make_store(const plat::MatchHistory& history) {
    auto store = plat::store::SqlitePrefBackend::open(store_, nullptr);
    ASSERT_NE(store, nullptr);
    for (const plat::MatchRecord& m : history) {
      for (const plat::DealRecord& d : m.deals) {
        plat::HistoryWrite w{m.id, m.started_utc, d, std::nullopt, std::nullopt};
        // Comparing addresses finds the last deal, which works because d is a reference into
        // m.deals. In a match of 12 deals, the first 11 writes leave the end time and position
        // unset.
        if (&d == &m.deals.back()) w.ended_utc = m.ended_utc, w.position = m.position;
        ASSERT_TRUE(store->commit_with_history({{"NOG", d.deal}}, {w}));
      }
    }
  }

  fs::path dir_;
  std::string store_, csv_;
};

TEST_F(ExportHistory, WritesTheStoresHistoryAndExitsWithoutAWindow) {
  const plat::MatchHistory history = hand_made::four_matches();
  make_store(history);
  const Outcome r = export_with("--export-history " + csv_ + " --prefs " + store_);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "");
  // The expected text comes from the history in memory, so this checks the trip through the store
  // as well as the CSV's form.
  EXPECT_EQ(read_file(csv_), history::to_csv(history));
}

TEST_F(ExportHistory, AStoreOrFileThatCannotBeUsedExitsWithOneAndSaysWhy) {
  make_store({hand_made::won_option_off()});
  const std::string damaged = (dir_ / "damaged.sqlite").string();
  // The temporary stream closes at the end of this statement, so the cut-off copy is on disk
  // before the program runs.
  std::ofstream(damaged, std::ios::binary) << read_file(store_).substr(0, 1000);
  const struct {
    std::string args;
    // For the damaged store this points into the string above, which must outlive the table and
    // stay unchanged.
    const char* why;
  } cases[] = {
      {"--export-history " + csv_ + " --prefs " + (dir_ / "none.sqlite").string(), "no store at"},
      {"--export-history " + csv_ + " --prefs " + damaged, damaged.c_str()},
      {"--export-history " + (dir_ / "no-folder" / "h.csv").string() + " --prefs " + store_, "cannot write"},
  };
  for (const auto& c : cases) {
    const Outcome r = export_with(c.args);
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
  }
  EXPECT_FALSE(fs::exists(dir_ / "none.sqlite")) << "the export makes no store";
  EXPECT_FALSE(fs::exists(damaged + ".damaged-1")) << "nor moves one aside";
}

TEST_F(ExportHistory, AUsageErrorExitsWithTwo) {
  // In turn: no value for the option, an empty one, and a usable path followed by an unknown
  // option.
  for (const std::string& args :
       {std::string("--export-history"), std::string("--export-history \"\" --prefs ") + store_,
        "--export-history " + csv_ + " --no-such-option"}) {
    const Outcome r = export_with(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    // This matters most for the third case, where the path could be written: the bad option must
    // stop the run before the export.
    EXPECT_FALSE(fs::exists(csv_));
  }
}

}  // namespace
