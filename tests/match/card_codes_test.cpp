// The code lists of the game layer read as typed cards: odd entries are passed over, the answers come
// back as the trick loop names them.
#include "match/card_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "random/random.h"
#include "rules/cards.h"

namespace {

using card_codes::Cards;

// Codes run suit by suit, clubs, diamonds, hearts, spades, with values 02 to 14 inside each suit,
// so D02 sits at index 13. face_index must give back that same position for each code, so a change
// to the generation order has to be made in both.
TEST(CardCodes, DeckHoldsFiftyTwoDistinctCodesInGenerationOrder) {
  const Cards deck = card_codes::GenerateDeck();
  ASSERT_EQ(deck.size(), 52u);
  EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), 52u);
  EXPECT_EQ(deck[0], "C02");
  EXPECT_EQ(deck[51], "S14");
  for (std::size_t i = 0; i < deck.size(); ++i) EXPECT_EQ(card_codes::face_index(deck[i]), static_cast<int>(i));
}

// Hand layout sorts codes as plain strings and relies on that giving suit order, then value order.
TEST(CardCodes, StringOrderOfCodesIsGenerationOrder) {
  // The two-digit value is what makes this hold: "H02" sorts before "H10", while an unpadded "H2"
  // would sort after it. The fixed seed makes the shuffle the same on each run.
  Cards shuffled = card_codes::GenerateDeck();
  rnd::Random gen(7);
  rules::fisher_yates(shuffled, gen);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, card_codes::GenerateDeck());
}

TEST(CardCodes, BoardEntriesNeedASeatDigitAndACode) {
  struct Case {
    const char* entry;
    const char* card;
  };
  // An entry is a seat digit from 1 to 4 followed by a three-character code with a value from 02
  // to 14. Seats 0 and 5, the value 15 and a fourth code character all give the empty string.
  const std::vector<Case> cases = {{"2S14", "S14"}, {"1C02", "C02"}, {"4H10", "H10"}, {"5S14", ""}, {"0S14", ""},
                                   {"S14", ""},     {"2S1", ""},     {"2S15", ""},    {"", ""},     {"2S140", ""}};
  for (const auto& c : cases) EXPECT_EQ(card_codes::board_card(c.entry), c.card) << '"' << c.entry << '"';
}

TEST(CardCodes, ListsPassOverEntriesThatAreNoCards) {
  const Cards list = {"", "H05", "9", "S14", "H1X", "H05", "C00", "D11"};
  // H05, S14 and D11 remain: the second H05 adds nothing to a set, and C00 has the right shape but
  // no such value.
  EXPECT_EQ(card_codes::set_of(list).size(), 3);
  EXPECT_TRUE(card_codes::set_of(list).contains(*rules::Card::parse("S14")));
  // Only 3H14 and 4H02 count, since the others lack a full code or a seat from 1 to 4.
  EXPECT_EQ(card_codes::board_of({"", "2H1", "3H14", "9S14", "4H02", "1S"}).size(), 2u);
  EXPECT_EQ(card_codes::code_of(std::nullopt), "99");
  EXPECT_FALSE(card_codes::suit_of("HH"));
  EXPECT_FALSE(card_codes::suit_of(""));
  EXPECT_EQ(card_codes::suit_of("D"), rules::Suit::Diamonds);
}

TEST(CardCodes, FollowRuleOverCodes) {
  struct Case {
    const char* name;
    Cards hand;
    Cards board;
    const char* round_color;
    const char* card;
    bool allowed;
  };
  const Cards board = {"2H10", "3H14"};
  // Entries are parsed, not judged by their first letter. In the third case "H" and "H1X" are no
  // cards, so the hand is void in hearts and C02 may be played. In the sixth no board entry
  // parses, so S14 is a lead and goes through although the hand holds H05.
  const std::vector<Case> cases = {
      {"heart follows", {"H05", "S14", "C02"}, board, "H", "H05", true},
      {"spade refused while holding a heart", {"H05", "S14", "C02"}, board, "H", "S14", false},
      {"malformed entries are no heart", {"", "H", "H1X", "S14", "C02"}, board, "H", "C02", true},
      {"malformed card refused", {"H05", "S14"}, board, "H", "H1X", false},
      {"empty card refused", {"H05", "S14"}, board, "H", "", false},
      {"board of malformed entries counts as a lead", {"H05", "S14"}, {"", "2H1", "9H10"}, "H", "S14", true},
      {"no led suit to follow", {"H05", "S14"}, board, "", "S14", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(card_codes::validate_card(c.hand, c.board, c.round_color, c.card), c.allowed) << c.name;
  }
}

TEST(CardCodes, TrickWinnerOverCodes) {
  struct Case {
    const char* name;
    Cards board;
    const char* round_color;
    int winner;
  };
  // The result is the seat digit of the winning entry, with 0 for no winner. Spades are trumps, so
  // 4S02 beats 3H14 and gives 4.
  const std::vector<Case> cases = {
      {"a low trump beats the led ace", {"2H10", "3H14", "4S02", "1H05"}, "H", 4},
      {"malformed entries are skipped", {"", "2H1", "3H14", "9S14", "4H02", "1S"}, "H", 3},
      {"led suit missing from the argument", {"1D09", "2D13"}, "", 0},
      {"empty board", {}, "H", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(card_codes::winner_of_trick(c.board, c.round_color), c.winner) << c.name;
}

// Counted as hearts, the malformed entries would make the king a four-card king worth a trick.
TEST(CardCodes, CallEstimatePassesOverMalformedEntries) {
  // H, H0 and H1X are the three entries that could pass for hearts beside H13. An empty hand also
  // gives 1, so the estimate does not drop to 0.
  EXPECT_EQ(card_codes::calculate_no_of_pits({"", "9", "X", "H", "H0", "ZZZ", "H1X", "H13", "S14"}), 1);
  EXPECT_EQ(card_codes::calculate_no_of_pits({}), 1);
}

}  // namespace
