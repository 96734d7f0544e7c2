/*
 * Covers the small card questions that a player's choice is built from: highest and lowest cards,
 * the nearest card above another, counts, membership and a few special picks. Some take a set,
 * where order plays no part. Others take a hand, where the first card dealt settles ties, so the
 * order of the codes in those tables matters. A search without a result gives no card, written as
 * 99, or no suit. The searches within one suit share a parameterised table, and the rest keep
 * their cases in local ones.
 */
#include "rules/queries.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/typed_cards.h"

namespace {

using Codes = std::vector<std::string>;
using typed_cards::board;
using typed_cards::code;
using typed_cards::hand;
using typed_cards::maybe;
using typed_cards::set;
using typed_cards::suit;

TEST(GetCardRank, ReadsTheRankOrZeroForNoCard) {
  EXPECT_EQ(rules::getCardRank(typed_cards::card("S05")), 5);
  EXPECT_EQ(rules::getCardRank(typed_cards::card("D14")), 14);
  EXPECT_EQ(rules::getCardRank(typed_cards::card("C02")), 2);
  // Zero lies below the lowest real rank of 2, so any card compares higher than a missing one.
  EXPECT_EQ(rules::getCardRank(std::nullopt), 0);
}

TEST(HighestOnBoard, FindsTheSuitOrAnswersNoCard) {
  const rules::Board b = board({"1H05", "2S02", "3H12", "4D14"});
  struct Case {
    const char* suit;
    const char* card;
  };
  // Each suit is judged alone: S02 is the answer for spades although higher cards of other suits
  // lie on the board, and trumps get no preference.
  const std::vector<Case> cases = {{"H", "H12"}, {"S", "S02"}, {"D", "D14"}, {"C", "99"}};
  for (const auto& c : cases) EXPECT_EQ(code(rules::determine_highest_card_on_board(b, suit(c.suit))), c.card) << c.suit;
  EXPECT_EQ(code(rules::determine_highest_card_on_board({}, rules::Suit::Hearts)), "99");
}

// One row gives the cards, the suit and the answers of all four searches, so their results for the
// same input can be compared side by side.
struct SuitSearch {
  const char* name;
  Codes cards;
  const char* suit;
  const char* h_card;  // only for the just-higher and just-lower searches; "99" for no card
  const char* highest;
  const char* lowest;
  const char* just_higher;
  const char* just_lower;
};

// Makes GoogleTest report the row by its name instead of dumping the bytes of the struct.
void PrintTo(const SuitSearch& c, std::ostream* os) { *os << c.name; }

class SuitSearches : public testing::TestWithParam<SuitSearch> {};

TEST_P(SuitSearches, AnswerTheCardOrNoCard) {
  const SuitSearch& c = GetParam();
  const rules::CardSet cards = set(c.cards);
  const rules::Suit s = suit(c.suit);
  EXPECT_EQ(code(rules::determine_highest_card(cards, s)), c.highest);
  EXPECT_EQ(code(rules::determine_lowest_card(cards, s)), c.lowest);
  // Gives the lowest card of the suit above h_card. Without an h_card any card of the suit is high
  // enough, so H03, H09 and H12 give H03.
  EXPECT_EQ(code(rules::determine_just_higher_card(cards, s, maybe(c.h_card))), c.just_higher);
  // Takes the lowest card of the suit and gives it only if it ranks below h_card. With H03 as
  // h_card the lowest card is H03 itself, so there is no answer.
  EXPECT_EQ(code(rules::determine_just_lower_card(cards, s, maybe(c.h_card))), c.just_lower);
}

const Codes kHearts = {"H03", "H09", "H12"};
// Written out of rank order, with a single spade and a single club, so the highest and the lowest
// card of those suits are the same.
const Codes kMixedHand = {"S14", "H07", "C03", "H13", "D02", "H10"};

INSTANTIATE_TEST_SUITE_P(
    Rules, SuitSearches,
    testing::Values(
        SuitSearch{"JustAboveH08", kHearts, "H", "H08", "H12", "H03", "H09", "H03"},
        SuitSearch{"NothingAboveTheTop", kHearts, "H", "H12", "H12", "H03", "99", "H03"},
        // The lowest of the suit, not the nearest card below h_card.
        SuitSearch{"LowerThanH10IsTheLowest", kHearts, "H", "H10", "H12", "H03", "H12", "H03"},
        SuitSearch{"NothingBelowTheBottom", kHearts, "H", "H03", "H12", "H03", "H09", "99"},
        SuitSearch{"NoCardOnBoardMeansLowest", kHearts, "H", "99", "H12", "H03", "H03", "99"},
        SuitSearch{"OtherSuitCardsIgnored", kMixedHand, "S", "S13", "S14", "S14", "S14", "99"},
        SuitSearch{"SuitMissing", kMixedHand, "C", "C14", "C03", "C03", "99", "C03"},
        SuitSearch{"EmptyList", {}, "H", "H08", "99", "99", "99", "99"}),
    [](const testing::TestParamInfo<SuitSearch>& info) { return std::string(info.param.name); });

TEST(JustHigherCard, LogsTheBoardRankAndTheChosenValue) {
  std::vector<std::string> lines;
  // The view is copied into a string because its text need not outlive the call. The lambda refers
  // to the local vector, so the sink must not be used after this test ends.
  const rules::LogSink sink = [&lines](std::string_view line) { lines.emplace_back(line); };
  const rules::CardSet hearts = set(kHearts);
  EXPECT_EQ(code(rules::determine_just_higher_card(hearts, rules::Suit::Hearts, maybe("H08"), &sink)), "H09");
  EXPECT_EQ(code(rules::determine_just_higher_card(hearts, rules::Suit::Hearts, maybe("H12"), &sink)), "99");
  // Each search logs two lines, the board rank first. When nothing is higher, the logged rank is
  // 15, one above the ace, while the returned value is no card.
  EXPECT_EQ(lines, (std::vector<std::string>{"highest bd card rank=8", "higher rank=9", "highest bd card rank=12",
                                             "higher rank=15"}));
}

TEST(AnyColorSearches, FollowValueThenHandOrder) {
  struct Case {
    Codes cards;
    const char* lowest;
    const char* lowest_no_spade;
    const char* highest;
  };
  // Rank decides first and hand order breaks ties, with no preference for any suit. D02 before C02
  // gives D02 both as lowest and as highest, and C14 before S14 stays the highest. For S02 and H05
  // the lowest is S02, but leaving out spades gives H05.
  const std::vector<Case> cases = {
      {{"D02", "C02"}, "D02", "D02", "D02"},
      {{"C14", "S14"}, "C14", "C14", "C14"},
      {{"S02", "H05"}, "S02", "H05", "H05"},
      {{"S03", "S09"}, "S03", "99", "S09"},
      {{"H07", "S14", "C03", "D11"}, "C03", "C03", "S14"},
      {{"H03", "S03", "C03", "D14", "C14"}, "H03", "H03", "D14"},
      {{}, "99", "99", "99"},
  };
  for (const auto& c : cases) {
    const rules::Hand h = hand(c.cards);
    EXPECT_EQ(code(rules::determine_lowest_card_anycolor(h)), c.lowest);
    EXPECT_EQ(code(rules::determine_lowest_card_anycolor_except_spade(h)), c.lowest_no_spade);
    EXPECT_EQ(code(rules::determine_hightest_card_anycolor(h)), c.highest);
  }
}

TEST(Counts, CountOnlyCardsOfTheSuit) {
  const rules::CardSet cards = set({"H03", "S14", "H12", "D05", "H07"});
  struct Case {
    const char* suit;
    int count;
  };
  const std::vector<Case> cases = {{"H", 3}, {"S", 1}, {"D", 1}, {"C", 0}};
  for (const auto& c : cases) {
    // The three functions must agree on the same cards, whichever of them a caller uses.
    EXPECT_EQ(rules::count_this_color_in_hand(cards, suit(c.suit)), c.count) << c.suit;
    EXPECT_EQ(rules::count_of_cards_this_color_on_hand(cards, suit(c.suit)), c.count) << c.suit;
    EXPECT_EQ(rules::count_of_cards_this_color_in_list(cards, suit(c.suit)), c.count) << c.suit;
  }
  EXPECT_EQ(rules::count_this_color_in_hand({}, rules::Suit::Clubs), 0);
}

TEST(Membership, AsksForTheWholeCard) {
  const rules::CardSet list = set({"H03", "S14", "D05"});
  struct Case {
    const char* card;
    bool held;
  };
  // H05 is the telling row: the list has a heart and a five, but not on the same card. A missing
  // card counts as not held.
  const std::vector<Case> cases = {{"S14", true}, {"D05", true}, {"S13", false}, {"H05", false}, {"99", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(rules::check_card_on_hand(list, maybe(c.card)), c.held) << '"' << c.card << '"';
    EXPECT_EQ(rules::card_already_played(maybe(c.card), list), c.held) << '"' << c.card << '"';
  }
  EXPECT_FALSE(rules::check_card_on_hand({}, maybe("S14")));
}

TEST(SahebNoTekka, TakesTheFirstNineTenOrJackOfTheSuit) {
  struct Case {
    Codes cards;
    const char* suit;
    const char* card;
  };
  // Hand order decides, not rank: C11 before C09 gives C11, and swapping them gives C09. The king
  // need not be held, as the third row shows. An eight or a queen does not qualify.
  const std::vector<Case> cases = {
      {{"C13", "C11", "C09"}, "C", "C11"},
      {{"C13", "C09", "C11"}, "C", "C09"},
      {{"C10", "D09", "C09", "C11"}, "C", "C10"},
      {{"D10", "C13", "C08", "C12"}, "C", "99"},
      {{"C13", "D10"}, "D", "D10"},
      {{"H14", "H08"}, "H", "99"},
      {{}, "C", "99"},
  };
  for (const auto& c : cases) EXPECT_EQ(code(rules::choose_card_with_saheb_no_tekka(hand(c.cards), suit(c.suit))), c.card);
}

TEST(ThirteenthCard, TakesTheFirstSideCardOfASuitNobodyElseHolds) {
  struct Case {
    const char* name;
    Codes cards;
    Codes others;
    const char* card;
  };
  // In the first row S05 is passed over as a spade and D03 because D09 is still out. No heart is
  // out, so H02 is taken ahead of H14, which comes later in the hand.
  const std::vector<Case> cases = {
      {"first in hand order, whatever its value", {"S05", "D03", "H02", "H14"}, {"S14", "C05", "D09"}, "H02"},
      {"spades never count", {"S05", "D03"}, {"D09", "C02"}, "99"},
      {"every suit still out", {"C03", "D04", "H05"}, {"C14", "D14", "H14"}, "99"},
      {"nothing out at all", {"D07", "C03"}, {}, "D07"},
      {"empty hand", {}, {"C02"}, "99"},
  };
  for (const auto& c : cases) EXPECT_EQ(code(rules::get_13th_card(hand(c.cards), set(c.others))), c.card) << c.name;
}

TEST(ColorWithNoHighCards, NamesTheFirstSideSuitWithoutQueenKingOrAce) {
  struct Case {
    Codes cards;
    const char* suit;
  };
  // The whole hand has to be looked at before a suit is named: D05 comes first in the second row,
  // but the later D14 rules diamonds out. A jack does not count as high. A side suit that is not
  // held is no answer, so a hand of spades alone gives none.
  const std::vector<Case> cases = {
      {{"S02", "H12", "D05", "C03", "H03", "D13"}, "C"},
      {{"D05", "H04", "D14"}, "H"},
      {{"H11", "D14"}, "H"},
      {{"C12", "D13", "H14", "C02", "D02", "H02"}, ""},
      {{"S02", "S03"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    const std::optional<rules::Suit> s = rules::get_color_with_no_high_cards(hand(c.cards));
    EXPECT_EQ(s ? std::string(1, rules::letter_of(*s)) : std::string(), c.suit);
  }
}

TEST(HighCardCount, CountsQueensKingsAndAcesOfTheSuit) {
  const rules::CardSet cards = set({"H12", "H13", "H14", "H11", "S14", "D12", "H02"});
  struct Case {
    const char* suit;
    int count;
  };
  // Hearts hold five cards but count 3, since H11 and H02 fall outside queen to ace. Spades are
  // counted like any other suit.
  const std::vector<Case> cases = {{"H", 3}, {"S", 1}, {"D", 1}, {"C", 0}};
  for (const auto& c : cases) EXPECT_EQ(rules::get_high_card_cnt(suit(c.suit), cards), c.count) << c.suit;
}

}  // namespace
