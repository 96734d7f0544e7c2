#include "platform/store/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "support/scratch_dir.h"

namespace plat::store {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, PrefValue>;

using support::read_file;

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string random_bytes(std::size_t n) {
  // The fixed seed gives the same bytes on each call, so a test can call this again to get the
  // expected contents of a file it wrote. A shorter result is also the beginning of a longer one.
  std::mt19937 gen(42);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
  return bytes;
}

std::string replaced_all(std::string bytes, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // cannot loop for ever. For a store file both texts must have the same length, because SQLite
  // finds its records by offset and a shift would damage the file instead of just changing a name.
  for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
    bytes.replace(at, from.size(), to);
  }
  return bytes;
}

// SQLite keeps the application id big-endian at offset 68 of the file header.
std::string with_application_id(std::string bytes, std::uint32_t id) {
  // The shift runs through 24, 16, 8 and 0, so 0x12345678 is written as the bytes 12 34 56 78.
  for (int i = 0; i < 4; ++i) bytes[68 + i] = static_cast<char>((id >> (24 - 8 * i)) & 0xff);
  return bytes;
}

// SQLite's header keeps the page size big-endian at offset 16 and the write and read versions
// at 18 and 19 (2 for a write-ahead log).
std::string with_header_bytes(std::string bytes, std::size_t at, const std::string& put) {
  // Overwrites as many bytes as it is given and leaves the length of the file as it was.
  return bytes.replace(at, put.size(), put);
}

Values as_values(const PrefChanges& changes) {
  Values values;
  // Drops the order of the changes and keeps the last value of a repeated key, which gives the
  // form load_all returns.
  for (const auto& [key, value] : changes) values[key] = value;
  return values;
}

int open_descriptors() {
  // Listing the directory takes a descriptor of its own, which is counted too. It is there in each
  // call, so it cancels out when two counts are compared.
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Runs body in a child process; the result is the child's exit code.
int in_child_process(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit leaves without running exit handlers or flushing output buffers copied from the parent,
  // and without returning into the test framework, which would carry on with the tests in the
  // child.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that was killed by a signal gives -1, which cannot be mistaken for an exit code, as
  // those run from 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SqlitePrefs : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the six X characters, so it needs a string it may change,
    // and that string is the directory's path afterwards.
    std::string pattern = (fs::temp_directory_path() / "spadetricks-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "prefs.db").string();
    log_.capture_into(&lines_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::shared_ptr<SqlitePrefBackend> open_store() { return SqlitePrefBackend::open(path_, &log_); }
  // As the game opens its own store, in its data folder.
  std::shared_ptr<SqlitePrefBackend> open_own_store() {
    return SqlitePrefBackend::open_store(path_, &log_, StorePlace::default_place).store;
  }

  // A real store file holding values, closed again.
  void make_store(const PrefChanges& values) {
    auto store = open_store();
    // A failed assertion here leaves only this helper; the calling test goes on and fails at its
    // own checks.
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->commit(values));
  }

  std::string log_text() const {
    std::ostringstream out;
    for (const auto& line : lines_) out << line << '\n';
    return out.str();
  }

  fs::path dir_;
  std::string path_;
  Log log_;
  std::vector<std::string> lines_;
};

TEST_F(SqlitePrefs, ValuesAndTheirTypesSurviveClosingAndReopening) {
  // The rows take in both limits of int, a very small and a very large float, and the empty string
  // as a key, which has to be stored like any other.
  const PrefChanges first = {
      {"NOG", 3},
      {"YOUR_SCORE0", -40},
      {"largest", std::numeric_limits<int>::max()},
      {"smallest", std::numeric_limits<int>::min()},
      {"volumePref", 0.9f},
      {"tiny", 1e-30f},
      {"huge", -3.4e38f},
      {"", 1},
  };
  make_store(first);
  // A later frame changes one value and the type of another.
  make_store({{"NOG", 4}, {"YOUR_SCORE0", 0.5f}});

  Values expected = as_values(first);
  expected["NOG"] = 4;
  expected["YOUR_SCORE0"] = 0.5f;
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), expected);

  Prefs prefs(store, &log_);
  // Checked before the reads below, because two of them add a line: YOUR_SCORE0 is by now a float,
  // and volumePref was one from the start.
  EXPECT_TRUE(lines_.empty()) << log_text();
  EXPECT_EQ(prefs.get_int("YOUR_SCORE0"), 0);
  EXPECT_EQ(prefs.get_float("volumePref"), 0.9f);
  EXPECT_EQ(prefs.get_int("volumePref"), 0);
  EXPECT_EQ(lines_.size(), 2u) << log_text();  // the two reads of the other type
}

