#pragma once
// Deals the cards a seat cannot see to the other three seats, uniformly over every deal that agrees
// with what it knows: each seat gets exactly as many cards as it still holds, and none of a suit it has
// shown out of.
#include <array>

#include "expert/knowledge.h"
#include "random/random.h"
#include "rules/cards.h"

namespace expert {

class DealSampler {
 public:
  explicit DealSampler(const DealFacts& facts);

  // False when nothing agrees with the facts (they contradict each other).
  bool possible() const { return ways_[0][cap_[0]][cap_[1]] > 0; }

  // The other seats' hands, by seat index; the sampling seat's entry is left empty. Each hand is in
  // ascending card order.
  void deal(rnd::Random& rng, std::array<rules::Hand, 4>& hands) const;

 private:
  template <class Visit>
  void for_each_split(int s, int a, int b, Visit&& visit) const;

  std::array<int, 3> others_{};  // seat indexes of the other three seats
  std::array<int, 3> cap_{};     // their hand sizes
  std::array<std::array<rules::Card, 13>, 4> suit_cards_{};
  std::array<int, 4> suit_count_{};
  std::array<std::array<bool, 4>, 3> may_hold_{};  // [other][suit]
  std::array<int, 5> left_{};                      // cards of suits s.. still to deal
  // Number of ways to deal suits s..3 when the first two others still take a and b cards.
  std::array<std::array<std::array<double, 14>, 14>, 5> ways_{};
};

}  // namespace expert
