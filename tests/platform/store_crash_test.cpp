// A writer process saving deals as the game does is killed at random moments; whatever moment the
// kill hits, the store it leaves must open as one whole saved match.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"
#include "store_crash/saved_deals.h"
#include "support/store_places.h"

extern char** environ;

namespace plat::store {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Values = std::map<std::string, PrefValue>;

// A journal is hot, to be rolled back by the next open, once it has been synced and marked as such:
// its first byte is set. Before that it is all zeros and the store's pages are untouched.
bool hot_journal(const std::string& journal) {
  std::ifstream in(journal, std::ios::binary);
  return in && in.get() > 0;
}

class Writer {
 public:
  enum Death { when_killed, where_the_store_grows };

  // With a last deal, the writer waits once that one is saved.
  Writer(const std::string& path, int first_deal, int last_deal = 0, Death death = when_killed) {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]), first = std::to_string(first_deal), last = std::to_string(last_deal);
    std::vector<char*> argv = {const_cast<char*>(STORE_CRASH_WRITER)};
    if (death == where_the_store_grows) argv.push_back(const_cast<char*>("--die-where-it-grows"));
    for (const std::string* arg : {&path, &fd, &first}) argv.push_back(const_cast<char*>(arg->c_str()));
    if (last_deal > 0) argv.push_back(const_cast<char*>(last.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, STORE_CRASH_WRITER, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    close(fds[1]);
    report_ = fds[0];
  }
  ~Writer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (report_ >= 0) close(report_);
  }
  bool started() const { return pid_ > 0 && report_ >= 0; }

  // Holds the writer still wherever it is, until resume().
  void stop() {
    kill(pid_, SIGSTOP);
    int status = 0;
    waitpid(pid_, &status, WUNTRACED);
  }
  void resume() { kill(pid_, SIGCONT); }