TEST_F(SqlitePrefs, AnotherProcessReadsWhatWasWrittenAndWritesBack) {
  make_store({{"NOG", 7}, {"speedPref", 0.99f}});

  const int child = in_child_process([&] {
    // The child gets no log, since lines added to its copy of the memory would never reach the
    // parent. Its exit code says which step failed.
    auto store = SqlitePrefBackend::open(path_, nullptr);
    if (!store) return 2;
    if (store->load_all() != Values{{"NOG", 7}, {"speedPref", 0.99f}}) return 3;
    return store->commit({{"TURN", 2}}) ? 0 : 4;
  });
  ASSERT_EQ(child, 0);

  auto store = open_store();
  ASSERT_NE(store, nullptr);
  // The two values the child did not write are still there, so a commit adds to the store and does
  // not replace its contents.
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 7}, {"TURN", 2}, {"speedPref", 0.99f}}));
}

TEST_F(SqlitePrefs, AnotherConnectionSeesAFramesWritesAllTogetherOrNotAtAll) {
  constexpr int kKeys = 12;
  constexpr int kFrames = 200;
  const auto frame = [](int n) {
    PrefChanges changes;
    for (int k = 0; k < kKeys; ++k) changes.emplace_back("YOUR_SCORE" + std::to_string(k), n);
    return changes;
  };
  // Set up before the fork: a connection must not be carried into a child process.
  make_store(frame(0));
  // A copy of the game saves once a frame at most and reads as a scene starts. Saving back to back
  // instead, the writer could hold the file through every retry of a read on a busy machine:
  // it saves frame n once the reader has seen frame n - 1, so a read waits for one commit at
  // most, while reads and commits still overlap.
  void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* seen_frame = new (shared) std::atomic<int>(0);

  const pid_t writer = fork();
  if (writer == 0) {
    auto store = SqlitePrefBackend::open(path_, nullptr);
    if (!store) _exit(2);
    for (int n = 1; n <= kFrames; ++n) {
      for (int waits = 0; seen_frame->load() < n - 1; ++waits) {
        if (waits == 100'000) _exit(5);
        usleep(100);
      }
      // The reader may hold the file as the commit comes: the game would try again later.
      for (int tries = 0; !store->commit(frame(n)); ++tries) {
        if (store->failure_kind() != StoreTrouble::locked || tries == 1000) _exit(3);
        usleep(1000);
      }
    }
    _exit(0);
  }

  auto reader = open_store();
  ASSERT_NE(reader, nullptr);
  int torn = 0;
  int went_back = 0;
  int last = 0;
  int status = 0;
  for (bool writer_done = false;;) {
    // One more read after the writer has finished, so the last frame is always seen.
    writer_done = writer_done || waitpid(writer, &status, WNOHANG) == writer;
    const Values seen = reader->load_all();
    const auto first = seen.find("YOUR_SCORE0");
    ASSERT_NE(first, seen.end());
    ASSERT_TRUE(std::holds_alternative<int>(first->second));
    const int n = std::get<int>(first->second);
    if (seen != as_values(frame(n))) ++torn;
    if (n < last) ++went_back;
    last = n;
    seen_frame->store(n);
    if (writer_done) break;
  }
  munmap(shared, sizeof(std::atomic<int>));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(went_back, 0);
  EXPECT_EQ(last, kFrames);
  EXPECT_TRUE(lines_.empty()) << log_text();
}

TEST_F(SqlitePrefs, AFailedCommitWritesNothingAndPrefsRetriesItLater) {
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  Prefs prefs(store, &log_);
  prefs.set_int("NOG", 1);
  prefs.commit_frame();
  ASSERT_FALSE(prefs.has_pending());

  // A folder where the journal must go: no transaction can start.
  const std::string journal = path_ + "-journal";
  fs::create_directory(journal);
  prefs.set_int("NOG", 2);
  prefs.set_int("TURN", 3);
  prefs.commit_frame();
  EXPECT_TRUE(prefs.has_pending());
  EXPECT_FALSE(store->failure_reason().empty());
  ASSERT_EQ(lines_.size(), 1u);
  fs::remove(journal);

  // A second connection reads the file itself, past the values that prefs still holds in memory:
  // neither of the two changes may have got through.
  auto other = open_store();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->load_all(), (Values{{"NOG", 1}}));

  // The same store object is used again once the folder is gone; recovery needs no reopening.
  prefs.commit_frame();
  EXPECT_FALSE(prefs.has_pending());
  EXPECT_EQ(other->load_all(), (Values{{"NOG", 2}, {"TURN", 3}}));
  // One line for the failure and one for the recovery.
  EXPECT_EQ(lines_.size(), 2u) << log_text();
}

