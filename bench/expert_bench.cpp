// The expert seat's decisions at the table's sample budget, one thread: a call, and cards over a
// whole seeded deal (early cards cost the most, forced ones nothing).
#include <benchmark/benchmark.h>

#include <vector>

#include "expert/search.h"
#include "players/rules_deal.h"
#include "random/random.h"

namespace {

// What each seat knew before each card of a few seeded deals played by the rules.
std::vector<expert::SeatKnowledge> card_positions() {
  std::vector<expert::SeatKnowledge> out;
  for (int deal = 0; deal < 4; ++deal) {
    rnd::Random shuffle_rng(static_cast<unsigned>(deal)), human_rng(5);
    auto pile = rules::full_pack();
    rules::fisher_yates(pile, shuffle_rng);
    const int turn = deal % 4;
    const auto r = players::play_rules_deal(pile, rules::seat_at(turn), human_rng, false, 0);
    for (int i = 0; i < 52; ++i) {
      const int me = rules::index_of(r.tricks[i / 4][i % 4].seat);
      expert::SeatKnowledge k;
      k.seat = rules::seat_at(me);
      k.hand = r.hands[me];
      k.turn = turn;
      for (int s = 0; s < 4; ++s) k.calls[s] = r.calls[s];
      for (int j = 0; j < i; ++j) k.add_play(r.tricks[j / 4][j % 4].seat, r.tricks[j / 4][j % 4].card);
      out.push_back(k);
    }
  }
  return out;
}

void ExpertCard(benchmark::State& state) {
  const auto positions = card_positions();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(expert::decide_card(positions[i], expert::Budget{}, i));
    i = (i + 1) % positions.size();
  }
}
BENCHMARK(ExpertCard)->Unit(benchmark::kMillisecond);

void ExpertCall(benchmark::State& state) {
  auto positions = card_positions();
  std::size_t i = 0;
  for (auto _ : state) {
    expert::SeatKnowledge k = positions[(i % 4) * 52];
    k.calls = {};
    benchmark::DoNotOptimize(expert::decide_call(k, expert::Budget{}, i));
    ++i;
  }
}
BENCHMARK(ExpertCall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
