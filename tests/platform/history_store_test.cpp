// The match history in the SQLite store: written in the same transaction as the frame's prefs,
// never counted twice, and gained by an older store on its first open.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"
#include "platform/store/store_schema.h"
#include "support/scratch_dir.h"

namespace plat::store {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, PrefValue>;

using support::read_file;

// Seat 0 gets your_score and the other seats get 10, 20 and 30, so a test tells two writes of one
// deal apart by seat 0 alone. The end time and the position are left unset; a test that wants the
// match ended fills in both.
HistoryWrite deal_write(int match, int deal, int your_score) {
  HistoryWrite w;
  w.match_id = match;
  // The start depends on the match alone, so all deals of one match agree on it: match 2 starts at
  // 1798063934.
  w.started_utc = 1798063932 + match;
  w.deal = {deal, deal % 2 == 0, deal % 2 == 0 ? 1 : 0, {}};
  for (int seat = 0; seat < 4; ++seat)
    w.deal.seats[static_cast<std::size_t>(seat)] = {seat + 1, seat + 2, seat == 0 ? your_score : 10 * seat,
                                                    seat == 0 ? "human" : "classic"};
  return w;
}

// Runs sql on its own connection to the file, as another program would.
bool run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_exec runs every statement in sql, one after another, and stops at the first that
  // fails. Without an explicit transaction, the statements before it stay done.
  const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // Closed on failure too: sqlite3_open usually hands back a handle even when it fails, and
  // closing a null one does nothing.
  sqlite3_close(db);
  return ok;
}

// The first column of the first row sql gives, on a connection of its own; -1 without one.
int one_number(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // Stays -1 when the open or the query fails or no row comes back, so a failed read can't pass
  // for a count of 0 or 1.
  int number = -1;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) = values[0] ? std::stoi(values[0]) : -1;
          // Anything but 0 would make sqlite3_exec abort the query.
          return 0;
        },
        &number, nullptr);
  }
  sqlite3_close(db);
  return number;
}

int user_version(const std::string& path) { return one_number(path, "PRAGMA user_version"); }

// The store as the game made it before the history was kept: the prefs table alone, version 1.
constexpr const char* kVersionOneStore =
    "PRAGMA application_id = 1397769300; PRAGMA user_version = 1;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, real_value REAL);"
    "INSERT INTO prefs VALUES ('NOG', 4, NULL), ('TURN', 2, NULL), ('volumePref', NULL, 0.5);";

class HistoryStore : public ::testing::Test {
 protected:
  // Log lines go to lines_, so a test can require that an open said nothing or look for the one
  // line it expects.
  void SetUp() override { log_.capture_into(&lines_); }
  std::shared_ptr<SqlitePrefBackend> open_store() { return SqlitePrefBackend::open(path_, &log_); }

  // Declared before path_, whose initializer uses it.
  support::ScratchDir dir_{"spadetricks-history"};
  std::string path_ = (dir_ / "prefs.db").string();
  Log log_;
  std::vector<std::string> lines_;
};