TEST_F(SqlitePrefs, AValueThatCannotBeStoredIsSkippedWhenRead) {
  // SQLite keeps a NaN as NULL, so the commit succeeds but the row comes back without a value. The
  // skipping therefore has to happen on load, and the good row beside it must survive.
  make_store({{"speedPref", std::numeric_limits<float>::quiet_NaN()}, {"NOG", 2}});
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 2}}));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("skipped 1"), std::string::npos) << lines_[0];
}

TEST_F(SqlitePrefs, AnEmptyFileIsTakenAsANewStore) {
  // To SQLite a file of no bytes is a valid database without tables, so there is nothing to move
  // aside.
  write_file(path_, "");
  make_store({{"NOG", 1}});
  auto store = open_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 1}}));
  EXPECT_TRUE(lines_.empty()) << log_text();
  EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
}

// While alive, the default file system counts the syncs SQLite asks of it: each file opened
// keeps the real one's methods but for xSync, which counts and passes on.
class CountedSyncs {
 public:
  CountedSyncs() {
    real_ = sqlite3_vfs_find(nullptr);
    // Starts as a copy of the default file system's table, so what is not replaced below behaves
    // as before.
    vfs_ = *real_;
    vfs_.zName = "counted-syncs";
    // SQLite takes plain function pointers here, so the lambdas cannot capture anything and reach
    // their object through current_. That allows one instance at a time.
    vfs_.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
      CountedSyncs* self = current_;
      const int rc = self->real_->xOpen(self->real_, name, file, flags, out);
      // A failed open may leave the methods null, and then there is nothing to wrap.
      if (rc == SQLITE_OK && file->pMethods) {
        self->real_methods_ = file->pMethods;
        self->methods_ = *file->pMethods;
        self->methods_.xSync = [](sqlite3_file* f, int sync_flags) {
          ++current_->syncs;
          return current_->real_methods_->xSync(f, sync_flags);
        };
        // SQLite calls a file's methods through this pointer, so from here on its syncs are
        // counted. The table lives in this object, which must therefore outlast each file opened
        // through it.
        file->pMethods = &self->methods_;
      }
      return rc;
    };
    // Set before registering, since the callbacks read it as soon as a file is opened.
    current_ = this;
    // The 1 makes this the default file system, so a store uses it without having to name it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~CountedSyncs() {
    sqlite3_vfs_unregister(&vfs_);
    // The real file system was never unregistered; registering it again with 1 makes it the
    // default once more.
    sqlite3_vfs_register(real_, 1);
    current_ = nullptr;
  }
  int syncs = 0;

 private:
  static inline CountedSyncs* current_ = nullptr;
  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  const sqlite3_io_methods* real_methods_ = nullptr;
  sqlite3_io_methods methods_{};
};

TEST_F(SqlitePrefs, ANewStoreWaitsForTheDiskOnlyOnceItHoldsSomething) {
  // In a child: the counting file system is not left behind for the other tests.
  const int outcome = in_child_process([&] {
    // Declared before the store and so destroyed after it: the store's open files point at the
    // method table inside this object.
    CountedSyncs counted;
    auto store = open_store();
    if (!store) return 1;
    // The number of syncs is passed out in the exit code, moved up by 10 to stay clear of the
    // codes 1 to 4 and capped at 9: three syncs give 13.
    if (counted.syncs != 0) return 10 + std::min(counted.syncs, 9);  // the new tables waited
    if (!store->commit({{"NOG", 2}})) return 2;
    // The first commit with a value in it has to reach the disk, so at least one sync is required
    // here.
    if (counted.syncs == 0) return 3;  // the first values did not
    return store->load_all() == Values{{"NOG", 2}} ? 0 : 4;
  });
  EXPECT_EQ(outcome, 0) << "10 + n: n syncs while a new store was set up";
}

TEST_F(SqlitePrefs, ADamagedFileIsMovedToTheFirstFreeName) {
  write_file(path_ + ".damaged-1", "older");
  write_file(path_ + ".damaged-2", "older still");
  write_file(path_, random_bytes(2048));

  auto store = open_own_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(read_file(path_ + ".damaged-3"), random_bytes(2048));
  EXPECT_EQ(read_file(path_ + ".damaged-1"), "older");
  EXPECT_EQ(store->load_all(), Values{});
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find(path_ + ".damaged-3"), std::string::npos) << lines_[0];
}