  // The next finished save, or 0 when the writer ended or went silent.
  int next_save() {
    pollfd p{report_, POLLIN, 0};
    int d = 0;
    // Only a writer that has hung runs into this; a save takes milliseconds.
    if (poll(&p, 1, 60'000) != 1 || read(report_, &d, sizeof d) != static_cast<ssize_t>(sizeof d)) return 0;
    return d;
  }

  // Kills the writer and returns the last save it reported, or last_known when it reported none
  // since. exit_status says how the writer ended: "killed" unless it ended by itself.
  int kill_now(int last_known, std::string* exit_status) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    *exit_status = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "killed"
                                                                      : "exited " + std::to_string(WEXITSTATUS(status));
    // The kill closed the pipe's write end: reading drains whatever is left and then ends.
    for (int d; read(report_, &d, sizeof d) == static_cast<ssize_t>(sizeof d);) last_known = d;
    return last_known;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
};

class StoreCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "spadetricks-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> moved_aside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".damaged-") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // Opens the store as the game's next start does, hot journal and all, and reads it: it must open
  // as ours, with nothing to say and nothing moved aside.
  void reopen(Values* values, MatchHistory* history) {
    Log log;
    std::vector<std::string> lines;
    log.capture_into(&lines);
    auto store = SqlitePrefBackend::open(path_, &log);
    ASSERT_NE(store, nullptr);
    *values = store->load_all();
    *history = store->load_history();
    store.reset();
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_EQ(moved_aside(), std::vector<std::string>{});
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(StoreCrash, AKilledSaveLeavesTheMatchAsItWasBeforeOrAfterIt) {
  constexpr int kKills = 80;
  const unsigned seed = std::getenv("STORE_CRASH_SEED") ? std::stoul(std::getenv("STORE_CRASH_SEED")) : 20251223u;
  SCOPED_TRACE("STORE_CRASH_SEED=" + std::to_string(seed));
  std::mt19937 gen(seed);

  int saved = 0;  // the deal whose save the store is known to hold
  double save_seconds = 0.005;  // a first guess, replaced by what the writer shows
  int interrupted = 0, in_flight_kept = 0;

  for (int strike = 1; strike <= kKills; ++strike) {
    SCOPED_TRACE("kill " + std::to_string(strike) + " after deal " + std::to_string(saved));
    Writer writer(path_, saved + 1);
    ASSERT_TRUE(writer.started());

    // Most kills wait for some saves and then strike within the next one; the rest strike
    // anywhere from the start, while the writer may still be opening the store.
    const int saves_first = std::uniform_int_distribution<int>(0, 3)(gen);
    int reported = saved;
    auto last = Clock::now();
    for (int i = 0; i < saves_first; ++i) {
      const int d = writer.next_save();
      ASSERT_EQ(d, reported + 1) << "the writer stopped saving";
      reported = d;
      const auto now = Clock::now();
      save_seconds = 0.8 * save_seconds + 0.2 * std::chrono::duration<double>(now - last).count();
      last = now;
    }
    const double window = saves_first == 0 ? 0.02 : 1.5 * save_seconds;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::uniform_real_distribution<double>(0, window)(gen)));

    std::string how;
    reported = writer.kill_now(reported, &how);
    ASSERT_EQ(how, "killed");
    if (hot_journal(path_ + "-journal")) ++interrupted;

    Values found;
    MatchHistory history;
    ASSERT_NO_FATAL_FAILURE(reopen(&found, &history));

    // The save the kill hit may have been committed just before it, unreported.
    if (found == store_crash::state_after(reported + 1)) {
      ASSERT_EQ(history, store_crash::history_after(reported + 1)) << "deal " << reported + 1 << "'s prefs without its history";
      ++in_flight_kept;
      saved = reported + 1;
      continue;
    }
    ASSERT_EQ(found, store_crash::state_after(reported))
        << "the store holds neither deal " << reported << " nor deal " << reported + 1;
    ASSERT_EQ(history, store_crash::history_after(reported)) << "deal " << reported << "'s prefs with another history";
    saved = reported;
  }
  std::cout << "[ store    ] " << kKills << " kills, " << saved << " deals saved, " << interrupted
            << " kills left a transaction to roll back, " << in_flight_kept
            << " found the save in flight already committed\n";
}

// A kill in the middle of a save leaves the unfinished transaction's journal beside the store: a hot
// journal, which only a read-write open can roll back. The next start must roll it back and find
// the match as its last finished save left it, not take the store for damaged.
TEST_F(StoreCrash, AHotJournalLeftByAKillMidSaveIsRolledBack) {
  const std::string journal = path_ + "-journal";
  std::mt19937 gen(20251224u);
  Writer writer(path_, 1);
  ASSERT_TRUE(writer.started());
  int reported = 0;
  for (int d = 1; d <= 3; ++d) {
    reported = writer.next_save();
    ASSERT_EQ(reported, d) << "the writer stopped saving";
  }

  // The journal is hot only from its sync until the save ends and deletes it: stop the writer at
  // random moments until one falls in there.
  int stops = 0;
  for (bool mid_save = false; !mid_save; ++stops) {
    ASSERT_LT(stops, 20000) << "no stop fell inside a save";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(gen)));
    writer.stop();
    mid_save = hot_journal(journal);
    if (!mid_save) writer.resume();
  }
  std::string how;
  reported = writer.kill_now(reported, &how);
  ASSERT_EQ(how, "killed");
  ASSERT_TRUE(fs::exists(journal));

  Log log;
  std::vector<std::string> lines;
  log.capture_into(&lines);
  auto store = SqlitePrefBackend::open(path_, &log);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(moved_aside(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(store->load_all(), store_crash::state_after(reported)) << "the save of deal " << reported + 1
                                                                    << " was cut short";
  EXPECT_EQ(store->load_history(), store_crash::history_after(reported));

  // The recovered store takes the next save and keeps it.
  ASSERT_TRUE(store->commit_with_history(store_crash::deal_frame(reported + 1), {store_crash::history_write(reported + 1)}));
  store.reset();
  store = SqlitePrefBackend::open(path_, &log);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), store_crash::state_after(reported + 1));
  EXPECT_EQ(store->load_history(), store_crash::history_after(reported + 1));
  EXPECT_TRUE(lines.empty()) << lines.front();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"prefs.db"});
  std::cout << "[ store    ] " << stops << " stops to catch the writer mid-save, after deal " << reported << "\n";
}

// The pages an SQLite file's header claims (big-endian at offset 28, the page size at 16) and the
// pages the file holds.
std::pair<std::uintmax_t, std::uintmax_t> claimed_and_held_pages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[32] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const std::uintmax_t page_size = (header[16] << 8) | header[17];
  const std::uintmax_t claimed = (std::uintmax_t{header[28]} << 24) | (header[29] << 16) | (header[30] << 8) | header[31];
  return {claimed, page_size == 0 ? 0 : fs::file_size(path) / page_size};
}

