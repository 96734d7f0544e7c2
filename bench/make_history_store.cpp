// Not a benchmark: writes a store holding a long history, for scripts/bench to start the game on.
// Usage: make_history_store STORE MATCHES
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_history.h"
#include "platform/store/sqlite_prefs.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int matches = std::atoi(argv[2]);
  std::filesystem::remove(argv[1]);
  auto store = plat::store::SqlitePrefBackend::open(argv[1], nullptr);
  if (!store || matches < 1) return 1;
  // A player in the middle of a match, as the game leaves its store after a deal.
  if (!store->commit({{"FirstPlay", -1}, {"TimesLaunched", 40}, {"NOG", 3}, {"TURN", 1}, {"YOUR_SCORE0", 20}})) return 1;
  constexpr int kMatchesPerCommit = 1000;
  for (int first = 1; first <= matches; first += kMatchesPerCommit) {
    plat::HistoryWrites writes;
    for (int m = first; m < first + kMatchesPerCommit && m <= matches; ++m)
      for (int d = 1; d <= 12; ++d) writes.push_back(bench_history::deal_write(m, d));
    if (!store->commit_with_history({}, writes)) return 1;
  }
  return 0;
}
