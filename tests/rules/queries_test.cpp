#include "rules/queries.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using rules::Cards;

// Entries that are no card; every search and count must pass over them.
const Cards kMalformed = {"", "9", "X", "H", "H0", "ZZZ", "H1X", "99", "H00", "H15", "S1"};

Cards with_malformed(Cards cards) {
  Cards mixed;
  for (std::size_t i = 0; i < cards.size() || i < kMalformed.size(); ++i) {
    if (i < kMalformed.size()) mixed.push_back(kMalformed[i]);
    if (i < cards.size()) mixed.push_back(cards[i]);
  }
  return mixed;
}

TEST(GetCardRank, ReadsTheValueOrZeroForNoCard) {
  struct Case {
    const char* card;
    int rank;
  };
  const std::vector<Case> cases = {
      {"S05", 5}, {"D14", 14}, {"C02", 2}, {"H10", 10}, {"99", 0},  {"", 0},   {"H00", 0}, {"C00", 0},
      {"9", 0},   {"X", 0},    {"H", 0},   {"H0", 0},   {"ZZZ", 0}, {"H1X", 0}, {"H15", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::getCardRank(c.card), c.rank) << '"' << c.card << '"';
}

TEST(HighestOnBoard, FindsTheSuitOrAnswersTheSuitWithZeroes) {
  const Cards board = {"1H05", "2S02", "3H12", "4D14"};
  struct Case {
    const char* suit;
    const char* card;
  };
  const std::vector<Case> cases = {{"H", "H12"}, {"S", "S02"}, {"D", "D14"}, {"C", "C00"}};
  for (const auto& c : cases) EXPECT_EQ(rules::determine_highest_card_on_board(board, c.suit), c.card) << c.suit;
  EXPECT_EQ(rules::getCardRank(rules::determine_highest_card_on_board(board, "C")), 0);
  EXPECT_EQ(rules::determine_highest_card_on_board({}, "H"), "H00");
}

TEST(HighestOnBoard, SkipsShortAndMalformedEntries) {
  const Cards board = {"", "1", "3H1", "H14", "9H13", "2H1X", "4H09"};
  EXPECT_EQ(rules::determine_highest_card_on_board(board, "H"), "H09");
}

struct SuitSearch {
  const char* name;
  Cards cards;
  const char* suit;
  const char* h_card;  // only for the just-higher and just-lower searches
  const char* highest;
  const char* lowest;
  const char* just_higher;
  const char* just_lower;
};

void PrintTo(const SuitSearch& c, std::ostream* os) { *os << c.name; }

class SuitSearches : public testing::TestWithParam<SuitSearch> {};

TEST_P(SuitSearches, AnswerTheCardOrNoCard) {
  const SuitSearch& c = GetParam();
  EXPECT_EQ(rules::determine_highest_card(c.cards, c.suit), c.highest);
  EXPECT_EQ(rules::determine_lowest_card(c.cards, c.suit), c.lowest);
  EXPECT_EQ(rules::determine_just_higher_card(c.cards, c.suit, c.h_card), c.just_higher);
  EXPECT_EQ(rules::determine_just_lower_card(c.cards, c.suit, c.h_card), c.just_lower);
}

TEST_P(SuitSearches, IgnoreMalformedEntries) {
  const SuitSearch& c = GetParam();
  const Cards mixed = with_malformed(c.cards);
  EXPECT_EQ(rules::determine_highest_card(mixed, c.suit), c.highest);
  EXPECT_EQ(rules::determine_lowest_card(mixed, c.suit), c.lowest);
  EXPECT_EQ(rules::determine_just_higher_card(mixed, c.suit, c.h_card), c.just_higher);
  EXPECT_EQ(rules::determine_just_lower_card(mixed, c.suit, c.h_card), c.just_lower);
}

const Cards kHearts = {"H03", "H09", "H12"};
const Cards kMixedHand = {"S14", "H07", "C03", "H13", "D02", "H10"};

INSTANTIATE_TEST_SUITE_P(
    Rules, SuitSearches,
    testing::Values(
        SuitSearch{"JustAboveH08", kHearts, "H", "H08", "H12", "H03", "H09", "H03"},
        SuitSearch{"NothingAboveTheTop", kHearts, "H", "H12", "H12", "H03", "99", "H03"},
        // The lowest of the suit, not the nearest card below h_card.
        SuitSearch{"LowerThanH10IsTheLowest", kHearts, "H", "H10", "H12", "H03", "H12", "H03"},
        SuitSearch{"NothingBelowTheBottom", kHearts, "H", "H03", "H12", "H03", "H09", "99"},
        SuitSearch{"NoCardOnBoardMeansLowest", kHearts, "H", "99", "H12", "H03", "H03", "99"},
        SuitSearch{"ZeroValueOnBoardMeansLowest", kHearts, "H", "C00", "H12", "H03", "H03", "99"},
        SuitSearch{"LeadingZeroKept", kMixedHand, "H", "H08", "H13", "H07", "H10", "H07"},
        SuitSearch{"OtherSuitCardsIgnored", kMixedHand, "S", "S13", "S14", "S14", "S14", "99"},
        SuitSearch{"SuitMissing", kMixedHand, "C", "C14", "C03", "C03", "99", "C03"},
        SuitSearch{"EmptyList", {}, "H", "H08", "99", "99", "99", "99"},
        SuitSearch{"SuitArgumentNotALetter", kMixedHand, "", "H08", "99", "99", "99", "99"},
        SuitSearch{"SuitArgumentTooLong", kMixedHand, "HH", "H08", "99", "99", "99", "99"}),
    [](const testing::TestParamInfo<SuitSearch>& info) { return std::string(info.param.name); });

TEST(JustHigherCard, LogsTheBoardRankAndTheChosenValue) {
  std::vector<std::string> lines;
  const rules::LogSink sink = [&lines](std::string_view line) { lines.emplace_back(line); };
  EXPECT_EQ(rules::determine_just_higher_card(kHearts, "H", "H08", &sink), "H09");
  EXPECT_EQ(rules::determine_just_higher_card(kHearts, "H", "H12", &sink), "99");
  EXPECT_EQ(lines, (std::vector<std::string>{"highest bd card rank=8", "higher rank=9", "highest bd card rank=12",
                                             "higher rank=15"}));
}

TEST(AnyColorSearches, FollowValueThenListOrder) {
  struct Case {
    Cards cards;
    const char* lowest;
    const char* lowest_no_spade;
    const char* highest;
  };
  const std::vector<Case> cases = {
      {{"D02", "C02"}, "D02", "D02", "D02"},
      {{"C14", "S14"}, "C14", "C14", "C14"},
      {{"S02", "H05"}, "S02", "H05", "H05"},
      {{"S03", "S09"}, "S03", "99", "S09"},
      {{"H07", "S14", "C03", "D11"}, "C03", "C03", "S14"},
      {{}, "99", "99", "00"},
      {kMalformed, "99", "99", "00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::determine_lowest_card_anycolor(c.cards), c.lowest);
    EXPECT_EQ(rules::determine_lowest_card_anycolor_except_spade(c.cards), c.lowest_no_spade);
    EXPECT_EQ(rules::determine_hightest_card_anycolor(c.cards), c.highest);
    const Cards mixed = with_malformed(c.cards);
    EXPECT_EQ(rules::determine_lowest_card_anycolor(mixed), c.lowest);
    EXPECT_EQ(rules::determine_lowest_card_anycolor_except_spade(mixed), c.lowest_no_spade);
    EXPECT_EQ(rules::determine_hightest_card_anycolor(mixed), c.highest);
  }
}

TEST(Counts, CountOnlyCardsOfTheSuit) {
  const Cards hand = with_malformed({"H03", "S14", "H12", "D05", "H07"});
  struct Case {
    const char* suit;
    int count;
  };
  const std::vector<Case> cases = {{"H", 3}, {"S", 1}, {"D", 1}, {"C", 0}, {"", 0}, {"HS", 0}, {"X", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::count_this_color_in_hand(hand, c.suit), c.count) << c.suit;
    EXPECT_EQ(rules::count_of_cards_this_color_on_hand(hand, c.suit), c.count) << c.suit;
    EXPECT_EQ(rules::count_of_cards_this_color_in_list(hand, c.suit), c.count) << c.suit;
  }
  EXPECT_EQ(rules::count_this_color_in_hand({}, "C"), 0);
}

TEST(Membership, ComparesWholeCodes) {
  const Cards list = {"H03", "S14", "D05", "", "H1X"};
  struct Case {
    const char* card;
    bool held;
  };
  const std::vector<Case> cases = {{"S14", true}, {"D05", true}, {"S13", false}, {"S1", false},
                                   {"S140", false}, {"", false},  {"H1X", false}, {"99", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::check_card_on_hand(list, c.card), c.held) << '"' << c.card << '"';
    EXPECT_EQ(rules::card_already_played(c.card, list), c.held) << '"' << c.card << '"';
  }
  EXPECT_FALSE(rules::check_card_on_hand({}, "S14"));
  EXPECT_FALSE(rules::card_already_played("S14", {}));
}

TEST(SahebNoTekka, TakesTheFirstNineTenOrJackOfTheSuit) {
  struct Case {
    Cards cards;
    const char* suit;
    const char* card;
  };
  const std::vector<Case> cases = {
      {{"C13", "C11", "C09"}, "C", "C11"},
      {{"C13", "C09", "C11"}, "C", "C09"},
      {{"D10", "C13", "C08", "C12"}, "C", "99"},
      {{"C13", "D10"}, "D", "D10"},
      {{"H14", "H08"}, "H", "99"},
      {with_malformed({"C11"}), "C", "C11"},
      {{}, "C", "99"},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::choose_card_with_saheb_no_tekka(c.cards, c.suit), c.card);
}

TEST(ThirteenthCard, TakesTheFirstSideCardOfASuitNobodyElseHolds) {
  struct Case {
    const char* name;
    Cards cards;
    Cards others;
    const char* card;
  };
  const std::vector<Case> cases = {
      {"first in hand order, whatever its value", {"S05", "D03", "H02", "H14"}, {"S14", "C05", "D09"}, "H02"},
      {"spades never count", {"S05", "D03"}, {"D09", "C02"}, "99"},
      {"every suit still out", {"C03", "D04", "H05"}, {"C14", "D14", "H14"}, "99"},
      {"nothing out at all", {"D07", "C03"}, {}, "D07"},
      {"malformed entries are no suit", {"", "H1X", "C03"}, {"C1", "H", "D05"}, "C03"},
      {"empty hand", {}, {"C02"}, "99"},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::get_13th_card(c.cards, c.others), c.card) << c.name;
}

TEST(ColorWithNoHighCards, NamesTheFirstSideSuitWithoutQueenKingOrAce) {
  struct Case {
    Cards cards;
    const char* suit;
  };
  const std::vector<Case> cases = {
      {{"S02", "H12", "D05", "C03", "H03", "D13"}, "C"},
      {{"D05", "H04", "D14"}, "H"},
      {{"H11", "D14"}, "H"},
      {{"C12", "D13", "H14", "C02", "D02", "H02"}, ""},
      {{"S02", "S03"}, ""},
      {{}, ""},
      {with_malformed({"D12", "C09"}), "C"},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::get_color_with_no_high_cards(c.cards), c.suit);
}

TEST(HighCardCount, CountsQueensKingsAndAcesOfTheSuit) {
  const Cards hand = with_malformed({"H12", "H13", "H14", "H11", "S14", "D12", "H02"});
  struct Case {
    const char* suit;
    int count;
  };
  const std::vector<Case> cases = {{"H", 3}, {"S", 1}, {"D", 1}, {"C", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(rules::get_high_card_cnt(c.suit, hand), c.count) << c.suit;
}

}  // namespace
