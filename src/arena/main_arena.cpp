// spadetricks-arena: the expert seat against the Classic one, deal by deal over the same cards.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/number.h"
#include "arena/duplicate.h"

namespace {

// The nearest-rank percentile, always one of the values and never a blend of two: for p 0.5, five
// values give ceil(2.5) - 1 = 2, the middle one, and four give index 1, the lower of the middle
// pair. v is a copy because it gets sorted.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(at, v.size() - 1)];
}

void row(const char* name, const std::string& value) { std::printf("%-32s %s\n", name, value.c_str()); }

// f may use one to three floating-point conversions; the arguments it does not name are ignored.
// Text past 127 characters is cut off.
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "Duplicate play: every deal is played twice from the same cards and the same leader, once with the seat "
      "under test Classic and once Expert, the other seats Classic. The seat under test rotates over West, North "
      "and East from deal to deal. The human seat (You) is played by the Classic rule lists here."};
  // Has to come before the options are added, since each takes over these defaults when it is
  // created; the help then shows the values the variables hold here.
  cli.option_defaults()->always_capture_default();
  int deals = 200, jobs = 1;
  std::uint64_t seed = 1;
  std::string record_path, neg = "off";
  arena::Settings settings;
  cli.add_option("--deals", deals, "number of deals, each played both ways")->check(option_checks::above_zero("500"));
  cli.add_option("--seed", seed, "seeds the deals and the searches, so a run can be repeated")
      ->transform(option_checks::seed());
  cli.add_option("--jobs", jobs, "threads; the results do not depend on it")->check(CLI::Range(1, 256));
  cli.add_option("--record", record_path, "write both plays of every deal as JSON lines");
  cli.add_option("--neg", neg, "the negative-score option")->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--allowance", settings.allowance, "tricks over the call before it turns negative")
      ->check(CLI::Range(0, 2));
  cli.add_option("--samples", settings.budget.samples, "deals the expert samples per card")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--call-samples", settings.budget.call_samples, "deals the expert samples per call")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--call-fit", settings.budget.call_fit, "how strongly heard calls shape the sampled hands (0 off)")
      ->check(option_checks::finite_range(0.0, 20.0));
  std::string lookahead = "on";
  cli.add_option("--call-lookahead", lookahead, "judge calls again by playouts in which the seat looks one card ahead")
      ->check(CLI::IsMember({"on", "off"}));
  std::string method = "flat";
  cli.add_option("--method", method, "the expert's card search: flat over the legal cards, or a tree over its own")
      ->check(CLI::IsMember({"flat", "tree"}));
  std::string search = "both";
  cli.add_option("--search", search, "what the expert seat searches: its calls, its cards or both")
      ->check(CLI::IsMember({"calls", "cards", "both"}));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return option_checks::parse_failed(cli, e, argc, argv);
  }
  settings.neg_on = neg == "on";
  settings.budget.call_lookahead = lookahead == "on";
  settings.budget.method = method == "tree" ? expert::Method::Tree : expert::Method::Flat;
  // Each value switches off the other kind of search: "calls" leaves search_cards false, "cards"
  // leaves search_calls false, and "both" leaves the two on.
  settings.search_calls = search != "cards";
  settings.search_cards = search != "calls";

  // Opened before any deal is played, so a path that cannot be written ends the run at once and
  // not after all the searching.
  std::ofstream record;
  if (!record_path.empty()) {
    record.open(record_path);
    if (!record) {
      std::cerr << "spadetricks-arena: cannot write " << record_path << "\n";
      return 2;
    }
  }

  // One slot per deal, made before the threads start. Each thread writes only the slots of the
  // deals it drew and the vector never grows, so no lock is needed.
  std::vector<arena::DuplicateResult> results(static_cast<std::size_t>(deals));
  std::atomic<int> next{0};
  const auto work = [&] {
    // fetch_add hands each deal number to one thread only. A thread stops at its first number past
    // the end, so a slow deal holds up just the thread playing it.
    for (int i; (i = next.fetch_add(1)) < deals;) results[static_cast<std::size_t>(i)] = arena::play_duplicate(seed, i, settings);
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the main thread works too, and starts no more threads than there are
  // deals: 8 jobs for 3 deals add 2 threads.
  for (int j = 1; j < std::min(jobs, deals); ++j) pool.emplace_back(work);
  work();
  // The results may be read only after every thread has been joined.
  for (auto& t : pool) t.join();

  double sum_c = 0, sum_e = 0, sum_d = 0, sum_d2 = 0;
  int exact_c = 0, exact_e = 0;
  std::vector<double> card_ms, call_ms;
  // Summed in deal order on one thread, so the floating-point sums and the record's lines come out
  // in the same order for any number of jobs.
  for (int i = 0; i < deals; ++i) {
    const arena::DuplicateResult& r = results[static_cast<std::size_t>(i)];
    const int seat = arena::seat_under_test(i);
    // The two scores come from the same cards and leader, so the interval is built on their
    // difference within each deal, not on two separate averages.
    const double diff = r.searched.scores[seat] - r.classic.scores[seat];
    sum_c += r.classic.scores[seat];
    sum_e += r.searched.scores[seat];
    sum_d += diff;
    sum_d2 += diff * diff;
    exact_c += r.classic.taken[seat] == r.classic.calls[seat];
    exact_e += r.searched.taken[seat] == r.searched.calls[seat];
    card_ms.insert(card_ms.end(), r.searched.card_ms.begin(), r.searched.card_ms.end());
    // One entry per deal, 0 when calls are not searched; card_ms stays empty when cards are not,
    // and percentile then gives 0.
    call_ms.push_back(r.searched.call_ms);
    if (record) {
      record << arena::record_line(r.classic, i + 1, arena::turn_of(i), settings) << "\n"
             << arena::record_line(r.searched, i + 1, arena::turn_of(i), settings) << "\n";
    }
  }
  const double n = deals;
  const double mean = sum_d / n;
  // The sample variance from the running sums. Differences of 10 and 30 have mean 20 and squares
  // adding to 1000, so (1000 - 2 * 400) / 1 = 200, and half becomes 1.96 * sqrt(200 / 2) = 19.6. A
  // single deal has no spread to measure and gets 0.
  const double var = n > 1 ? (sum_d2 - n * mean * mean) / (n - 1) : 0;
  // Rounding can bring the variance just below 0 when the differences are all but equal; max keeps
  // that out of the square root.
  const double half = 1.96 * std::sqrt(std::max(0.0, var) / n);

  std::printf("negative-score option %s, allowance %d; %d samples per card, %d per call; seed %llu\n",
              settings.neg_on ? "on" : "off", settings.allowance, settings.budget.samples, settings.budget.call_samples,
              static_cast<unsigned long long>(seed));
  row("deals", std::to_string(deals));
  row("mean score per deal, Classic", fmt("%.2f", sum_c / n));
  row("mean score per deal, Expert", fmt("%.2f", sum_e / n));
  row("difference (95% CI)", fmt("%+.2f (%.2f..%.2f)", mean, mean - half, mean + half));
  row("calls made exactly, Classic", fmt("%.1f %%", 100.0 * exact_c / n));
  row("calls made exactly, Expert", fmt("%.1f %%", 100.0 * exact_e / n));
  row("decision time per card", fmt("median %.2f ms, p99 %.2f ms", percentile(card_ms, 0.5), percentile(card_ms, 0.99)));
  row("decision time per call", fmt("median %.2f ms, p99 %.2f ms", percentile(call_ms, 0.5), percentile(call_ms, 0.99)));
  std::printf("expert minus classic: %+.2f points per deal (95%% CI %.2f..%.2f) over %d deals\n", mean, mean - half,
              mean + half, deals);
  return 0;
}
