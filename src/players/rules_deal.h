#pragma once
// One deal played by the rules alone, in the trick loop's order, with no engine: for tests and benchmarks.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/cards.h"

namespace players {

struct TrickPlay {
  int seat;
  std::string card;
  int mrk;  // -1 for the human seat
};

struct RulesDealResult {
  std::array<rules::Cards, 4> hands;  // by seat index, in the order dealt
  std::array<int, 4> calls, taken, scores;
  std::vector<std::array<TrickPlay, 4>> tricks;
  std::vector<int> winners;
};

// pile: 52 codes in dealing order; card c goes to seat index (turn + c) % 4. Every seat calls
// calculate_no_of_pits of its hand; the human seat plays a uniformly random allowed card drawn from
// human_rng. The seat at turn leads the first trick, each trick's winner leads the next.
RulesDealResult play_rules_deal(const rules::Cards& pile, int turn, std::mt19937& human_rng, bool neg_on,
                                int allowance);

}  // namespace players
