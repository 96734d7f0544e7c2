// The game program's history export: a CSV written without a window, and its exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/sqlite_prefs.h"
#include "scores/hand_made_history.h"
#include "scores/history_csv.h"
#include "support/csv_of.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"
#include "support/store_places.h"

namespace {

namespace fs = std::filesystem;

using support::Outcome;

// No video driver can start: an export that opened a window would fail.
Outcome export_with(const std::string& args) {
  // The arguments go through the shell unquoted, so a test can pass an empty one by writing two
  // quotation marks. Both output streams are caught together; an empty output means that neither
  // said anything.
  return support::run_command("SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy " SPADETRICKS_EXE " " + args +
                              " 2>&1");
}

using support::read_file;

class ExportHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X's, so it needs a string of its own to
    // change.
    std::string pattern = (fs::temp_directory_path() / "spadetricks-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    store_ = (dir_ / "prefs.sqlite").string();
    csv_ = (dir_ / "history.csv").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store holding the hand-made history, saved deal by deal as the game saves it.
  void make_store(const plat::MatchHistory& history) {
    // An ASSERT in this helper ends only the helper; the calling test is marked as failed but runs
    // on.
    auto store = plat::store::SqlitePrefBackend::open(store_, nullptr);
    ASSERT_NE(store, nullptr);
    for (const plat::MatchRecord& m : history) {
      for (const plat::DealRecord& d : m.deals) {
        plat::HistoryWrite w{m.id, m.started_utc, d, std::nullopt, std::nullopt};
        // Only the last deal carries the match's end and place, and for an unfinished match both
        // are copied as absent. The addresses can be compared because d refers into m.deals; a
        // copy would never match. A match without deals would not be written at all.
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
  EXPECT_EQ(read_file(csv_), support::csv_of(history));
}

TEST_F(ExportHistory, AStoreOrFileThatCannotBeUsedExitsWithOneAndSaysWhy) {
  make_store({hand_made::won_option_off()});
  const std::string damaged = (dir_ / "damaged.sqlite").string();
  // The first 1000 bytes still hold SQLite's 100-byte file header, so this is a store cut short,
  // not a file of some other kind.
  std::ofstream(damaged, std::ios::binary) << read_file(store_).substr(0, 1000);
  const struct {
    std::string args;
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
  // An option without its value, an empty file name and an unknown option. No store is made in
  // this test, so a status of 2 rather than 1 shows that the arguments are judged before the store
  // is looked for.
  for (const std::string& args :
       {std::string("--export-history"), std::string("--export-history \"\" --prefs ") + store_,
        "--export-history " + csv_ + " --no-such-option"}) {
    const Outcome r = export_with(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_FALSE(fs::exists(csv_));
  }
}

TEST_F(ExportHistory, AnOutputThatIsTheStoreItselfIsRefusedWithTwoAndTheStoreKept) {
  make_store(hand_made::four_matches());
  const std::string bytes = read_file(store_);
  fs::create_symlink(store_, dir_ / "link.csv");
  fs::create_hard_link(store_, dir_ / "hard.csv");
  // The four names lead to one file. Comparing the paths as text would catch only the first; the
  // links and the extra "." need the files themselves compared.
  for (const std::string& out : {store_, (dir_ / "link.csv").string(), (dir_ / "hard.csv").string(),
                                 (dir_ / "." / "prefs.sqlite").string()}) {
    const Outcome r = export_with("--export-history " + out + " --prefs " + store_);
    EXPECT_EQ(r.status, 2) << out << "\n" << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("is the store itself"), std::string::npos) << r.output;
    // Compared after each attempt, so a change to the store is reported with the name that caused
    // it.
    EXPECT_EQ(read_file(store_), bytes) << out;
  }
}

TEST_F(ExportHistory, AFailedExportLeavesNoPartOfAFileAndAnEarlierOneAsItWas) {
  support::SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  // More rows than the disk has room for.
  plat::MatchHistory many;
  for (int m = 0; m < 200; ++m) {
    // The four matches are used over and over, so each copy gets an id of its own; otherwise the
    // store would be given the same match again.
    plat::MatchRecord match = hand_made::four_matches()[static_cast<std::size_t>(m % 4)];
    match.id = m + 1;
    many.push_back(match);
  }
  make_store(many);
  // Makes sure of the premise: the export really is larger than the disk. The store itself lies in
  // dir_, outside the small disk, and does not use up its room.
  ASSERT_GT(support::csv_of(many).size(), 64u * 1024);
  const fs::path csv = disk.path() / "history.csv";
  const Outcome fresh = export_with("--export-history " + csv.string() + " --prefs " + store_);
  EXPECT_EQ(fresh.status, 1) << fresh.output;
  EXPECT_TRUE(fs::is_empty(disk.path())) << "a part of the export was left";

  std::ofstream(csv) << "last week's export\n";
  const Outcome again = export_with("--export-history " + csv.string() + " --prefs " + store_);
  EXPECT_EQ(again.status, 1) << again.output;
  EXPECT_EQ(read_file(csv), "last week's export\n");
  // Exactly one entry may remain, the earlier export; a half-written file under another name would
  // make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), fs::directory_iterator()), 1);
}

TEST_F(ExportHistory, AStoreLeftWithAnotherWritersJournalIsExportedAsLastCommitted) {
  const plat::MatchHistory history = hand_made::four_matches();
  make_store(history);
  ASSERT_TRUE(support::leave_hot_journal(store_));
  // SQLite normally rolls such a journal back on opening, which changes the store and removes the
  // journal. Both are read beforehand to show that the export gets the committed history while
  // leaving the two files byte for byte as they were.
  const std::string bytes = read_file(store_), journal = read_file(store_ + "-journal");
  const Outcome r = export_with("--export-history " + csv_ + " --prefs " + store_);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(read_file(csv_), support::csv_of(history));
  EXPECT_EQ(read_file(store_), bytes) << "the store is read as it is";
  EXPECT_EQ(read_file(store_ + "-journal"), journal);
}

}  // namespace
