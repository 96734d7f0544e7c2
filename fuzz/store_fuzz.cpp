// The store opened from an arbitrary file: the game must always end up with a store that takes
// its saves and gives them back, whatever the file held before.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// On a memory file system when there is one: every commit syncs.
fs::path work_dir() {
  static const fs::path dir = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "spadetricks-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    return fs::path(pattern);
  }();
  return dir;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = work_dir();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const std::string path = (dir / "prefs.db").string();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  std::vector<std::string> lines;
  plat::Log log;
  log.capture_into(&lines);
  auto store = plat::store::SqlitePrefBackend::open(path, &log);
  FUZZ_CHECK(store != nullptr);
  const bool moved = fs::exists(path + ".damaged-1");
  FUZZ_CHECK(lines.size() == (moved ? 1u : 0u));
  // A file moved aside is kept exactly as it was.
  if (moved) FUZZ_CHECK(read_file(path + ".damaged-1") == bytes);

  std::map<std::string, plat::PrefValue> values = store->load_all();
  const plat::PrefChanges save = {{"NOG", 3}, {"TURN", 2}, {"YOUR_SCORE2", -40}, {"volumePref", 0.5f}};
  FUZZ_CHECK(store->commit(save));
  store.reset();
  for (const auto& [key, value] : save) values[key] = value;

  lines.clear();
  store = plat::store::SqlitePrefBackend::open(path, &log);
  FUZZ_CHECK(store != nullptr);
  FUZZ_CHECK(lines.empty());
  FUZZ_CHECK(store->load_all() == values);
  return 0;
}
