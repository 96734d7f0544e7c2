// The match history's costs: a deal's save with its history into the SQLite store, reading the
// history back as a statistics screen does on opening, and the figures and the export over it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench_history.h"
#include "platform/core/app.h"
#include "platform/store/sqlite_prefs.h"
#include "scores/history_csv.h"
#include "scores/statistics.h"

namespace {

namespace fs = std::filesystem;

using bench_history::deal_write;
using bench_history::matches;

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
  for (auto _ : state) benchmark::DoNotOptimize(statistics::compute(plat::summarize(history)));
}
BENCHMARK(ComputeStatistics)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void CsvExport(benchmark::State& state) {
  const plat::MatchHistory history = matches(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string csv = history::csv_header();
    for (const plat::MatchRecord& match : history) csv += history::csv_rows(match);
    benchmark::DoNotOptimize(csv);
  }
}
BENCHMARK(CsvExport)->Arg(1000)->Unit(benchmark::kMillisecond);

// The figures as the statistics screen reads them, from the store's summaries.
void StatisticsFromTheStore(benchmark::State& state) {
  TempStore t;
  if (!t.store) return state.SkipWithError("no store");
  plat::HistoryWrites all;
  for (int m = 1; m <= state.range(0); ++m)
    for (int d = 1; d <= 12; ++d) all.push_back(deal_write(m, d));
  if (!t.store->commit_with_history({}, all)) return state.SkipWithError("commit failed");
  plat::Prefs prefs(t.store);
  for (auto _ : state) benchmark::DoNotOptimize(statistics::of(prefs));
}
BENCHMARK(StatisticsFromTheStore)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Another process holding the store's write lock until the pipe closes.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      const bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      const char answer = held ? 'y' : 'n';
      char go = 0;
      if (write(ready[1], &answer, 1) != 1 || read(release[0], &go, 1) < 0) _exit(1);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char answer = 0;
    held_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~WriteLock() {
    if (release_ >= 0) close(release_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// Every frame saves a deal into a store another program holds: the save is kept for a later try
// and the frame goes on. The figure that counts is the longest frame.
void FrameWhileTheStoreIsLocked(benchmark::State& state) {
  TempStore t;
  if (!t.store || !t.store->commit({{"NOG", 1}})) return state.SkipWithError("no store");
  WriteLock lock((t.dir / "prefs.db").string());
  if (!lock.held()) return state.SkipWithError("no lock");
  plat::AppConfig config;
  config.prefs = t.store;
  plat::App app(std::move(config));
  double longest = 0;
  int deal = 0;
  for (auto _ : state) {
    app.prefs().set_int("NOG", deal % 12 + 1);
    app.prefs().add_history(deal_write(1 + deal / 12, deal % 12 + 1));
    ++deal;
    const auto start = std::chrono::steady_clock::now();
    app.frame(0.02);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (app.prefs().status().trouble != plat::StoreTrouble::locked) state.SkipWithError("the lock did not hold");
  state.counters["longest_ms"] = longest;
}
BENCHMARK(FrameWhileTheStoreIsLocked)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
