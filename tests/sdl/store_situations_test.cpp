// The game program started on every kind of file that can lie at its store's path: what becomes of
// the file (used, moved aside when ours and damaged, else left byte for byte as it was), what the
// player is told on stderr (the main menu's line), and how the program ends.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"
#include "support/run_command.h"
#include "support/scratch_dir.h"
#include "support/store_places.h"

namespace {

namespace fs = std::filesystem;
using support::read_file;

enum class After {
  used,         // the game's store now, nothing moved
  left_alone,   // every file in its folder as it was
  left_empty,   // as it was, but for an empty store file the game could not set up
  moved_aside,  // the file went to "<store>.damaged-1" as it was, a fresh store in its place
};

// Where a case's store lies and how the game is started on it.
struct Place {
  fs::path dir;
  fs::path store;
  bool own = false;        // the game's own store in its data folder, not given by --prefs
  bool as_player = false;  // started as a player who is not root
  std::unique_ptr<support::SmallDisk> disk;
  std::unique_ptr<support::LockHolder> lock;
  std::string skip;  // why the case cannot be made here
};

struct Situation {
  const char* name;
  std::function<void(Place&)> make;
  After after;
  const char* told;  // the line on stderr after "spadetricks: ", FILE standing for the store's path; "" for none
};

bool run_sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The store of a player in the middle of a match.
void make_ours(const fs::path& path) {
  auto store = plat::store::SqlitePrefBackend::open(path.string(), nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->commit({{"FirstPlay", -1}, {"NOG", 3}, {"TURN", 1}, {"YOUR_SCORE0", 20}, {"volumePref", 0.5f}}));
}

// Every file in the store's folder: its bytes, or what kind of thing it is when it is no file.
std::map<std::string, std::string> folder_of(const fs::path& store) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(store.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name == ".filler") continue;
    const auto status = entry.symlink_status();
    if (fs::is_symlink(status)) files[name] = "link to " + fs::read_symlink(entry.path()).string();
    else if (fs::is_regular_file(status)) files[name] = read_file(entry.path());
    else files[name] = fs::is_directory(status) ? "(folder)" : "(other)";
  }
  return files;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

const char* const kReadOnly = "Your matches cannot be saved: the store is read-only.";
const char* const kNotOurs = "Your matches cannot be saved: FILE is not this game's store.";
const char* const kDiskFull = "Your matches cannot be saved: the disk is full.";
const char* const kMovedAside = "The store FILE was damaged: it is kept as FILE.damaged-1 and a fresh store takes its place.";

void on_small_disk(Place& p) {
  p.disk = std::make_unique<support::SmallDisk>(256 * 1024);
  if (!p.disk->mounted()) {
    p.skip = p.disk->why();
    return;
  }
  p.store = p.disk->path() / "prefs.sqlite";
}

void as_player(Place& p) {
  p.as_player = true;
  support::give_to_player(p.dir);
}

