#pragma once
// One deal played by the rules alone, in the trick loop's order, with no engine: for tests and benchmarks.
#include <array>

#include "random/random.h"
#include "rules/cards.h"

namespace players {

struct TrickPlay {
  rules::Seat seat = rules::Seat::You;
  rules::Card card;
  int mrk = 0;  // -1 for the human seat
};

struct RulesDealResult {
  std::array<rules::Hand, 4> hands;  // by seat index, in the order dealt
  std::array<int, 4> calls, taken, scores;
  std::array<std::array<TrickPlay, 4>, 13> tricks;
  std::array<rules::Seat, 13> winners;
};

// pile: the 52 cards in dealing order; card c goes to the seat c places after first. Every seat calls
// as a Classic seat; the human seat plays a uniformly random allowed card drawn from human_rng, the
// others the Classic card. first leads the first trick, each trick's winner leads the next.
RulesDealResult play_rules_deal(const std::array<rules::Card, 52>& pile, rules::Seat first, rnd::Random& human_rng,
                                bool neg_on, int allowance);

}  // namespace players