// A save that adds a page writes the header counting it before the page itself: cut short in
// between, it leaves a file shorter than its header claims, beside the hot journal that undoes
// the save. Reading it and the next start must find the last finished save, not damage.
TEST_F(StoreCrash, ASaveCutShortWhereTheStoreGrowsIsRolledBackNotTakenForDamaged) {
  {
    Writer writer(path_, 1, 1);
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.next_save(), 1);
  }
  Writer writer(path_, 2, 0, Writer::where_the_store_grows);
  ASSERT_TRUE(writer.started());
  int reported = 1;
  for (int d = writer.next_save(); d != 0; d = writer.next_save()) reported = d;
  std::string how;
  reported = writer.kill_now(reported, &how);
  ASSERT_EQ(how, "killed");
  ASSERT_TRUE(hot_journal(path_ + "-journal"));
  const auto [claimed, held] = claimed_and_held_pages(path_);
  ASSERT_LT(held, claimed) << "the cut left the header as it was";

  std::string why;
  const auto read = SqlitePrefBackend::read_history_file(path_, &why);
  EXPECT_EQ(read.value_or(MatchHistory{}), store_crash::history_after(reported)) << why;

  Values found;
  MatchHistory history;
  ASSERT_NO_FATAL_FAILURE(reopen(&found, &history));
  EXPECT_EQ(found, store_crash::state_after(reported)) << "the save of deal " << reported + 1 << " was cut short";
  EXPECT_EQ(history, store_crash::history_after(reported));
  EXPECT_FALSE(fs::exists(path_ + "-journal"));
  std::cout << "[ store    ] the save of deal " << reported + 1 << " grew the store from " << held << " to " << claimed
            << " pages\n";
}

// The save that finishes a match writes its twelfth deal, its end and the human's place along with
// the prefs: a kill anywhere in it leaves the match unfinished with eleven deals, or finished.
TEST_F(StoreCrash, AKillDuringAMatchsLastSaveLeavesItUnfinishedOrFinishedWhole) {
  constexpr int kLast = store_crash::kDealsPerMatch;
  {
    Writer writer(path_, 1, kLast - 1);
    ASSERT_TRUE(writer.started());
    for (int d = 1; d < kLast; ++d) ASSERT_EQ(writer.next_save(), d) << "the writer stopped saving";
  }
  const fs::path eleven = dir_ / "eleven.db";
  fs::copy_file(path_, eleven);

  std::mt19937 gen(20251225u);
  double save_seconds = 0.005;
  int before = 0, after = 0;
  for (int round = 1; round <= 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove(path_ + "-journal");
    fs::copy_file(eleven, path_, fs::copy_options::overwrite_existing);
    const auto start = Clock::now();
    Writer writer(path_, kLast, kLast);
    ASSERT_TRUE(writer.started());
    // Some rounds first time a whole save, so the kills that follow fall within one.
    if (round % 5 == 1) {
      ASSERT_EQ(writer.next_save(), kLast);
      save_seconds = std::chrono::duration<double>(Clock::now() - start).count();
      continue;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(std::uniform_real_distribution<double>(0, save_seconds)(gen)));
    std::string how;
    const int reported = writer.kill_now(kLast - 1, &how);
    ASSERT_EQ(how, "killed");

    Values found;
    MatchHistory history;
    ASSERT_NO_FATAL_FAILURE(reopen(&found, &history));
    if (found == store_crash::state_after(kLast)) {
      ++after;
      ASSERT_EQ(history, store_crash::history_after(kLast));
      ASSERT_TRUE(history[0].ended_utc.has_value());
      continue;
    }
    ASSERT_EQ(reported, kLast - 1) << "a reported save was lost";
    ASSERT_EQ(found, store_crash::state_after(kLast - 1)) << "the store holds neither eleven deals nor twelve";
    ASSERT_EQ(history, store_crash::history_after(kLast - 1));
    ASSERT_FALSE(history[0].ended_utc.has_value());
    ++before;
  }
  std::cout << "[ store    ] kills in a match's last save: " << before << " left it at eleven deals, " << after
            << " found it finished\n";
}

