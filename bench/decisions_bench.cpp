// One decision at a time: the call estimate and the three card choosers, each timed over positions
// met in seeded deals. The deals are replayed here move by move (the human seat's cards taken from
// play_rules_deal's own record), so every position is one a computer seat really faced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "players/choosers.h"
#include "players/classic.h"
#include "players/rules_deal.h"
#include "random/random.h"
#include "rules/calls.h"
#include "rules/cards.h"
#include "rules/deal.h"

namespace {

using players::SeatView;
using rules::Hand;

struct Positions {
  std::vector<rules::CardSet> hands;  // every seat's thirteen cards, as dealt
  std::vector<Hand> first_leads;      // the hand of a computer seat that opens a deal
  std::vector<SeatView> later_leads;
  std::vector<SeatView> follows;
};

[[noreturn]] void fail(const char* what, int deal) {
  std::fprintf(stderr, "decisions_bench: %s in deal %d\n", what, deal);
  std::abort();
}

// Walks the deal's record and notes the view each computer seat decided from, checking on the way
// that the choosers still answer the recorded card.
void collect(const players::RulesDealResult& r, rules::Seat first, int deal, Positions& out) {
  for (const auto& hand : r.hands) out.hands.push_back(hand.set());
  rules::Deal d(r.hands, first);
  for (const rules::Seat s : rules::kSeats) d.set_call(s, r.calls[static_cast<std::size_t>(rules::index_of(s))]);
  for (const auto& trick : r.tricks) {
    for (const players::TrickPlay& p : trick) {
      if (p.seat != d.to_play()) fail("a seat out of turn", deal);
      if (p.seat != rules::Seat::You) {
        players::Choice c;
        if (d.board().empty() && d.tricks_done() == 0) {
          out.first_leads.push_back(d.hand(p.seat));
          c = players::choose_first_card_of_turn(out.first_leads.back());
        } else if (d.board().empty()) {
          out.later_leads.push_back(players::seat_view(d));
          c = players::choose_first_card_subsequent_hand(out.later_leads.back());
        } else {
          out.follows.push_back(players::seat_view(d));
          c = players::choose_card_to_play(out.follows.back(), out.follows.back().hand.set());
        }
        if (c.card != p.card) fail("a chooser answered another card than the deal played", deal);
      }
      d.play(p.card);
    }
  }
}

// Enough deals for every rule family to come up, few enough that the positions stay in cache as a
// seat's own lists do in play.
constexpr int kDeals = 40;

const Positions& positions() {
  static const Positions all = [] {
    Positions p;
    rnd::Random shuffle_rng(2718), human_rng(31415);
    auto pile = rules::full_pack();
    for (int deal = 0; deal < kDeals; ++deal) {
      rules::fisher_yates(pile, shuffle_rng);
      const rules::Seat first = rules::seat_at(deal % 4);
      collect(players::play_rules_deal(pile, first, human_rng, false, 1), first, deal, p);
    }
    return p;
  }();
  return all;
}

template <class T, class F>
void each_position(benchmark::State& state, const std::vector<T>& list, F decide) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(decide(list[i]));
    if (++i == list.size()) i = 0;
  }
  state.counters["positions"] = static_cast<double>(list.size());
}

void CallEstimate(benchmark::State& state) {
  each_position(state, positions().hands, [](const rules::CardSet& hand) { return rules::calculate_no_of_pits(hand); });
}
void FirstLead(benchmark::State& state) {
  each_position(state, positions().first_leads,
                [](const Hand& hand) { return players::choose_first_card_of_turn(hand); });
}
void LaterLead(benchmark::State& state) {
  each_position(state, positions().later_leads,
                [](const SeatView& v) { return players::choose_first_card_subsequent_hand(v); });
}
void Follow(benchmark::State& state) {
  each_position(state, positions().follows, [](const SeatView& v) { return players::choose_card_to_play(v, v.hand.set()); });
}

BENCHMARK(CallEstimate);
BENCHMARK(FirstLead);
BENCHMARK(LaterLead);
BENCHMARK(Follow);

}  // namespace

BENCHMARK_MAIN();