// Runs each statement on a connection of its own, as another program would.
void run_each(const fs::path& file, const std::vector<std::string>& statements) {
  for (const std::string& sql : statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
}

// The store with one key changed in its table but not in the table's index: the schema is made to
// forget the index for the change, then given it back.
std::string key_out_of_step(const std::string& real) {
  const fs::path file = fs::temp_directory_path() / ("spadetricks-out-of-step-" + std::to_string(getpid()));
  write_file(file, real);
  int index_root = 0;
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'",
        [](void* out, int, char** values, char**) {
          *static_cast<int*>(out) = std::stoi(values[0]);
          return 0;
        },
        &index_root, nullptr);
  }
  sqlite3_close(db);
  const std::string keyed = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, real_value REAL)";
  run_each(file, {"PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE type = 'index';"
                  "UPDATE sqlite_master SET sql = 'CREATE TABLE prefs (key TEXT, int_value INTEGER, real_value REAL)' "
                  "WHERE name = 'prefs'",
                  "UPDATE prefs SET key = 'YOUR_SCOUE1' WHERE key = 'YOUR_SCORE1'",
                  "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('index', 'sqlite_autoindex_prefs_1', "
                  "'prefs', " + std::to_string(index_root) + ", NULL); UPDATE sqlite_master SET sql = '" + keyed +
                      "' WHERE name = 'prefs'"});
  std::string bytes = read_file(file);
  fs::remove(file);
  return bytes;
}

struct Companions {
  const char* name;
  std::function<std::string(const std::string&)> make;  // the store file, from the bytes of a real one
  std::vector<std::string> suffixes;                      // the companions beside it, each of random bytes
};

class SqlitePrefsCompanions : public SqlitePrefs, public ::testing::WithParamInterface<Companions> {};

// SQLite deletes a journal it cannot use and rewrites a log index it opens; neither may happen
// to what a damaged store leaves.
TEST_P(SqlitePrefsCompanions, GoAsideUnchangedWithTheDamagedFile) {
  make_store({{"NOG", 3}, {"TURN", 1}});
  const std::string damaged = GetParam().make(read_file(path_));
  fs::remove(path_);
  write_file(path_, damaged);
  std::map<std::string, std::string> companions;
  for (std::size_t i = 0; i < GetParam().suffixes.size(); ++i) {
    const std::string& suffix = GetParam().suffixes[i];
    companions[suffix] = random_bytes(1000 + 512 * i);
    write_file(path_ + suffix, companions[suffix]);
  }

  auto store = open_own_store();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(lines_.size(), 1u) << log_text();
  EXPECT_NE(lines_[0].find(path_ + ".damaged-1"), std::string::npos) << lines_[0];
  EXPECT_EQ(read_file(path_ + ".damaged-1"), damaged);
  for (const auto& [suffix, bytes] : companions) {
    EXPECT_EQ(read_file(path_ + ".damaged-1" + suffix), bytes) << suffix;
  }

  // The fresh store starts with nothing of the old one beside it.
  EXPECT_EQ(store->load_all(), Values{});
  ASSERT_TRUE(store->commit({{"NOG", 1}}));
  store.reset();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"prefs.db", "prefs.db.damaged-1"};
  for (const auto& [suffix, bytes] : companions) expected.push_back("prefs.db.damaged-1" + suffix);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  store = open_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 1}}));
  EXPECT_EQ(lines_.size(), 1u) << log_text();
}

