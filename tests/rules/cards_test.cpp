/*
 * Checks cards from single codes up to a shuffled pack. The pack's generation order, clubs,
 * diamonds, hearts, spades with ranks 2 to 14 in each, is the base for the rest: face_index
 * numbers it, card sets iterate in it, and the shuffle tests sort back to it. Sets and hands are
 * contrasted, since a hand keeps the order it was dealt. The shuffle is tested for losing no card,
 * for repeatability by seed and for even spread.
 */
#include "rules/cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "random/random.h"
#include "support/typed_cards.h"

namespace {

using rules::Card;
using rules::CardSet;
using rules::Suit;
using typed_cards::card;
using typed_cards::code;

TEST(Pack, HoldsFiftyTwoDistinctCardsInGenerationOrder) {
  const auto pack = rules::full_pack();
  CardSet all;
  for (const Card c : pack) all.add(c);
  // Adding a card twice would leave the set short of 52, so the size proves the cards distinct.
  EXPECT_EQ(all.size(), 52);
  EXPECT_EQ(pack[0].code(), "C02");
  EXPECT_EQ(pack[12].code(), "C14");
  EXPECT_EQ(pack[13].code(), "D02");
  EXPECT_EQ(pack[51].code(), "S14");
  // The index is thirteen per suit plus rank minus two: D02 is 13 + 0 = 13 and S14 is 39 + 12 =
  // 51.
  for (std::size_t i = 0; i < pack.size(); ++i) EXPECT_EQ(pack[i].face_index(), static_cast<int>(i)) << code(pack[i]);
}

TEST(CardCode, WritesTheRankWithTwoDigitsAndReadsItBack) {
  struct Case {
    Suit suit;
    int rank;
    const char* code;
  };
  const std::vector<Case> cases = {
      {Suit::Hearts, 5, "H05"}, {Suit::Spades, 14, "S14"}, {Suit::Diamonds, 10, "D10"}, {Suit::Clubs, 2, "C02"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Card(c.suit, c.rank).code(), c.code);
    // A parse without a result compares unequal to any card, so a rejected code fails here too.
    EXPECT_EQ(Card::parse(c.code), Card(c.suit, c.rank)) << c.code;
  }
}

TEST(CardCode, ReadsOnlyWellFormedCodes) {
  struct Case {
    const char* text;
    bool is_card;
  };
  // A valid code is one upper-case suit letter and exactly two digits from 02 to 14, with nothing
  // before or after. "99" is refused although the helper writes it for an absent card.
  const std::vector<Case> cases = {
      {"C02", true}, {"S14", true}, {"H10", true},  {"D09", true},  {"", false},    {"9", false},
      {"X", false},  {"H", false},  {"H0", false},  {"ZZZ", false}, {"H1X", false}, {"99", false},
      {"H00", false}, {"H01", false}, {"H15", false}, {"X05", false}, {"h05", false}, {"H05 ", false},
      {"2S14", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Card::parse(c.text).has_value(), c.is_card) << '"' << c.text << '"';
}

TEST(CardSet, AnswersTheSuitQuestionsOfItsCards) {
  const CardSet s = typed_cards::set({"H03", "H09", "H12", "S14", "D02"});
  EXPECT_EQ(s.size(), 5);
  EXPECT_EQ(s.count(Suit::Hearts), 3);
  EXPECT_EQ(s.count(Suit::Clubs), 0);
  EXPECT_EQ(code(s.highest(Suit::Hearts)), "H12");
  EXPECT_EQ(code(s.lowest(Suit::Hearts)), "H03");
  // A void suit yields no card, written "99", and its top rank is 0, below any real rank.
  EXPECT_EQ(code(s.highest(Suit::Clubs)), "99");
  EXPECT_EQ(s.top(Suit::Clubs), 0);
  EXPECT_EQ(s.low(Suit::Spades), 14);
  EXPECT_TRUE(s.holds(Suit::Spades, 14));
  EXPECT_FALSE(s.holds(Suit::Spades, 13));
  EXPECT_TRUE(s.contains(card("D02")));
}

TEST(CardSet, FindsTheCardJustAboveARank) {
  const CardSet s = typed_cards::set({"H03", "H09", "H12", "S14"});
  struct Case {
    int rank;
    const char* above;
  };
  // The comparison is strict: from rank 3 the answer is H09, not H03. The rank asked about need
  // not be held, so 0 and 2 both give H03.
  const std::vector<Case> cases = {
      {0, "H03"}, {2, "H03"}, {3, "H09"}, {8, "H09"}, {9, "H12"}, {12, "99"}, {14, "99"},
  };
  for (const auto& c : cases) EXPECT_EQ(code(s.lowest_above(Suit::Hearts, c.rank)), c.above) << "rank " << c.rank;
  EXPECT_EQ(code(s.lowest_above(Suit::Spades, 13)), "S14");
  EXPECT_EQ(code(s.lowest_above(Suit::Spades, 14)), "99");
}

TEST(CardSet, IteratesSuitBySuitLowRankFirst) {
  CardSet s = typed_cards::set({"S14", "C05", "H02", "C02", "D13"});
  std::vector<std::string> seen;
  for (const Card c : s) seen.push_back(c.code());
  EXPECT_EQ(seen, (std::vector<std::string>{"C02", "C05", "D13", "H02", "S14"}));
  s.remove(card("C05"));
  EXPECT_FALSE(s.contains(card("C05")));
  EXPECT_EQ(s.size(), 4);
}

TEST(Hand, KeepsTheOrderDealtThroughRemovals) {
  rules::Hand h = typed_cards::hand({"S14", "C05", "H02", "C02", "D13"});
  EXPECT_TRUE(h.erase(card("C05")));
  EXPECT_FALSE(h.erase(card("C05")));
  // Erasing closes the gap without moving the others; swapping the last card into the hole would
  // put D13 second.
  EXPECT_EQ(typed_cards::codes(h), (std::vector<std::string>{"S14", "H02", "C02", "D13"}));
  EXPECT_EQ(h.set(), typed_cards::set({"S14", "H02", "C02", "D13"}));
  EXPECT_TRUE(h.erase(card("D13")));
  EXPECT_EQ(h.back().code(), "C02");
}

TEST(Shuffle, KeepsTheSameFiftyTwoCards) {
  for (std::uint32_t seed : {1u, 2u, 99u, 123456u}) {
    auto pack = rules::full_pack();
    rnd::Random gen(seed);
    rules::fisher_yates(pack, gen);
    // A shuffle that did nothing would pass the sorted comparison below, so a changed order is
    // required first.
    EXPECT_NE(pack, rules::full_pack()) << seed;
    std::sort(pack.begin(), pack.end(), [](Card a, Card b) { return a.face_index() < b.face_index(); });
    EXPECT_EQ(pack, rules::full_pack()) << seed;
  }
}

TEST(Shuffle, LeavesListsOfZeroAndOneElementsUnchanged) {
  rnd::Random gen(5);
  // Size minus one wraps round for an empty list if computed unsigned, which would send a loop far
  // out of range.
  std::vector<int> empty;
  rules::fisher_yates(empty, gen);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {5};
  rules::fisher_yates(one, gen);
  EXPECT_EQ(one, std::vector<int>{5});
}

// The draws depend on the length alone: codes and cards shuffled with the same seed end alike.
TEST(Shuffle, SameSeedGivesTheSameOrderWhateverTheList) {
  auto pack = rules::full_pack();
  std::vector<std::string> names;
  for (const Card c : pack) names.push_back(c.code());
  // Each shuffle advances its generator, so the two lists need separate ones with equal seeds.
  rnd::Random gen_a(2024), gen_b(2024);
  rules::fisher_yates(pack, gen_a);
  rules::fisher_yates(names, gen_b);
  for (std::size_t i = 0; i < pack.size(); ++i) EXPECT_EQ(pack[i].code(), names[i]);
}

// Drawing from 0..n-2 instead of 0..n-1 would still shuffle but reach only the cyclic orders.
TEST(Shuffle, ReachesEveryOrderOfThreeElements) {
  std::set<std::vector<int>> seen;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    std::vector<int> list = {0, 1, 2};
    rnd::Random gen(seed);
    rules::fisher_yates(list, gen);
    seen.insert(list);
  }
  // Three elements have 3! = 6 orders, of which just two are the cyclic ones.
  EXPECT_EQ(seen.size(), 6u);
}

// Each card ends in each of the 52 places about equally often over many seeds: a draw that leaves
// out the slot being filled, or swaps every slot with any slot, favours some places.
TEST(Shuffle, PutsEveryCardInEveryPlaceAboutEquallyOften) {
  constexpr int kShuffles = 52 * 1000;
  std::vector<std::array<int, 52>> count(52);  // [card's place in the full pack][place after the shuffle]
  const auto pack = rules::full_pack();
  for (std::uint64_t seed = 0; seed < kShuffles; ++seed) {
    std::array<int, 52> order;
    for (int i = 0; i < 52; ++i) order[static_cast<std::size_t>(i)] = i;
    rnd::Random gen(seed);
    rules::fisher_yates(order, gen);
    // The array started as 0 to 51, so order[place] names the card that landed there by its
    // original index.
    for (std::size_t place = 0; place < 52; ++place) ++count[static_cast<std::size_t>(order[place])][place];
  }
  // 1000 expected in each cell, a spread of about 31: five spreads either way.
  double chi_square = 0;
  for (std::size_t c = 0; c < 52; ++c)
    for (std::size_t place = 0; place < 52; ++place) {
      const int n = count[c][place];
      EXPECT_NEAR(n, 1000, 160) << pack[c].code() << " in place " << place;
      // Sums the squared deviations so that many small biases show even when each cell passes:
      // 2704 cells off by 40 would add 1.6 each, about 4326, far over the limit of 2961.
      chi_square += (n - 1000.0) * (n - 1000.0) / 1000.0;
    }
  // 51 * 51 degrees of freedom: a mean of 2601 and a spread of about 72.
  EXPECT_LT(chi_square, 2601 + 5 * 72);
}

}  // namespace
