#include "rules/cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using rules::Cards;

TEST(Deck, HoldsFiftyTwoDistinctCodesInGenerationOrder) {
  const Cards deck = rules::GenerateDeck();
  ASSERT_EQ(deck.size(), 52u);
  EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), 52u);
  EXPECT_EQ(deck[0], "C02");
  EXPECT_EQ(deck[12], "C14");
  EXPECT_EQ(deck[13], "D02");
  EXPECT_EQ(deck[51], "S14");
  for (const auto& code : deck) EXPECT_TRUE(rules::is_card_code(code)) << code;
}

TEST(Deck, FaceIndexIsThePositionInGenerationOrder) {
  const Cards deck = rules::GenerateDeck();
  for (std::size_t i = 0; i < deck.size(); ++i) EXPECT_EQ(rules::face_index(deck[i]), static_cast<int>(i)) << deck[i];
}

// Hand layout sorts codes as plain strings and relies on that giving suit order, then value order.
TEST(Deck, StringOrderOfCodesIsGenerationOrder) {
  Cards shuffled = rules::GenerateDeck();
  std::mt19937 gen(7);
  rules::fisher_yates(shuffled, gen);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, rules::GenerateDeck());
}

TEST(CardCode, WritesTheValueWithTwoDigits) {
  struct Case {
    char suit;
    int value;
    const char* code;
  };
  const std::vector<Case> cases = {{'H', 5, "H05"}, {'S', 14, "S14"}, {'D', 10, "D10"}, {'C', 2, "C02"}, {'H', 0, "H00"}};
  for (const auto& c : cases) EXPECT_EQ(rules::card_code(c.suit, c.value), c.code);
}

TEST(CardCode, RecognisesOnlyWellFormedCodes) {
  struct Case {
    const char* text;
    bool is_card;
  };
  const std::vector<Case> cases = {
      {"C02", true}, {"S14", true}, {"H10", true},  {"D09", true},  {"", false},    {"9", false},
      {"X", false},  {"H", false},  {"H0", false},  {"ZZZ", false}, {"H1X", false}, {"99", false},
      {"H00", false}, {"H01", false}, {"H15", false}, {"X05", false}, {"h05", false}, {"H05 ", false},
      {"2S14", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::is_card_code(c.text), c.is_card) << '"' << c.text << '"';
    EXPECT_EQ(rules::face_index(c.text) >= 0, c.is_card) << '"' << c.text << '"';
  }
}

TEST(Shuffle, KeepsTheSameFiftyTwoCodes) {
  for (std::uint32_t seed : {1u, 2u, 99u, 123456u}) {
    Cards deck = rules::GenerateDeck();
    std::mt19937 gen(seed);
    rules::fisher_yates(deck, gen);
    EXPECT_NE(deck, rules::GenerateDeck()) << seed;
    std::sort(deck.begin(), deck.end());
    EXPECT_EQ(deck, rules::GenerateDeck()) << seed;
  }
}

TEST(Shuffle, LeavesListsOfZeroAndOneElementsUnchanged) {
  std::mt19937 gen(5);
  Cards empty;
  rules::fisher_yates(empty, gen);
  EXPECT_TRUE(empty.empty());
  Cards one = {"H05"};
  rules::fisher_yates(one, gen);
  EXPECT_EQ(one, Cards{"H05"});
}

TEST(Shuffle, SameSeedGivesTheSameOrder) {
  Cards a = rules::GenerateDeck();
  Cards b = rules::GenerateDeck();
  std::mt19937 gen_a(2024), gen_b(2024);
  rules::fisher_yates(a, gen_a);
  rules::fisher_yates(b, gen_b);
  EXPECT_EQ(a, b);
}

// Drawing from 0..n-2 instead of 0..n-1 would still shuffle but reach only the cyclic orders.
TEST(Shuffle, ReachesEveryOrderOfThreeElements) {
  std::set<std::vector<int>> seen;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    std::vector<int> list = {0, 1, 2};
    std::mt19937 gen(seed);
    rules::fisher_yates(list, gen);
    seen.insert(list);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
