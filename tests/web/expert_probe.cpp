// A page's module that asks the Expert's worker as the game does and lets the browser test and the
// bench look at each answer (expert_worker_test.mjs drives it). One request is out at a time; a new
// one drops the one before, as at the table.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "expert/wire.h"
#include "expert/worker.h"
#include "players/rules_deal.h"
#include "random/random.h"

namespace {

constexpr int kDeals = 8;

struct Position {
  expert::SeatKnowledge knowledge;
  bool call = false;
};

// Every card of a few seeded deals played by the rules, from each seat's side, then each seat's
// call having heard the calls before its own.
std::vector<Position> make_positions() {
  std::vector<Position> cards, calls;
  for (int deal = 0; deal < kDeals; ++deal) {
    rnd::Random shuffle_rng(static_cast<unsigned>(deal)), human_rng(5);
    auto pile = rules::full_pack();
    rules::fisher_yates(pile, shuffle_rng);
    const int turn = deal % 4;
    const auto r = players::play_rules_deal(pile, rules::seat_at(turn), human_rng, false, 0);
    for (int place = 0; place < 4; ++place) {
      const int me = (turn + place) % 4;
      Position p{{}, true};
      p.knowledge.seat = rules::seat_at(me);
      p.knowledge.hand = r.hands[static_cast<std::size_t>(me)];
      p.knowledge.turn = turn;
      for (int c = 0; c < place; ++c) p.knowledge.calls[static_cast<std::size_t>((turn + c) % 4)] = r.calls[(turn + c) % 4];
      calls.push_back(p);
    }
    if (deal >= kDeals / 2) continue;  // half as many deals of cards: each has 52
    for (int i = 0; i < 52; ++i) {
      const int me = rules::index_of(r.tricks[i / 4][i % 4].seat);
      Position p;
      p.knowledge.seat = rules::seat_at(me);
      p.knowledge.hand = r.hands[static_cast<std::size_t>(me)];
      p.knowledge.turn = turn;
      for (int s = 0; s < 4; ++s) p.knowledge.calls[static_cast<std::size_t>(s)] = r.calls[s];
      for (int j = 0; j < i; ++j) p.knowledge.add_play(r.tricks[j / 4][j % 4].seat, r.tricks[j / 4][j % 4].card);
      cards.push_back(p);
    }
  }
  cards.insert(cards.end(), calls.begin(), calls.end());
  return cards;
}

const std::vector<Position>& positions() {
  static const std::vector<Position> all = make_positions();
  return all;
}

struct Asked {
  int position = 0;
  expert::Budget budget;
  std::uint64_t seed = 0;
  expert::CardTicket card;
  expert::CallTicket call;
};

std::unique_ptr<expert::Worker> worker;
Asked asked;
int direct_samples = 0;  // of the last decision made here

const Position& asked_position() { return positions().at(static_cast<std::size_t>(asked.position)); }

expert::Progress progress() {
  return asked_position().call ? asked.call.progress() : asked.card.progress();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int probe_positions() { return static_cast<int>(positions().size()); }
EMSCRIPTEN_KEEPALIVE int probe_is_call(int i) { return positions().at(static_cast<std::size_t>(i)).call ? 1 : 0; }
// The human's seat asks for a hint; the others play or call.
EMSCRIPTEN_KEEPALIVE int probe_seat(int i) {
  return rules::index_of(positions().at(static_cast<std::size_t>(i)).knowledge.seat);
}

// samples 0 is the table's budget; cap_seconds 0 is no cap; method 1 is the tree search.
EMSCRIPTEN_KEEPALIVE void probe_ask(int i, int samples, int method, double cap_seconds, double seed) {
  if (!worker) worker = std::make_unique<expert::Worker>();
  asked.position = i;
  asked.budget = expert::Budget{};
  asked.budget.method = method == 1 ? expert::Method::Tree : expert::Method::Flat;
  if (samples > 0) asked.budget.samples = asked.budget.call_samples = samples;
  asked.budget.max_seconds = cap_seconds;
  asked.seed = static_cast<std::uint64_t>(seed);
  const expert::SeatKnowledge& k = asked_position().knowledge;
  if (asked_position().call) {
    asked.call = worker->ask_call(k, asked.budget, asked.seed);
  } else {
    asked.card = worker->ask_card(k, asked.budget, asked.seed);
  }
}

// 0 waiting, 1 thinking, 2 ready, 3 dropped.
EMSCRIPTEN_KEEPALIVE int probe_progress() { return static_cast<int>(progress()); }

// The samples the answer played, and those its budget allows.
EMSCRIPTEN_KEEPALIVE int probe_samples() {
  return asked_position().call ? asked.call.get().samples : asked.card.get().samples;
}
EMSCRIPTEN_KEEPALIVE int probe_budget_samples() {
  return asked_position().call ? asked.budget.call_samples : asked.budget.samples;
}

// Decides the answered request again here, on the page's own thread and with no cap, and compares
// the two decisions byte for byte: 1 the same.
EMSCRIPTEN_KEEPALIVE int probe_same_as_direct() {
  const expert::SeatKnowledge& k = asked_position().knowledge;
  expert::Budget b = asked.budget;
  b.max_seconds = 0;
  if (asked_position().call) {
    const expert::CallDecision d = expert::decide_call(k, b, asked.seed);
    direct_samples = d.samples;
    return expert::wire::write_decision(asked.call.get()) == expert::wire::write_decision(d);
  }
  const expert::CardDecision d = expert::decide_card(k, b, asked.seed);
  direct_samples = d.samples;
  return expert::wire::write_decision(asked.card.get()) == expert::wire::write_decision(d);
}

// The samples of that decision made here: what the worker plays unless the cap cuts in.
EMSCRIPTEN_KEEPALIVE int probe_direct_samples() { return direct_samples; }

// The worker goes, with whatever it was searching.
EMSCRIPTEN_KEEPALIVE void probe_end_worker() { worker.reset(); }

}  // extern "C"
