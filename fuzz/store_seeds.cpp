// Writes the store files the store target starts from, as the game leaves them: new, with settings
// saved, and in the middle of a match. Usage: store_seeds DIR
#include <filesystem>
#include <string>

#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"

namespace {

bool write_store(const std::string& path, const plat::PrefChanges& values) {
  std::filesystem::remove(path);
  auto store = plat::store::SqlitePrefBackend::open(path, nullptr);
  return store && store->commit(values);
}

plat::PrefChanges mid_match(int deals) {
  plat::PrefChanges values = {{"FirstPlay", -1},       {"TimesLaunched", 4}, {"NEG_FLAG", 1},
                              {"NO_OF_TRICKS_FOR_NEG", 1}, {"volumePref", 0.9f}, {"speedPref", 0.99f},
                              {"NOG", deals},          {"TURN", 3}};
  for (const char* prefix : {"YOUR_SCORE", "WEST_SCORE", "NORTH_SCORE", "EAST_SCORE"}) {
    for (int i = 0; i < deals; ++i) values.emplace_back(prefix + std::to_string(i), 10 * (i % 5) - 20);
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  const bool ok = write_store(dir + "/new.db", {}) &&
                  write_store(dir + "/settings.db", {{"FirstPlay", -1}, {"volumePref", 0.9f}, {"speedPref", 0.99f}}) &&
                  write_store(dir + "/mid_match.db", mid_match(7));
  return ok ? 0 : 1;
}