const Situation kSituations[] = {
    {"Missing", [](Place&) {}, After::used, ""},
    {"Ours", [](Place& p) { make_ours(p.store); }, After::used, ""},
    {"OursDamaged",
     [](Place& p) {
       make_ours(p.store);
       fs::resize_file(p.store, fs::file_size(p.store) / 2);
     },
     After::moved_aside, kMovedAside},
    {"OursDamagedAtTheDefaultPath",
     [](Place& p) {
       p.own = true;
       p.store = p.dir / "data" / "spadetricks" / "prefs.sqlite";
       fs::create_directories(p.store.parent_path());
       std::ofstream(p.store) << "what is left of a store whose header was lost";
     },
     After::moved_aside, kMovedAside},
    {"OursNewer",
     [](Place& p) {
       make_ours(p.store);
       ASSERT_TRUE(run_sql(p.store, "PRAGMA user_version = 4"));
     },
     After::left_alone, "Your matches cannot be saved: the store is from a newer version of the game."},
    {"OursReadOnly",
     [](Place& p) {
       make_ours(p.store);
       fs::permissions(p.store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       as_player(p);
     },
     After::left_alone, kReadOnly},
    {"OursReadOnlyWithAHotJournal",
     [](Place& p) {
       make_ours(p.store);
       ASSERT_TRUE(support::leave_hot_journal(p.store.string()));
       for (const fs::path& f : {p.store, fs::path(p.store.string() + "-journal")})
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       as_player(p);
     },
     After::left_alone, kReadOnly},
    {"OursInAReadOnlyFolder",
     [](Place& p) {
       p.store = p.dir / "locked-folder" / "prefs.sqlite";
       fs::create_directory(p.store.parent_path());
       make_ours(p.store);
       as_player(p);
       fs::permissions(p.store.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     After::left_alone, kReadOnly},
    {"OursWithAnotherHistoryShape",
     [](Place& p) {
       make_ours(p.store);
       ASSERT_TRUE(run_sql(p.store, "DROP TABLE history_deals; CREATE TABLE history_deals (match_id INTEGER, note TEXT)"));
     },
     After::used, ""},
    {"ATextFile", [](Place& p) { std::ofstream(p.store) << "my notes\n"; }, After::left_alone, kNotOurs},
    {"AnotherProgramsSqliteFile",
     [](Place& p) {
       ASSERT_TRUE(run_sql(p.store, "PRAGMA application_id = 1234; CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('x')"));
     },
     After::left_alone, kNotOurs},
    {"AFolder", [](Place& p) { fs::create_directory(p.store); }, After::left_alone, kNotOurs},
    {"AFifo", [](Place& p) { ASSERT_EQ(mkfifo(p.store.c_str(), 0600), 0); }, After::left_alone, kNotOurs},
    {"ASymlinkToAFullDevice", [](Place& p) { fs::create_symlink("/dev/full", p.store); }, After::left_alone, kNotOurs},
    {"ALockedStore",
     [](Place& p) {
       make_ours(p.store);
       p.lock = std::make_unique<support::LockHolder>(p.store.string(), "EXCLUSIVE");
       ASSERT_TRUE(p.lock->holding());
     },
     After::left_alone, "Your matches cannot be saved: another program is using the store."},
    {"AFullDiskAtStart",
     [](Place& p) {
       on_small_disk(p);
       if (p.disk->mounted()) p.disk->fill();
     },
     After::left_empty, kDiskFull},
    {"AFullDiskAtUpgrade",
     [](Place& p) {
       on_small_disk(p);
       if (!p.disk->mounted()) return;
       ASSERT_TRUE(run_sql(p.store,
                           "PRAGMA application_id = 1397769300; PRAGMA user_version = 1;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, real_value REAL);"
                           "INSERT INTO prefs VALUES ('FirstPlay', -1, NULL), ('NOG', 4, NULL), ('YOUR_SCORE0', 31, NULL)"));
       p.disk->fill();
     },
     After::left_alone, kDiskFull},
};

class StoreSituations : public ::testing::TestWithParam<Situation> {
 protected:
  support::Outcome start_game(const Place& p) {
    std::string command = "cd " + p.dir.string() + " && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME=" +
                          p.dir.string() + " XDG_DATA_HOME=" + (p.dir / "data").string() + " ";
    if (p.as_player) command += support::as_player_prefix();
    command += SPADETRICKS_EXE " --quit-after 0.3";
    if (!p.own) command += " --prefs " + p.store.string();
    return support::run_command(command + " 2>&1");
  }
  support::ScratchDir dir_{"spadetricks-situations"};
};

TEST_P(StoreSituations, TheFileIsMovedAsideOnlyWhenOursAndDamagedAndThePlayerIsTold) {
  const Situation& s = GetParam();
  Place p;
  p.dir = dir_.path();
  p.store = dir_ / "prefs.sqlite";
  ASSERT_NO_FATAL_FAILURE(s.make(p));
  if (!p.skip.empty()) {
    GTEST_SKIP() << p.skip;
  }
  const auto before = folder_of(p.store);

  const support::Outcome r = start_game(p);
  p.lock.reset();
  const std::string told = replaced(s.told, "FILE", p.store.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, told.empty() ? std::string() : "spadetricks: " + told + "\n");

  const auto after = folder_of(p.store);
  const std::string name = p.store.filename().string();
  switch (s.after) {
    case After::left_alone:
      EXPECT_EQ(after, before) << "the store's folder changed";
      break;
    case After::left_empty: {
      auto expected = before;
      expected[name] = "";
      EXPECT_EQ(after, expected);
      break;
    }
    case After::moved_aside:
      ASSERT_TRUE(after.contains(name + ".damaged-1"));
      EXPECT_EQ(after.at(name + ".damaged-1"), before.at(name));
      [[fallthrough]];
    case After::used: {
      const std::size_t moved = s.after == After::moved_aside ? 1 : 0;
      std::size_t damaged = 0;
      for (const auto& [file, bytes] : after) damaged += file.find(".damaged-") != std::string::npos ? 1 : 0;
      EXPECT_EQ(damaged, moved);
      std::vector<std::string> lines;
      plat::Log log;
      log.capture_into(&lines);
      auto store = plat::store::SqlitePrefBackend::open(p.store.string(), &log);
      ASSERT_NE(store, nullptr);
      // A history of another shape is said to the log again; anything else opens without a word.
      const bool quiet = std::string(s.name) != "OursWithAnotherHistoryShape";
      EXPECT_EQ(lines.empty(), quiet);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, StoreSituations, ::testing::ValuesIn(kSituations),
                         [](const ::testing::TestParamInfo<Situation>& info) { return std::string(info.param.name); });

// With the space back, the store a full disk kept from its upgrade is upgraded whole.
TEST(StoreSituationsAfterward, AStoreAFullDiskKeptFromItsUpgradeIsUpgradedWithTheSpaceBack) {
  support::ScratchDir dir("spadetricks-situations");
  Place p;
  p.dir = dir.path();
  for (const Situation& s : kSituations) {
    if (std::string(s.name) == "AFullDiskAtUpgrade") s.make(p);
  }
  if (!p.skip.empty()) {
    GTEST_SKIP() << p.skip;
  }
  const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " SPADETRICKS_EXE
                              " --quit-after 0.3 --prefs " + p.store.string() + " 2>&1";
  EXPECT_EQ(support::run_command(command).output, "spadetricks: " + std::string(kDiskFull) + "\n");
  p.disk->empty();
  const support::Outcome r = support::run_command(command);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  auto store = plat::store::SqlitePrefBackend::open(p.store.string(), nullptr);
  ASSERT_NE(store, nullptr);
  const auto values = store->load_all();
  EXPECT_EQ(values.at("NOG"), plat::PrefValue(4)) << "the saved match is still there";
  EXPECT_EQ(values.at("YOUR_SCORE0"), plat::PrefValue(31));
  EXPECT_FALSE(fs::exists(p.store.string() + ".damaged-1"));
}

}  // namespace

namespace {

// The data folder by the base directory rules: an empty or relative XDG_DATA_HOME is ignored for
// HOME's ".local/share", and with no usable HOME either the game runs without a store, saying so.
TEST(StoreFolder, AnEmptyOrRelativeDataHomeIsIgnoredAndNothingLandsInTheWorkingFolderOrTheRoot) {
  const char* const no_folder = "spadetricks: Your matches cannot be saved: there is no folder to keep them in.\n";
  const struct {
    const char* unset;  // `env` options
    const char* set;    // and settings
    bool home_store;    // the store lands in HOME's .local/share
    const char* told;
  } cases[] = {
      {"", "XDG_DATA_HOME=", true, ""},
      {"", "XDG_DATA_HOME=relative/data", true, ""},
      {"-u XDG_DATA_HOME", "", true, ""},
      {"", "XDG_DATA_HOME=relative HOME=", false, no_folder},
      {"-u XDG_DATA_HOME -u HOME", "", false, no_folder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unset) + " " + c.set);
    support::ScratchDir dir("spadetricks-folder");
    const fs::path work = dir / "work", home = dir / "home";
    fs::create_directories(work);
    fs::create_directories(home);
    const bool root_store_before = fs::exists("/spadetricks");
    const support::Outcome r =
        support::run_command("cd " + work.string() + " && HOME=" + home.string() + " env " + c.unset +
                             " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + c.set + " " SPADETRICKS_EXE
                             " --quit-after 0.3 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, c.told);
    EXPECT_EQ(fs::exists(home / ".local" / "share" / "spadetricks" / "prefs.sqlite"), c.home_store);
    EXPECT_TRUE(fs::is_empty(work)) << "a store was made under the working folder";
    EXPECT_EQ(fs::exists("/spadetricks"), root_store_before) << "a store was made at the root";
  }
}

}  // namespace