TEST_F(HistoryStore, AFramesHistoryIsKeptWithItsPrefsAndReadBackAfterReopening) {
  {
    // The inner block lets go of the store and its Prefs before the file is opened again, so what
    // is read below comes from the file and not from memory.
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    Prefs prefs(store, &log_);
    EXPECT_EQ(prefs.next_match_id(), 1);
    prefs.set_int("NOG", 1);
    prefs.add_history(deal_write(1, 1, 30));
    EXPECT_EQ(prefs.next_match_id(), 2) << "a match id pending in the frame is taken";
    prefs.commit_frame();
    // One write carries both the match's last deal and its end, as the end fields travel with a
    // deal.
    HistoryWrite last = deal_write(1, 2, -20);
    last.ended_utc = 1798067532;
    last.position = 3;
    prefs.set_int("NOG", 2);
    prefs.add_history(last);
    prefs.commit_frame();
    EXPECT_FALSE(prefs.has_pending());
  }
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  // The expected history is built by add_to_history from the same two writes, so the store has to
  // agree with the in-memory rule as well as keep the rows.
  MatchHistory expected;
  add_to_history(expected, deal_write(1, 1, 30));
  HistoryWrite last = deal_write(1, 2, -20);
  last.ended_utc = 1798067532;
  last.position = 3;
  add_to_history(expected, last);
  EXPECT_EQ(store->load_history(), expected);
  EXPECT_EQ(store->last_match_id(), 1);
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 2}}));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(HistoryStore, ADealOrAnEndSavedAgainIsKeptAsItWasFirst) {
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  HistoryWrite end = deal_write(2, 12, 40);
  end.ended_utc = 500;
  end.position = 1;
  ASSERT_TRUE(store->commit_with_history({}, {deal_write(2, 1, 30), end}));
  // Every field that could overwrite the first save differs here: score, start, end and position.
  // A store that replaced rows would fail at least one check below.
  HistoryWrite again = deal_write(2, 12, -99);
  again.started_utc = 7;
  again.ended_utc = 900;
  again.position = 4;
  // Saving a deal again is no error: the commit succeeds and the first values stay.
  ASSERT_TRUE(store->commit_with_history({}, {deal_write(2, 1, -99), again}));
  MatchHistory memory;
  for (const HistoryWrite& w : {deal_write(2, 1, 30), end, deal_write(2, 1, -99), again}) add_to_history(memory, w);
  const MatchHistory found = store->load_history();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].started_utc, 1798063934);
  ASSERT_EQ(found[0].deals.size(), 2u);
  EXPECT_EQ(found[0].deals[0].seats[0].score, 30);
  EXPECT_EQ(found[0].deals[1].seats[0].score, 40);
  EXPECT_EQ(found[0].ended_utc, 500);
  EXPECT_EQ(found[0].position, 1);
  EXPECT_EQ(found, memory) << "the memory backend keeps the same rule";
}

TEST_F(HistoryStore, AHistoryWriteThatFailsTakesTheFramesPrefsBackWithIt) {
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  Prefs prefs(store, &log_);
  prefs.set_int("NOG", 1);
  prefs.add_history(deal_write(1, 1, 30));
  prefs.commit_frame();
  // Another program's trigger refuses the next deal's rows, after the frame's prefs were written.
  ASSERT_TRUE(
      run_sql(path_, "CREATE TRIGGER refuse BEFORE INSERT ON history_deals BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  prefs.set_int("NOG", 2);
  prefs.add_history(deal_write(1, 2, 20));
  prefs.commit_frame();
  // A failed commit keeps the frame's changes pending, so a later commit_frame can try them again.
  EXPECT_TRUE(prefs.has_pending());
  // RAISE(ABORT) undoes only the statement that fired it, so NOG is back at 1 only because the
  // whole transaction is rolled back.
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 1}}));
  EXPECT_EQ(store->load_history().at(0).deals.size(), 1u);

  ASSERT_TRUE(run_sql(path_, "DROP TRIGGER refuse"));
  // Nothing is set again before this call: NOG = 2 and deal 2 come from what the failed frame left
  // pending.
  prefs.commit_frame();
  EXPECT_FALSE(prefs.has_pending());
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 2}}));
  EXPECT_EQ(store->load_history().at(0).deals.size(), 2u);
}

TEST_F(HistoryStore, AnOlderStoreGainsTheHistoryOnItsFirstOpenAndKeepsItsPrefs) {
  ASSERT_TRUE(run_sql(path_, kVersionOneStore));
  {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->load_all(), (Values{{"NOG", 4}, {"TURN", 2}, {"volumePref", 0.5f}}));
    EXPECT_EQ(store->load_history(), MatchHistory{});
    // Read on a second connection while the store is still open, so the upgrade must already be
    // committed by the time the open returns.
    EXPECT_EQ(user_version(path_), kSchemaVersion);
    ASSERT_TRUE(store->commit_with_history({{"NOG", 5}}, {deal_write(1, 1, 30)}));
  }
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 5}, {"TURN", 2}, {"volumePref", 0.5f}}));
  EXPECT_EQ(store->load_history().size(), 1u);
  EXPECT_TRUE(lines_.empty()) << lines_.front();
  // Counts the directory's entries: prefs.db alone gives 1, and a file moved aside would make it
  // 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1) << "nothing moved aside";
}

