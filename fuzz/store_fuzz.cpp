// The store opened from an arbitrary file, as a file given for the store and as the game's own:
// whatever the file held, the game ends up with a store that takes its saves and gives them back,
// or with none in use and the file exactly as it was.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// Removes a folder once this process has gone, however it goes: libFuzzer leaves on a finding,
// a time-out or Ctrl-C without running destructors. A child of its own waits on a pipe that only
// this process holds open, then runs rm; it ignores the terminal's signals so that it outlives us.
void remove_when_gone(const std::string& path) {
  int ends[2];
  if (pipe(ends) != 0) return;
  const char* const argv[] = {"rm", "-rf", "--", path.c_str(), nullptr};
  const pid_t child = fork();
  if (child == 0) {
    // Only what is safe after a fork until exec.
    setsid();
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    close(ends[1]);
    for (int fd = 0; fd <= 2; ++fd) close(fd);
    char byte;
    while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
    execvp("rm", const_cast<char* const*>(argv));
    _exit(1);
  }
  close(ends[0]);
  if (child < 0) close(ends[1]);
  else fcntl(ends[1], F_SETFD, FD_CLOEXEC);  // held to the end, by this process alone
}

// A folder of the run's own, removed when the run ends. In TMPDIR when one is given (scripts/fuzz
// gives one on a memory file system), else on /dev/shm when there is one: every commit syncs.
class WorkDir {
 public:
  WorkDir() {
    std::error_code ec;
    const bool memory = std::getenv("TMPDIR") == nullptr && fs::is_directory("/dev/shm", ec);
    std::string pattern = ((memory ? fs::path("/dev/shm") : fs::temp_directory_path()) / "spadetricks-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
    remove_when_gone(pattern);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& work_dir() {
  static const WorkDir dir;
  return dir.path();
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens the bytes as the store at place and checks that the answer is one the store gives: the file
// used, moved aside whole when ours and damaged, or else left exactly as it was with no store in use.
void open_as(const std::string& bytes, plat::store::StorePlace place) {
  const fs::path& dir = work_dir();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const std::string path = (dir / "prefs.db").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  std::vector<std::string> lines;
  plat::Log log;
  log.capture_into(&lines);
  plat::store::OpenedStore opened = plat::store::SqlitePrefBackend::open_store(path, &log, place);
  const std::vector<std::string> alone = {"prefs.db"};
  if (!opened.store) {
    // Not ours, or newer: never touched, and said once.
    FUZZ_CHECK(opened.status.trouble == plat::StoreTrouble::not_ours || opened.status.trouble == plat::StoreTrouble::newer);
    FUZZ_CHECK(lines.size() == 1u);
    FUZZ_CHECK(read_file(path) == bytes);
    FUZZ_CHECK(names_in(dir) == alone);
    return;
  }
  FUZZ_CHECK(lines.size() <= 1u);
  FUZZ_CHECK(opened.status.ok());
  // Nothing else is left beside the store: no copy taken for the check, no companion of the old file.
  const std::vector<std::string> want_moved = {"prefs.db", "prefs.db.damaged-1"};
  const auto check_moved = [&](bool moved) {
    FUZZ_CHECK(names_in(dir) == (moved ? want_moved : alone));
    // A file moved aside is kept exactly as it was.
    if (moved) FUZZ_CHECK(read_file(path + ".damaged-1") == bytes);
  };
  const bool moved_at_open = !opened.moved_to.empty();
  if (moved_at_open) FUZZ_CHECK(opened.moved_to == path + ".damaged-1");
  check_moved(moved_at_open);

  // Saved as the game saves: damage the open did not see is found by the save and handled as at a
  // start, the game's values going to a fresh store.
  std::map<std::string, plat::PrefValue> values;
  bool history_kept = true;
  {
    plat::Prefs prefs(opened.store, &log);
    opened.store->load_all().swap(values);
    history_kept = opened.store->keeps_history();
    const plat::PrefChanges save = {{"NOG", 3}, {"TURN", 2}, {"YOUR_SCORE2", -40}, {"volumePref", 0.5f}};
    for (const auto& [key, value] : save) {
      if (const int* i = std::get_if<int>(&value)) prefs.set_int(key, *i);
      else prefs.set_float(key, std::get<float>(value));
      values[key] = value;
    }
    prefs.commit_frame();
    FUZZ_CHECK(!prefs.has_pending());
    FUZZ_CHECK(prefs.status().ok());
  }
  opened.store.reset();
  const bool moved_by_save = !moved_at_open && fs::exists(path + ".damaged-1");
  if (moved_by_save) history_kept = true;
  check_moved(moved_at_open || moved_by_save);

  lines.clear();
  auto store = plat::store::SqlitePrefBackend::open(path, &log);
  FUZZ_CHECK(store != nullptr);
  // A history of another shape is said again; nothing else is.
  FUZZ_CHECK(lines.size() == (history_kept ? 0u : 1u));
  FUZZ_CHECK(store->load_all() == values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  open_as(bytes, plat::store::StorePlace::given);
  open_as(bytes, plat::store::StorePlace::default_place);
  return 0;
}
