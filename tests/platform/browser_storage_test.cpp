// The page's store over the browser's storage: what its errors tell the player, and what a failed
// read or an unreadable file at the page's own path does to the player's store.
#include "platform/store/browser_storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "shell/store_notice.h"
#include "support/scratch_dir.h"

namespace {

using plat::StoreTrouble;
using plat::store::BrowserError;
using support::read_file;

// One error name and the three exact lines it must lead to. A full disk and missing storage have
// wordings of their own; other names are quoted in brackets, and an empty name drops the brackets
// too, so no line ends in "()".
struct ErrorCase {
  const char* name;  // the DOMException's
  const char* menu_after_read;
  const char* menu_after_write;
  const char* table_after_write;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
// where it would otherwise dump the struct's raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class BrowserErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BrowserErrors, ReachThePlayerInTheStoresOwnLines) {
  const ErrorCase& c = GetParam();
  // The message text appears in none of the expected lines, so the exact comparisons also prove
  // that it never reaches the player.
  const BrowserError error{c.name, "what the browser said"};
  // Reading and writing sort the same error differently: SecurityError reads as "no folder to keep
  // them in" but writes as "the browser's storage failed (SecurityError)". Only QuotaExceededError
  // gives the same menu line both ways.
  EXPECT_EQ(store_notice::menu_line(plat::store::read_trouble(error)), c.menu_after_read);
  EXPECT_EQ(store_notice::menu_line(plat::store::write_trouble(error)), c.menu_after_write);
  EXPECT_EQ(store_notice::deal_line(plat::store::write_trouble(error)), c.table_after_write);
}

// GoogleTest needs a non-empty, unique name for each case, so the error with the empty name runs
// as "Unnamed".
INSTANTIATE_TEST_SUITE_P(
    Names, BrowserErrors,
    ::testing::Values(
        ErrorCase{"QuotaExceededError", "Your matches cannot be saved: the disk is full.",
                  "Your matches cannot be saved: the disk is full.",
                  "This deal is not saved yet: the disk is full. Trying again."},
        ErrorCase{"NoStorage", "Your matches cannot be saved: there is no folder to keep them in.",
                  "Your matches cannot be saved: the browser's storage failed (NoStorage).",
                  "This deal is not saved yet: the browser's storage failed (NoStorage). Trying again."},
        ErrorCase{"SecurityError", "Your matches cannot be saved: there is no folder to keep them in.",
                  "Your matches cannot be saved: the browser's storage failed (SecurityError).",
                  "This deal is not saved yet: the browser's storage failed (SecurityError). Trying again."},
        ErrorCase{"InvalidStateError",
                  "Your matches cannot be saved: the browser's storage could not be read (InvalidStateError).",
                  "Your matches cannot be saved: the browser's storage failed (InvalidStateError).",
                  "This deal is not saved yet: the browser's storage failed (InvalidStateError). Trying again."},
        ErrorCase{"", "Your matches cannot be saved: the browser's storage could not be read.",
                  "Your matches cannot be saved: the browser's storage failed.",
                  "This deal is not saved yet: the browser's storage failed. Trying again."}),
    [](const auto& info) { return std::string(*info.param.name ? info.param.name : "Unnamed"); });

// Creates the database file if there is none and runs every statement in sql. A failed ASSERT only
// leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
void run_sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// What lies at the page's path before the store is opened; missing writes no file at all.
enum class Before { missing, ours, text, newer };

struct OpenCase {
  const char* name;
  Before before;
  // Empty when the page could read the browser's storage without an error.
  std::optional<BrowserError> read_failure;
  StoreTrouble trouble;
  bool store_in_use;
  // False means the bytes are not compared, not that they must have changed.
  bool left_as_it_was;  // byte for byte
  // Checked both ways: when false, moved_to must be empty.
  bool moved_aside;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class PageStoreOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PageStoreOpen, LeavesThePlayersStoreAloneUnlessItIsOursAndDamaged) {
  const OpenCase& c = GetParam();
  support::ScratchDir dir("spadetricks-page-store");
  const std::string path = (dir / "spadetricks.db").string();
  // A store of ours from an earlier visit, or what else may lie at the page's path.
  if (c.before == Before::ours) {
    ASSERT_NO_FATAL_FAILURE(run_sql(path, "PRAGMA application_id = 1397769300; PRAGMA user_version = 1;"
                                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                                          "real_value REAL); INSERT INTO prefs VALUES ('NOG', 4, NULL)"));
  }
  if (c.before == Before::newer) {
    // The same application_id and table as our own store, so it is user_version 99 in place of 1
    // that marks it as newer.
    ASSERT_NO_FATAL_FAILURE(run_sql(path, "PRAGMA application_id = 1397769300; PRAGMA user_version = 99;"
                                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                                          "real_value REAL)"));
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // bytes are read below.
  if (c.before == Before::text) std::ofstream(path) << "not a database at all\n";
  // Has to be read before the open, which may set up a store at this path or move the file away.
  const std::string bytes = read_file(path);

  plat::Log quiet;
  const plat::store::OpenedStore opened = plat::store::open_page_store(path, c.read_failure, &quiet);
  EXPECT_EQ(opened.status.trouble, c.trouble);
  EXPECT_EQ(opened.store != nullptr, c.store_in_use);
  EXPECT_EQ(!opened.moved_to.empty(), c.moved_aside);
  if (c.left_as_it_was) {
    EXPECT_EQ(read_file(path), bytes);
  }
  if (c.moved_aside) {
    // The player's old file must survive under its new name with its contents unchanged.
    EXPECT_EQ(read_file(opened.moved_to), bytes);
  }
}

const BrowserError kBlocked{"SecurityError", "storage is blocked"};
const BrowserError kUnknown{"UnknownError", "the backing store failed"};

// In each case with a trouble no store is handed out and the path keeps its bytes. The damaged
// file reports none, since a fresh store takes its place once it is moved aside.
INSTANTIATE_TEST_SUITE_P(
    Situations, PageStoreOpen,
    ::testing::Values(
        OpenCase{"Missing", Before::missing, std::nullopt, StoreTrouble::none, true, false, false},
        OpenCase{"Ours", Before::ours, std::nullopt, StoreTrouble::none, true, false, false},
        // What the page read of the player's store may be partial: a store set up on it would be
        // written over the player's at the first write.
        OpenCase{"OursButTheReadFailed", Before::ours, kUnknown, StoreTrouble::io_error, false, true, false},
        OpenCase{"StorageBlocked", Before::missing, kBlocked, StoreTrouble::no_folder, false, true, false},
        // No one but the game writes at the page's path: a file there that is no store is ours damaged.
        OpenCase{"UnreadableAtThePagesPath", Before::text, std::nullopt, StoreTrouble::none, true, false, true},
        OpenCase{"Newer", Before::newer, std::nullopt, StoreTrouble::newer, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