TEST_F(HistoryStore, AStoreOfANewerVersionIsLeftAsItIs) {
  ASSERT_TRUE(run_sql(path_, std::string(kVersionOneStore) + "PRAGMA user_version = 4;"));
  const std::string bytes = read_file(path_);
  EXPECT_EQ(open_store(), nullptr);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("newer version of the game"), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("left it in place"), std::string::npos) << lines_[0];
  EXPECT_EQ(read_file(path_), bytes);
}

TEST_F(HistoryStore, AHistoryTableOfAnotherShapeKeepsTheStoreAndRecordsNoDeals) {
  {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->commit({{"NOG", 4}, {"volumePref", 0.5f}}));
  }
  // Only history_matches is swapped for a table with other columns; the prefs table is untouched,
  // which is why the store can still be used. Row 7 marks the foreign table so that the end of the
  // test can find it again.
  ASSERT_TRUE(run_sql(path_,
                      "DROP TABLE history_matches; CREATE TABLE history_matches (match_id INTEGER PRIMARY KEY, note TEXT);"
                      "INSERT INTO history_matches VALUES (7, 'kept')"));
  const OpenedStore opened = SqlitePrefBackend::open_store(path_, &log_);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_TRUE(opened.status.ok());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("a match history of another shape"), std::string::npos) << lines_[0];
  EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));

  // The saved match and the settings are the game's; its deals are not recorded.
  EXPECT_EQ(opened.store->load_all(), (Values{{"NOG", 4}, {"volumePref", 0.5f}}));
  EXPECT_FALSE(opened.store->keeps_history());
  EXPECT_TRUE(opened.store->load_summaries().empty());
  // The commit succeeds although the deal is dropped: the prefs half must go through without a
  // history to write to.
  ASSERT_TRUE(opened.store->commit_with_history({{"NOG", 5}}, {deal_write(8, 1, 30)}));
  EXPECT_EQ(opened.store->load_all(), (Values{{"NOG", 5}, {"volumePref", 0.5f}}));
  EXPECT_EQ(one_number(path_, "SELECT count(*) FROM history_matches WHERE note = 'kept'"), 1)
      << "the history table is left as it was";
}

TEST_F(HistoryStore, TheExportReadsAStoreWithoutChangingIt) {
  std::string why;
  EXPECT_FALSE(SqlitePrefBackend::read_history_file(path_, &why).has_value());
  EXPECT_NE(why.find("no store at"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(path_)) << "the export makes no store";

  ASSERT_TRUE(run_sql(path_, kVersionOneStore));
  const std::string old_bytes = read_file(path_);
  // A version 1 store has no history tables, and that reads as an empty history, not as a failure.
  auto history = SqlitePrefBackend::read_history_file(path_, &why);
  ASSERT_TRUE(history.has_value()) << why;
  EXPECT_TRUE(history->empty());
  EXPECT_EQ(read_file(path_), old_bytes) << "an older store is read as it is, not upgraded";

  fs::remove(path_);
  // The store is a temporary and is gone at the end of this statement, so the export reads a file
  // no one holds open.
  ASSERT_TRUE(open_store()->commit_with_history({}, {deal_write(3, 1, 30)}));
  history = SqlitePrefBackend::read_history_file(path_, &why);
  ASSERT_TRUE(history.has_value()) << why;
  EXPECT_EQ(history->size(), 1u);

  // 1000 bytes keep SQLite's 100-byte header, so the file still looks like a database but has lost
  // most of its content.
  const std::string damaged = read_file(path_).substr(0, 1000);
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
  // Emptied first, or text left from an earlier failure could satisfy the check that this one
  // gives a reason.
  why.clear();
  EXPECT_FALSE(SqlitePrefBackend::read_history_file(path_, &why).has_value());
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(read_file(path_), damaged) << "a damaged store stays where it is";
  EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
}

}  // namespace
}  // namespace plat::store
