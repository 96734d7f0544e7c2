// The SQLite store where a save cannot simply be made: read-only files and folders, another
// program's lock, a disk that fills during a match, damage found while the game runs, an older
// store on a full disk. Nothing of the player's is ever lost or moved for any of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "human/autoplayer.h"
#include "match/deal_save_notice.h"
#include "match/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/play_deals.h"
#include "support/scratch_dir.h"
#include "support/store_places.h"

namespace plat::store {
namespace {

namespace fs = std::filesystem;
using support::read_file;
using Values = std::map<std::string, PrefValue>;

// One float stands among the ints, so a comparison with load_all covers both kinds of value. Later
// tests change a single key, TURN to 2 for instance, and expect the other four back unchanged.
const PrefChanges kSaved = {{"FirstPlay", -1}, {"NOG", 3}, {"TURN", 1}, {"YOUR_SCORE0", 20}, {"volumePref", 0.5f}};

// The backend is given PrefChanges but hands back a map, so the expected values take the map's
// form before the two are compared.
Values as_values(const PrefChanges& changes) { return Values(changes.begin(), changes.end()); }

// Writes that share a match number share the match id and start time too, so deal_write(1, 1) and
// deal_write(1, 2) are two deals of one match, not two matches. Only seat 0 is the human.
HistoryWrite deal_write(int match, int deal) {
  HistoryWrite w;
  w.match_id = match;
  w.started_utc = 1'800'000'000 + match;
  w.deal = {deal, false, 0, {}};
  for (std::size_t seat = 0; seat < 4; ++seat) w.deal.seats[seat] = {2, 3, 21, seat == 0 ? "human" : "classic"};
  return w;
}

// Returns void because gtest's ASSERT macros can only leave a void function. The backend pointer
// is local, so this function's hold on the store ends before a test locks, damages or
// write-protects the file.
void make_store(const std::string& path) {
  auto store = SqlitePrefBackend::open(path, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->commit_with_history(kSaved, {deal_write(1, 1)}));
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The execute bits let the files inside still be reached by name. Only the write bit is gone, and
// without it no journal can be created next to the store.
const fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// make runs after the store has been written and before the folder is recorded, so whatever it
// leaves there counts as the state to preserve. name becomes part of the test's name, so it may
// hold only letters and digits.
struct ReadOnlyCase {
  const char* name;
  std::function<void(const fs::path& store)> make;
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

// The saved match and the settings are read; nothing is written, and the file stays as it was.
TEST_P(ReadOnlyStore, IsReadAndNeverWritten) {
  support::ScratchDir dir("spadetricks-read-only");
  // The store gets a folder of its own, so a case can write-protect that folder without touching
  // the scratch directory around it, and the listings below hold the store and its side files
  // alone.
  const fs::path store = dir / "folder" / "prefs.db";
  fs::create_directory(store.parent_path());
  make_store(store.string());
  GetParam().make(store);
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(store.parent_path())) before[e.path().filename()] = read_file(e.path());
  support::give_to_player(dir.path());

  // The checks return a number instead of asserting, and that number is what the test judges. 0
  // means that all of them passed, and any other names the first that did not; 7 is a save refused
  // for some trouble other than read_only.
  const int outcome = support::as_player([&] {
    const OpenedStore opened = SqlitePrefBackend::open_store(store.string(), nullptr);
    if (!opened.store) return 2;
    // The whole status is compared, so a store that is merely read-only must leave the second
    // member empty as well.
    if (opened.status != StoreStatus{StoreTrouble::read_only, {}}) return 3;
    if (opened.store->load_all() != as_values(kSaved)) return 4;
    if (opened.store->load_history().size() != 1) return 5;
    if (opened.store->commit({{"NOG", 4}})) return 6;
    return opened.store->failure_kind() == StoreTrouble::read_only ? 0 : 7;
  });
  EXPECT_EQ(outcome, 0) << "2 no store, 3 not told read-only, 4 values not read, 5 history not read, 6 written";
  // Nothing can be removed from a folder without its write bit, so the folder gets it back here,
  // before the scratch directory is cleaned up.
  fs::permissions(store.parent_path(), fs::perms::owner_all);
  std::map<std::string, std::string> after;
  for (const auto& e : fs::directory_iterator(store.parent_path())) after[e.path().filename()] = read_file(e.path());
  // Names and bytes are compared together, so a journal or copy left beside the store fails the
  // test just as a changed store would.
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadOnlyStore,
    ::testing::Values(ReadOnlyCase{"ReadOnlyFile", [](const fs::path& s) { fs::permissions(s, kReadOnly); }},
                      // A journal no one can roll back in place: the last committed values are read
                      // from a recovered copy of the game's own.
                      ReadOnlyCase{"ReadOnlyFileWithAHotJournal",
                                   [](const fs::path& s) {
                                     ASSERT_TRUE(support::leave_hot_journal(s.string()));
                                     fs::permissions(s, kReadOnly);
                                     // SQLite looks for the rollback journal under the store's
                                     // name with "-journal" added. This overload of
                                     // fs::permissions throws when the file is missing, so the
                                     // case cannot pass without a journal.
                                     fs::permissions(s.string() + "-journal", kReadOnly);
                                   }},
                      ReadOnlyCase{"WritableFileInAReadOnlyFolder",
                                   [](const fs::path& s) { fs::permissions(s.parent_path(), kReadOnlyFolder); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreLock, AStoreHeldByAnotherProgramAtTheStartIsLeftUnused) {
  support::ScratchDir dir("spadetricks-lock");
  const std::string path = (dir / "prefs.db").string();
  make_store(path);
  const std::string bytes = read_file(path);
  // With a rollback journal, an EXCLUSIVE transaction shuts out readers as well as writers. The
  // store cannot even be read, so open_store gives no store at all instead of one that is
  // read-only.
  support::LockHolder lock(path, "EXCLUSIVE");
  ASSERT_TRUE(lock.holding());
  const OpenedStore opened = SqlitePrefBackend::open_store(path, nullptr);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_EQ(opened.status.trouble, StoreTrouble::locked);
  EXPECT_EQ(read_file(path), bytes);
}

// Another program writing: the game's save does not wait for it, it is kept and tried again.
TEST(StoreLock, ASaveMetByAnotherWriterIsKeptAndMadeOnceTheWriterIsDone) {
  support::ScratchDir dir("spadetricks-lock");
  const std::string path = (dir / "prefs.db").string();
  make_store(path);
  auto store = SqlitePrefBackend::open(path, nullptr);
  ASSERT_NE(store, nullptr);
  Prefs prefs(store);
  // An IMMEDIATE transaction blocks other writers but still lets them read. It is taken after the
  // store is open and the values are loaded, so the save is the first thing to meet it. The
  // pointer lets the test drop the lock half-way.
  auto lock = std::make_unique<support::LockHolder>(path, "IMMEDIATE");
  ASSERT_TRUE(lock->holding());
  prefs.set_int("NOG", 4);
  prefs.add_history(deal_write(1, 2));
  prefs.end_frame(5.0);
  EXPECT_EQ(prefs.status().trouble, StoreTrouble::locked);
  EXPECT_TRUE(prefs.deals_unsaved());
  lock.reset();
  // The argument is a time in seconds. A kept save is tried again after one second, so the failure
  // at 5.0 makes 6.0 late enough for the retry. Nothing is set again in between: both the value
  // and the deal come from what Prefs kept.
  prefs.end_frame(6.0);
  EXPECT_TRUE(prefs.status().ok());
  EXPECT_FALSE(prefs.deals_unsaved());
  // A second backend on the same path shows what reached the file, not what the first one holds in
  // memory.
  auto again = SqlitePrefBackend::open(path, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->load_all().at("NOG"), PrefValue(4));
  EXPECT_EQ(again->load_history().at(0).deals.size(), 2u);
}

// Overwrites every page but the first with noise, and marks the file changed so that SQLite reads
// it again.
void damage_pages(const std::string& path) {
  // The file must be longer than one page of 4096 bytes. One of 12288 bytes, for example, gets
  // 8192 bytes of noise from offset 4096 on. The first page keeps the header, so the file still
  // looks like a SQLite database and the damage shows only when the other pages are read.
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  const auto size = static_cast<off_t>(fs::file_size(path));
  const std::string noise(static_cast<std::size_t>(size - 4096), '\x5a');
  ASSERT_EQ(::pwrite(fd, noise.data(), noise.size(), 4096), static_cast<ssize_t>(noise.size()));
  // SQLite keeps its file change counter in the four bytes at offset 24, highest byte first, so
  // counter[3] is the lowest. Adding one there is enough, since even a wrap from 255 to 0 leaves a
  // different number. Without the change an open connection could go on using its cached pages and
  // miss the noise.
  unsigned char counter[4];
  ASSERT_EQ(::pread(fd, counter, 4, 24), 4);
  counter[3] = static_cast<unsigned char>(counter[3] + 1);
  ASSERT_EQ(::pwrite(fd, counter, 4, 24), 4);
  ::close(fd);
}

TEST(StoreDamage, DamageFoundWhileTheGameRunsGoesAsideAndAFreshStoreTakesEveryValue) {
  support::ScratchDir dir("spadetricks-damage");
  const std::string path = (dir / "prefs.db").string();
  make_store(path);
  std::vector<std::string> lines, notices;
  Log log;
  log.capture_into(&lines);
  auto store = SqlitePrefBackend::open(path, &log);
  ASSERT_NE(store, nullptr);
  store->set_notice([&](const std::string& line) { notices.push_back(line); });
  // Prefs has to be built before the pages are damaged, because the fresh store is filled from the
  // values it holds in memory.
  Prefs prefs(store, &log);
  ASSERT_NO_FATAL_FAILURE(damage_pages(path));
  // Read before the save, since by the end of that frame these bytes must be found under the other
  // name.
  const std::string damaged = read_file(path);
  prefs.set_int("TURN", 2);
  // One frame does it all: the damage is met, the file set aside, a new store made and the save
  // completed, with nothing left pending for a retry.
  prefs.end_frame(1.0);
  EXPECT_TRUE(prefs.status().ok());
  EXPECT_FALSE(prefs.has_pending());
  EXPECT_EQ(read_file(path + ".damaged-1"), damaged);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(path + ".damaged-1"), std::string::npos) << notices[0];

  Values expected = as_values(kSaved);
  expected["TURN"] = 2;
  auto fresh = SqlitePrefBackend::open(path, nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->load_all(), expected) << "the saved match, kept in memory, is in the fresh store";
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so where the small disk cannot be mounted
    // these tests are reported as skipped, with the reason, and not as failed.
    if (!disk_.mounted()) GTEST_SKIP() << disk_.why();
  }
  support::SmallDisk disk_{512 * 1024};
  // Members are initialised in the order they are declared, so disk_ has to stay above path_,
  // which asks it for its path.
  std::string path_ = (disk_.path() / "prefs.db").string();
};

// The game's own match on a disk that fills after its first deal: the table says so, the deals are
// kept and saved once there is room, and the store is never moved.
TEST_F(FullDisk, MidMatchTheDealsAreKeptAndSavedOnceThereIsRoom) {
  auto store = SqlitePrefBackend::open(path_, nullptr);
  ASSERT_NE(store, nullptr);
  support::HeadlessGame game(support::GameOptions{}, store, {});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.step();
  auto* gc = game.find<GameControllerScript>();
  auto* notice = game.find<DealSaveNotice>();
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(notice, nullptr);
  Autoplayer human(9);
  ASSERT_NO_FATAL_FAILURE(support::play_until_deal(game, human, *gc, 1));
  disk_.fill();
  ASSERT_NO_FATAL_FAILURE(support::play_until_deal(game, human, *gc, 3));
  game.step();
  EXPECT_EQ(game.app().prefs().status().trouble, StoreTrouble::disk_full);
  EXPECT_EQ(notice->line(), "This deal is not saved yet: the disk is full. Trying again.");
  EXPECT_EQ(game.text_of("TableMessageText"), notice->line());
  EXPECT_TRUE(game.app().prefs().deals_unsaved());

  disk_.empty();
  // Longer than the one second a kept save waits, so the retry falls within this run without any
  // new deal being played.
  game.run_for(1.5);
  EXPECT_TRUE(game.app().prefs().status().ok());
  EXPECT_EQ(notice->line(), "");
  EXPECT_EQ(game.text_of("TableMessageText"), "");
  // A full disk must not be taken for damage, which would have moved the store to this name.
  EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
  auto again = SqlitePrefBackend::open(path_, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->load_all().at("NOG"), PrefValue(3));
  ASSERT_EQ(again->load_history().size(), 1u);
  // The deal saved before the disk filled and those kept in memory end up in the same match: three
  // deals in one history entry.
  EXPECT_EQ(again->load_history()[0].deals.size(), 3u);
}

// A version-1 store on a full disk: left as it was and read, then brought up to date by the first
// save once there is room.
TEST_F(FullDisk, AnOlderStoreIsReadAndUpgradedWithTheFirstSaveThatFindsRoom) {
  // Built with SQLite directly, so that the file is marked version 1 and has a prefs table but no
  // tables for history. Each row fills one of the two value columns and leaves the other NULL,
  // which tells an int from a float.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA application_id = 1397769300; PRAGMA user_version = 1;"
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, real_value REAL);"
                         "INSERT INTO prefs VALUES ('NOG', 4, NULL), ('volumePref', NULL, 0.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string bytes = read_file(path_);
  disk_.fill();

  const OpenedStore opened = SqlitePrefBackend::open_store(path_, nullptr);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.status.trouble, StoreTrouble::disk_full);
  EXPECT_EQ(opened.store->load_all(), (Values{{"NOG", 4}, {"volumePref", 0.5f}}));
  EXPECT_FALSE(opened.store->commit_with_history({{"NOG", 5}}, {deal_write(1, 1)}));
  EXPECT_EQ(opened.store->failure_kind(), StoreTrouble::disk_full);
  // Neither opening the store nor the refused save may leave half an upgrade behind, so the file
  // must match byte for byte.
  EXPECT_EQ(read_file(path_), bytes);

  disk_.empty();
  // The same open store is used, so no restart is needed for the upgrade. The changes are passed
  // again because this test calls the backend directly, without the Prefs that keeps a failed
  // save.
  ASSERT_TRUE(opened.store->commit_with_history({{"NOG", 5}}, {deal_write(1, 1)}));
  auto again = SqlitePrefBackend::open(path_, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->load_all(), (Values{{"NOG", 5}, {"volumePref", 0.5f}}));
  EXPECT_EQ(again->load_history().size(), 1u);
  EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
}

}  // namespace
}  // namespace plat::store
