// One decision at a time: the call estimate and the three card choosers, each timed over positions
// met in seeded deals. The deals are replayed here move by move (the human seat's cards taken from
// play_rules_deal's own record), so every position is one a computer seat really faced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "players/choosers.h"
#include "players/memory.h"
#include "players/rules_deal.h"
#include "rules/calls.h"
#include "rules/cards.h"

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
void collect(const players::RulesDealResult& r, int turn, int deal, Positions& out) {
  for (const auto& hand : r.hands) out.hands.push_back(hand.set());
  std::array<Hand, 4> held = r.hands;
  std::array<int, 4> won{};
  rules::CardSet played;
  int leader = turn + 1;
  for (std::size_t t = 0; t < r.tricks.size(); ++t) {
    SeatView v;
    v.hand_cnt = static_cast<int>(t);
    v.played = played;
    for (int k = 0; k < 4; ++k) {
      const players::TrickPlay& p = r.tricks[t][static_cast<std::size_t>(k)];
      const int seat = rules::number_of(p.seat);
      if (seat != (leader - 1 + k) % 4 + 1) fail("a seat out of turn", deal);
      Hand& hand = held[static_cast<std::size_t>(seat - 1)];
      if (p.seat != rules::Seat::You) {
        SeatView seen = v;
        seen.player = p.seat;
        seen.hand = hand;
        seen.others = players::getOthersCradsList(p.seat, held[0].set(), held[1].set(), held[2].set(), held[3].set());
        seen.call = r.calls[static_cast<std::size_t>(seat - 1)];
        seen.taken = won[static_cast<std::size_t>(seat - 1)];
        players::Choice c;
        if (k == 0 && t == 0) {
          c = players::choose_first_card_of_turn(seen.hand);
          out.first_leads.push_back(seen.hand);
        } else if (k == 0) {
          c = players::choose_first_card_subsequent_hand(seen);
          out.later_leads.push_back(seen);
        } else {
          c = players::choose_card_to_play(seen, seen.hand.set());
          out.follows.push_back(seen);
        }
        if (c.card != p.card) fail("a chooser answered another card than the deal played", deal);
      }
      hand.erase(p.card);
      v.board.push_back({p.seat, p.card});
      if (k == 0) v.round_color = p.card.suit();
    }
    const int winner = rules::number_of(r.winners[t]);
    ++won[static_cast<std::size_t>(winner - 1)];
    for (const rules::Play& p : v.board) played.add(p.card);
    leader = winner;
  }
}

// Enough deals for every rule family to come up, few enough that the positions stay in cache as a
// seat's own lists do in play.
constexpr int kDeals = 40;

const Positions& positions() {
  static const Positions all = [] {
    Positions p;
    std::mt19937 shuffle_rng(2718), human_rng(31415);
    auto pile = rules::full_pack();
    for (int deal = 0; deal < kDeals; ++deal) {
      rules::fisher_yates(pile, shuffle_rng);
      const int turn = deal % 4;
      collect(players::play_rules_deal(pile, rules::seat_at(turn), human_rng, false, 1), turn, deal, p);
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