// A store of version 2 holding the saves of deals 1..deals: the tables of before the summaries.
void make_version_two_store(const std::string& path, int deals) {
  {
    auto store = SqlitePrefBackend::open(path, nullptr);
    ASSERT_NE(store, nullptr);
    for (int d = 1; d <= deals; ++d) {
      ASSERT_TRUE(store->commit_with_history(store_crash::deal_frame(d), {store_crash::history_write(d)}));
    }
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE history_summaries; PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The writer's open brings an older store up to date, making a summary of every match from its deals
// in one transaction: a kill anywhere in it, or in the save after it, leaves the store old or new and
// whole, never taken for damaged.
TEST_F(StoreCrash, AKillDuringAnUpgradeLeavesTheStoreOldOrNewNeverMoved) {
  constexpr int kDeals = 600;
  const fs::path old_store = dir_ / "version-two.db";
  ASSERT_NO_FATAL_FAILURE(make_version_two_store(old_store.string(), kDeals));
  std::mt19937 gen(20251226u);
  double open_and_save = 0.02;
  int old_kept = 0, upgraded = 0, interrupted = 0;
  for (int round = 1; round <= 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove(path_ + "-journal");
    fs::copy_file(old_store, path_, fs::copy_options::overwrite_existing);
    const auto start = Clock::now();
    Writer writer(path_, kDeals + 1, kDeals + 1);
    ASSERT_TRUE(writer.started());
    if (round % 5 == 1) {
      ASSERT_EQ(writer.next_save(), kDeals + 1);
      open_and_save = std::chrono::duration<double>(Clock::now() - start).count();
      continue;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(std::uniform_real_distribution<double>(0, open_and_save)(gen)));
    std::string how;
    const int reported = writer.kill_now(kDeals, &how);
    ASSERT_EQ(how, "killed");
    if (hot_journal(path_ + "-journal")) ++interrupted;

    Values found;
    MatchHistory history;
    ASSERT_NO_FATAL_FAILURE(reopen(&found, &history));
    const int saved = found == store_crash::state_after(kDeals + 1) ? kDeals + 1 : kDeals;
    if (saved == kDeals) {
      ASSERT_EQ(reported, kDeals) << "a reported save was lost";
    }
    ASSERT_EQ(found, store_crash::state_after(saved));
    ASSERT_EQ(history, store_crash::history_after(saved));
    auto store = SqlitePrefBackend::open(path_, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->load_summaries(), summarize(history)) << "the summaries do not match the deals";
    ++(saved == kDeals ? old_kept : upgraded);
  }
  std::cout << "[ store    ] kills in an upgrade and the save after it: " << old_kept << " left the last deal unsaved, "
            << upgraded << " found it saved, " << interrupted << " left a transaction to roll back\n";
}

// Saves fail while the disk is full and are tried again; a kill then, or once there is room again,
// leaves the match as its last save made it, and the store in its place.
TEST_F(StoreCrash, AKillWhileTheDiskIsFullLeavesTheStoreInPlaceAndWhole) {
  support::SmallDisk disk(2 * 1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  const std::string path = (disk.path() / "prefs.db").string();
  std::mt19937 gen(20251227u);
  int saved = 0, full_kills = 0, after_room = 0;
  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " after deal " + std::to_string(saved));
    Writer writer(path, saved + 1);
    ASSERT_TRUE(writer.started());
    int reported = saved;
    for (int i = std::uniform_int_distribution<int>(1, 2)(gen); i > 0; --i) {
      ASSERT_EQ(writer.next_save(), reported + 1) << "the writer stopped saving";
      ++reported;
    }
    disk.fill();
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(gen)));
    // Half the kills come just after room is made again, while a kept save may be going through.
    const bool room = round % 2 == 0;
    if (room) {
      disk.empty();
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(gen)));
    }
    std::string how;
    reported = writer.kill_now(reported, &how);
    ASSERT_EQ(how, "killed");
    disk.empty();

    Log log;
    std::vector<std::string> lines;
    log.capture_into(&lines);
    auto store = SqlitePrefBackend::open(path, &log);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(lines.empty()) << lines.front();
    for (const auto& entry : fs::directory_iterator(disk.path()))
      ASSERT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    const Values found = store->load_all();
    const int now_saved = found == store_crash::state_after(reported + 1) ? reported + 1 : reported;
    ASSERT_EQ(found, store_crash::state_after(now_saved)) << "neither the last reported save nor the next";
    ASSERT_EQ(store->load_history(), store_crash::history_after(now_saved));
    saved = now_saved;
    ++(room ? after_room : full_kills);
  }
  std::cout << "[ store    ] " << full_kills << " kills on a full disk, " << after_room << " just after room came back, "
            << saved << " deals saved\n";
}

}  // namespace
}  // namespace plat::store
