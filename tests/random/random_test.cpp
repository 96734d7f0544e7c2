#include "random/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The published xoshiro256** seeded through splitmix64, worked out apart from this code: a library
// or a compiler that drew otherwise would deal other hands from the same seed.
TEST(Random, ASeedGivesTheSameNumbersWhereverItRuns) {
  struct Case {
    std::uint64_t seed;
    std::vector<std::uint64_t> first;
  };
  const std::vector<Case> cases = {
      {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
      {7, {0xb358faf74ef9765aull, 0x475c3d964f482cd2ull, 0xd6f1d349952c7996ull}},
      {~0ull, {0x8f5520d52a7ead08ull, 0xc476a018caa1802dull, 0x81de31c0d260469eull}},
  };
  for (const Case& c : cases) {
    rnd::Random rng(c.seed);
    for (const std::uint64_t want : c.first) EXPECT_EQ(rng.next(), want) << "seed " << c.seed;
  }
}

// The draw the shuffle makes, pinned too: the bound is taken from the high bits, not by a modulo.
TEST(Random, BelowDrawsTheSamePlacesWhereverItRuns) {
  rnd::Random rng(7);
  std::vector<std::uint32_t> drawn;
  for (int i = 0; i < 10; ++i) drawn.push_back(rng.below(52));
  EXPECT_EQ(drawn, (std::vector<std::uint32_t>{36, 14, 43, 51, 51, 45, 3, 5, 20, 7}));
}

TEST(Random, BelowStaysUnderItsBoundAndReachesEveryValue) {
  for (const std::uint32_t n : {1u, 2u, 3u, 13u, 52u}) {
    rnd::Random rng(n);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const std::uint32_t v = rng.below(n);
      ASSERT_LT(v, n);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), n);
  }
}

// With a bound of three quarters of 2^32, a plain modulo gives the lowest third of the values half
// the draws, and a scaled draw with no rejection gives the multiples of three half of them.
TEST(Random, BelowFavoursNoValueOfALargeBound) {
  const std::uint32_t n = 0xC0000000u;
  rnd::Random rng(11);
  const int draws = 30000;
  int low_third = 0, multiples_of_three = 0;
  for (int i = 0; i < draws; ++i) {
    const std::uint32_t v = rng.below(n);
    low_third += v < n / 3;
    multiples_of_three += v % 3 == 0;
  }
  EXPECT_NEAR(low_third / double(draws), 1 / 3.0, 0.02);
  EXPECT_NEAR(multiples_of_three / double(draws), 1 / 3.0, 0.02);
}

TEST(Random, BetweenIncludesBothEnds) {
  struct Case {
    int lo, hi;
  };
  for (const Case c : {Case{-3, 3}, Case{5, 5}, Case{0, 1}, Case{400, 1700}}) {
    rnd::Random rng(static_cast<std::uint64_t>(c.hi));
    std::set<int> seen;
    for (int i = 0; i < 30000; ++i) {
      const int v = rng.between(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1));
  }
}

// Every value is a whole number of 2^-53: a draw made from 32 bits would never have the last one set.
TEST(Random, RealDrawsTakeFiftyThreeBits) {
  rnd::Random rng(3);
  int last_bit_set = 0;
  for (int i = 0; i < 200; ++i) {
    const double u = rng.unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    const double steps = std::ldexp(u, 53);
    ASSERT_EQ(steps, std::floor(steps));
    last_bit_set += std::fmod(steps, 2.0) == 1.0;
  }
  EXPECT_GT(last_bit_set, 50);
  for (int i = 0; i < 200; ++i) {
    const double r = rng.real(-0.45, 0.45);
    ASSERT_GE(r, -0.45);
    ASSERT_LT(r, 0.45);
  }
}

TEST(Random, ChanceComesAsOftenAsAsked) {
  struct Case {
    double p;
    double lo, hi;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{0.15, 0.14, 0.16}, Case{0.5, 0.49, 0.51}}) {
    rnd::Random rng(5);
    int yes = 0;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) yes += rng.chance(c.p);
    EXPECT_GE(yes / double(draws), c.lo) << c.p;
    EXPECT_LE(yes / double(draws), c.hi) << c.p;
  }
}

}  // namespace
