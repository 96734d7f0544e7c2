// Whole deals played by the rules alone: deal, calls, thirteen tricks and scoring, no engine.
#include <benchmark/benchmark.h>

#include "players/rules_deal.h"
#include "random/random.h"
#include "rules/cards.h"

namespace {

void RulesOnlyDeal(benchmark::State& state) {
  rnd::Random shuffle_rng(7), human_rng(11);
  auto pile = rules::full_pack();
  int turn = 0;
  for (auto _ : state) {
    rules::fisher_yates(pile, shuffle_rng);
    auto result = players::play_rules_deal(pile, rules::seat_at(turn), human_rng, false, 1);
    benchmark::DoNotOptimize(result);
    turn = (turn + 1) % 4;
  }
  state.counters["deals_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RulesOnlyDeal);

}  // namespace

BENCHMARK_MAIN();
