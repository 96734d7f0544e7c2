// The match history's costs: a deal's save with its history into the SQLite store, reading the
// history back as a statistics screen does on opening, and the figures and the export over it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/sqlite_prefs.h"
#include "scores/history_csv.h"
#include "scores/statistics.h"

namespace {

namespace fs = std::filesystem;

// Every field follows from the two numbers, so the same match and deal give an equal record
// wherever it is built; LoadHistory relies on this to rebuild its writes.
plat::HistoryWrite deal_write(int match, int deal) {
  plat::HistoryWrite w;
  w.match_id = match;
  w.started_utc = 1'800'000'000 + 3600 * match;
  w.deal = {deal, match % 2 == 0, match % 3, {}};
  for (int seat = 0; seat < 4; ++seat) {
    // For match 1, deal 1, seat 0 this gives 2, 1 and 10 * 2 - 20 + 0 = 0; the third number stays
    // within -20 to 43.
    w.deal.seats[static_cast<std::size_t>(seat)] = {(match + deal + seat) % 5, (match * deal + seat) % 6,
                                                    10 * ((match + deal) % 7) - 20 + seat,
                                                    seat == 0 ? "human" : "classic"};
  }
  // Only the twelfth deal carries an end time and a position from 1 to 4, so a match cut short
  // before it has neither.
  if (deal == 12) {
    w.ended_utc = w.started_utc + 1800;
    w.position = match % 4 + 1;
  }
  return w;
}

plat::MatchHistory matches(int n) {
  plat::MatchHistory history;
  for (int m = 1; m <= n; ++m)
    for (int d = 1; d <= 12; ++d) plat::add_to_history(history, deal_write(m, d));
  return history;
}

// A store of its own in a fresh temporary folder, removed when done.
struct TempStore {
  TempStore() {
    // mkdtemp writes the folder's real name over the X's in place, so it needs this writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "spadetricks-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : std::string();
    store = plat::store::SqlitePrefBackend::open((fs::path(dir) / "prefs.db").string(), nullptr);
  }
  ~TempStore() {
    // Our reference to the store is dropped first, so that the database is not still held from
    // here when its folder is deleted.
    store.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }
  fs::path dir;
  std::shared_ptr<plat::store::SqlitePrefBackend> store;
};

// The frame that saves a deal: NOG, TURN and the four score lists' entries, and the deal's history.
void DealSaveWithHistory(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("no store");
  int d = 0;
  for (auto _ : state) {
    // Twelve deals make a match: d = 11 is match 1, deal 12, and d = 12 is match 2, deal 1.
    const int match = d / 12 + 1, deal = d % 12 + 1;
    plat::PrefChanges frame = {{"NOG", deal}, {"TURN", deal % 4}};
    // The score entries grow with the deal, so a frame holds from 6 changes at deal 1 to 50 at
    // deal 12.
    for (const char* list : {"YOUR_SCORE", "WEST_SCORE", "NORTH_SCORE", "EAST_SCORE"})
      for (int i = 0; i < deal; ++i) frame.emplace_back(list + std::to_string(i), i);
    if (!t.store->commit_with_history(frame, {deal_write(match, deal)})) return state.SkipWithError("commit failed");
    ++d;
  }
}
// Wall-clock time, because waiting on the disk uses no CPU time.
BENCHMARK(DealSaveWithHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadHistory(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("no store");
  plat::HistoryWrites all;
  // Flattens the matches into one write per deal, 1200 for 100 matches, all stored by a single
  // commit before timing starts.
  for (const plat::MatchRecord& m : matches(static_cast<int>(state.range(0))))
    for (const plat::DealRecord& d : m.deals) all.push_back(deal_write(m.id, d.deal));
  if (!t.store->commit_with_history({}, all)) return state.SkipWithError("commit failed");
  for (auto _ : state) benchmark::DoNotOptimize(t.store->load_history());
}
BENCHMARK(LoadHistory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void ComputeStatistics(benchmark::State& state) {
  const plat::MatchHistory history = matches(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(statistics::compute(history));
}
BENCHMARK(ComputeStatistics)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void CsvExport(benchmark::State& state) {
  const plat::MatchHistory history = matches(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(history::to_csv(history));
}
BENCHMARK(CsvExport)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
