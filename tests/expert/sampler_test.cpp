#include "expert/sampler.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "positions.h"
#include "random/random.h"

namespace {

using expert::DealFacts;
using expert::DealSampler;

// Every sample must give each other seat exactly its number of cards, no card of a suit it showed out
// of, and between them every unseen card exactly once.
void check_samples(const expert::SeatKnowledge& k, int samples, const std::string& where) {
  SCOPED_TRACE(where);
  const DealFacts f = expert::read_facts(k);
  const DealSampler sampler(f);
  ASSERT_TRUE(sampler.possible());
  rnd::Random rng(99);
  std::array<rules::Hand, 4> hands;
  for (int i = 0; i < samples; ++i) {
    sampler.deal(rng, hands);
    rules::CardSet all;
    int dealt = 0;
    for (int s = 0; s < 4; ++s) {
      if (s == rules::index_of(f.me)) continue;
      ASSERT_EQ(static_cast<int>(hands[s].size()), f.sizes[s]) << "seat index " << s;
      for (const rules::Card c : hands[s]) {
        EXPECT_FALSE(f.voids[s] >> rules::index_of(c.suit()) & 1u) << c.code() << " to a seat void in its suit";
      }
      all |= hands[s].set();
      dealt += static_cast<int>(hands[s].size());
    }
    ASSERT_EQ(all, f.unseen);
    ASSERT_EQ(dealt, f.unseen.size()) << "a card dealt twice";
  }
}

TEST(DealSampler, RespectsSizesAndVoidsAndDealsEachUnseenCardOnce) {
  struct Case {
    int seed, turn, me, cards;
  };
  // Cuts from seeded deals: the start, before and after the seat's own turn, and late in the deal.
  const std::array<Case, 8> cases = {{{1, 0, 1, 0}, {2, 1, 2, 5}, {3, 2, 3, 18}, {4, 3, 0, 27},
                                      {5, 0, 2, 33}, {6, 1, 3, 41}, {7, 2, 1, 46}, {8, 3, 2, 50}}};
  int void_cases = 0;
  for (const Case& c : cases) {
    const auto r = expert_test::seeded_deal(c.seed, c.turn);
    const auto k = expert_test::cut(r, c.turn, c.me, c.cards);
    const DealFacts f = expert::read_facts(k);
    for (int s = 0; s < 4; ++s) void_cases += s != rules::index_of(f.me) && f.voids[s] != 0;
    check_samples(k, 300, "seed " + std::to_string(c.seed) + " after " + std::to_string(c.cards) + " cards");
  }
  // The table must hold seats that showed out, or the void check above proves nothing.
  EXPECT_GE(void_cases, 3);
}

TEST(DealSampler, TwoSeatsOutOfASuitLeaveItAllToTheThird) {
  // Hearts led by West; North and East cannot follow, so the two hearts still out are West's.
  const auto k = expert_test::knowledge_of({.me = 0,
                                            .turn = 1,
                                            .winners = std::vector<int>(10, 1),
                                            .hand = {"H14", "H04", "C05"},
                                            .board = {"2H10", "3S02", "4D02"},
                                            .elsewhere = {"H02", "H03", "C06", "C07", "C08", "C09"}});
  const DealFacts f = expert::read_facts(k);
  ASSERT_EQ(f.voids[2], 1u << rules::index_of(rules::Suit::Hearts));
  ASSERT_EQ(f.voids[3], 1u << rules::index_of(rules::Suit::Hearts));
  check_samples(k, 200, "two seats out of hearts");
  const DealSampler sampler(f);
  rnd::Random rng(5);
  std::array<rules::Hand, 4> hands;
  for (int i = 0; i < 50; ++i) {
    sampler.deal(rng, hands);
    EXPECT_EQ(hands[1].set(), typed_cards::set({"H02", "H03"}));
  }
}

TEST(DealSampler, WithNothingKnownEachCardGoesToEachSeatEquallyOften) {
  const auto r = expert_test::seeded_deal(11, 0);
  const auto k = expert_test::cut(r, 0, 2, 0);
  const DealFacts f = expert::read_facts(k);
  const DealSampler sampler(f);
  rnd::Random rng(3);
  std::array<rules::Hand, 4> hands;
  std::array<std::array<int, 4>, 64> seen{};
  const int n = 3000;
  for (int i = 0; i < n; ++i) {
    sampler.deal(rng, hands);
    for (int s = 0; s < 4; ++s)
      for (const rules::Card c : hands[s]) ++seen[c.bit()][s];
  }
  for (const rules::Card c : f.unseen) {
    for (int s : {0, 1, 3}) {
      // One third each; 3000 draws put a fair share within about 0.026 of it three times in four hundred.
      EXPECT_NEAR(seen[c.bit()][s] / double(n), 1.0 / 3, 0.04) << c.code() << " to seat index " << s;
    }
  }
}

}  // namespace