// Two kinds replace the store with random bytes. The third is a real store marked as using a
// write-ahead log and cut to 2048 bytes, so its -wal and -shm files are ones SQLite would look for
// by itself. The last lambda turns the name field into the test's name, which is why it may hold
// only letters, digits and underscores and must not repeat within the suite.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SqlitePrefsCompanions,
    ::testing::Values(
        Companions{"RandomFileWithAllThree", [](const std::string&) { return random_bytes(4096); },
                   {"-journal", "-wal", "-shm"}},
        Companions{"RandomFileWithAJournal", [](const std::string&) { return random_bytes(8192); }, {"-journal"}},
        Companions{"TruncatedWriteAheadLogStore",
                   [](const std::string& real) { return with_header_bytes(real, 18, "\x02\x02").substr(0, 2048); },
                   {"-wal", "-shm"}}),
    [](const ::testing::TestParamInfo<Companions>& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefs, ASetUpThatFailsIsLoggedWithSqlitesReasonAndTriedAgainByTheFirstSave) {
  // An empty file is a new store, but a folder where its journal must go keeps its table from being made.
  write_file(path_, "");
  fs::create_directory(path_ + "-journal");
  const OpenedStore opened = SqlitePrefBackend::open_store(path_, &log_);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.status.trouble, StoreTrouble::io_error);
  EXPECT_NE(opened.status.detail.find("unable to open"), std::string::npos) << opened.status.detail;
  ASSERT_EQ(lines_.size(), 1u) << log_text();
  EXPECT_NE(lines_[0].find("cannot be set up just now (unable to open"), std::string::npos) << lines_[0];
  EXPECT_TRUE(fs::is_directory(path_ + "-journal"));
  EXPECT_EQ(read_file(path_), "");

  EXPECT_FALSE(opened.store->commit({{"NOG", 1}}));
  fs::remove(path_ + "-journal");
  ASSERT_TRUE(opened.store->commit({{"NOG", 2}}));
  auto again = open_store();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->load_all(), (Values{{"NOG", 2}}));
}

TEST_F(SqlitePrefs, NoStoreWhereNoFileCanBeMade) {
  // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
  const std::string nowhere = (dir_ / "missing-folder" / "prefs.db").string();
  EXPECT_EQ(SqlitePrefBackend::open(nowhere, &log_), nullptr);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find(nowhere), std::string::npos) << lines_[0];
}

TEST_F(SqlitePrefs, ClosingTheStoreReleasesItsFiles) {
  const int before = open_descriptors();
  {
    auto store = open_store();
    ASSERT_NE(store, nullptr);
    EXPECT_GT(open_descriptors(), before);
    store->load_all();
    ASSERT_TRUE(store->commit({{"NOG", 1}}));
  }
  EXPECT_EQ(open_descriptors(), before);

  // The way past a damaged file opens the store twice.
  fs::remove(path_);
  write_file(path_, random_bytes(1024));
  open_own_store().reset();
  EXPECT_EQ(open_descriptors(), before);
  // A file not ours is looked at and let go.
  write_file(path_, random_bytes(1024));
  open_store().reset();
  EXPECT_EQ(open_descriptors(), before);
}

// What a file at the store's path comes to: ours but damaged goes aside and a fresh store starts;
// any other file given for the store is left as it is and no store is used.
enum class Fate { moved_aside, left_alone };

struct UnusableFile {
  const char* name;
  // Makes the file from the bytes of a real store.
  std::function<std::string(const std::string&)> make;
  const char* reason;  // what the log line says about it
  Fate fate;
};

class SqlitePrefsUnusableFile : public SqlitePrefs, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(SqlitePrefsUnusableFile, IsMovedAsideOnlyWhenItIsOursAndNeverChanged) {
  // Enough rows to fill several pages, so that a truncated copy loses some.
  PrefChanges many;
  for (int i = 0; i < 300; ++i) many.emplace_back("YOUR_SCORE" + std::to_string(i), i);
  make_store(many);
  const std::string file = GetParam().make(read_file(path_));
  fs::remove(path_);
  write_file(path_, file);

  const OpenedStore opened = SqlitePrefBackend::open_store(path_, &log_);
  ASSERT_EQ(lines_.size(), 1u) << log_text();
  EXPECT_NE(lines_[0].find(GetParam().reason), std::string::npos) << lines_[0];
  if (GetParam().fate == Fate::left_alone) {
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.status, (StoreStatus{StoreTrouble::not_ours, path_}));
    EXPECT_EQ(read_file(path_), file);
    EXPECT_FALSE(fs::exists(path_ + ".damaged-1"));
    return;
  }
  auto store = opened.store;
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(opened.status.ok());
  EXPECT_EQ(opened.moved_to, path_ + ".damaged-1");
  EXPECT_NE(lines_[0].find(path_ + ".damaged-1"), std::string::npos) << lines_[0];
  EXPECT_EQ(read_file(path_ + ".damaged-1"), file);

  EXPECT_EQ(store->load_all(), Values{});
  ASSERT_TRUE(store->commit({{"NOG", 5}, {"volumePref", 0.9f}}));
  store.reset();
  store = open_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->load_all(), (Values{{"NOG", 5}, {"volumePref", 0.9f}}));
  EXPECT_EQ(lines_.size(), 1u) << log_text();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SqlitePrefsUnusableFile,
    ::testing::Values(
        UnusableFile{"RandomBytes", [](const std::string&) { return random_bytes(4096); }, "is not an SQLite file",
                     Fate::left_alone},
        UnusableFile{"TruncatedStore", [](const std::string& real) { return real.substr(0, real.size() / 2); },
                     "is damaged (it holds", Fate::moved_aside},
        UnusableFile{"AnotherProgramsTables",
                     [](const std::string& real) { return with_application_id(replaced_all(real, "prefs", "notes"), 0); },
                     "another program's database", Fate::left_alone},
        UnusableFile{"AnotherApplicationId",
                     [](const std::string& real) { return with_application_id(real, 0x12345678); },
                     "application id 0x12345678", Fate::left_alone},
        UnusableFile{"OurTableWithWrongTypes",
                     [](const std::string& real) { return replaced_all(real, "int_value INTEGER", "int_value TEXT   "); },
                     "wrong columns", Fate::moved_aside},
        // Whatever the header says, the file goes aside as it was.
        UnusableFile{"TruncatedWriteAheadLogStore",
                     [](const std::string& real) {
                       return with_header_bytes(real, 18, "\x02\x02").substr(0, real.size() / 2);
                     },
                     "is damaged", Fate::moved_aside},
        UnusableFile{"HeaderOnly", [](const std::string& real) { return real.substr(0, 100); },
                     "is damaged (it is shorter than one page)", Fate::moved_aside},
        UnusableFile{"OtherPageSize",
                     [](const std::string& real) { return with_header_bytes(real, 16, std::string("\x04\x00", 2)); },
                     "cannot be read", Fate::moved_aside},
        UnusableFile{"NewerFileFormat", [](const std::string& real) { return with_header_bytes(real, 18, "\x03\x03"); },
                     "is damaged (its header names a file format", Fate::moved_aside},
        // Found by the fuzzer: a schema format SQLite does not know, which it cannot read at all.
        UnusableFile{"SchemaFormatOutOfRange",
                     [](const std::string& real) { return with_header_bytes(real, 44, std::string("\x00\x00\x00\x14", 4)); },
                     "is damaged (its header is damaged)", Fate::moved_aside},
        // Found by the fuzzer: a key that reads one way in the table and another in its index; a
        // save that went by the index would lose a value.
        UnusableFile{"AKeyOutOfStepWithItsIndex", key_out_of_step, "missing from index", Fate::moved_aside},
        // The columns match, yet every save would fail.
        UnusableFile{"OurTableWithAConstraint",
                     [](const std::string& real) {
                       return replaced_all(real, "PRIMARY KEY NOT NULL", "PRIMARY KEY CHECK(0)");
                     },
                     "constraints of its own", Fate::moved_aside}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) { return std::string(info.param.name); });

// The copy a check takes before SQLite opens the store (kept when the store goes aside) is made new
// and readable by the user alone, whoever could read the store, in a folder others may share.
TEST_F(SqlitePrefs, TheCopyTakenForACheckIsTheUsersAlone) {
  PrefChanges many;
  for (int i = 0; i < 300; ++i) many.emplace_back("YOUR_SCORE" + std::to_string(i), i);
  make_store(many);
  // Whole as its header tells, damaged within: only the check of the whole file finds it.
  std::string damaged = read_file(path_);
  damaged.replace(damaged.size() - 3000, 2000, random_bytes(2000));
  write_file(path_, damaged);
  write_file(path_ + "-journal", random_bytes(600));
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const fs::path elsewhere = dir_ / "elsewhere";
  write_file(elsewhere, "someone's file");
  fs::create_symlink(elsewhere, path_ + ".checking");

  ASSERT_NE(open_store(), nullptr);
  EXPECT_EQ(read_file(elsewhere), "someone's file") << "the copy went through a link";
  EXPECT_EQ(read_file(path_ + ".damaged-1"), damaged);
  EXPECT_EQ(fs::status(path_ + ".damaged-1").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path_ + ".checking")));
}

TEST_F(SqlitePrefs, AFileOfNoStoreAtAllIsOursOnlyInTheGamesOwnFolder) {
  write_file(path_, "not a store\n");
  EXPECT_EQ(open_store(), nullptr);
  EXPECT_EQ(read_file(path_), "not a store\n");
  auto store = open_own_store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(read_file(path_ + ".damaged-1"), "not a store\n");
  EXPECT_EQ(store->load_all(), Values{});
}

}  // namespace
}  // namespace plat::store
