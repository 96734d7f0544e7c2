#include "rules/follow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rules::Cards;

TEST(FollowRule, AnyCardMayBeLed) {
  const Cards hand = {"H05", "S14", "C02", "D11"};
  for (const auto& card : hand) EXPECT_TRUE(rules::validate_card(hand, {}, "H", card)) << card;
}

TEST(FollowRule, BoardOfMalformedEntriesCountsAsALead) {
  const Cards hand = {"H05", "S14"};
  EXPECT_TRUE(rules::validate_card(hand, {"", "2H1", "9H10"}, "H", "S14"));
}

TEST(FollowRule, MustFollowSuitWhenAble) {
  struct Case {
    const char* name;
    Cards hand;
    const char* card;
    bool allowed;
  };
  const Cards board = {"2H10", "3H14"};
  const std::vector<Case> cases = {
      {"heart follows", {"H05", "S14", "C02"}, "H05", true},
      {"spade refused while holding a heart", {"H05", "S14", "C02"}, "S14", false},
      {"club refused while holding a heart", {"H05", "S14", "C02"}, "C02", false},
      {"void: low club allowed", {"D05", "S14", "C02"}, "C02", true},
      {"void: trump allowed", {"D05", "S14", "C02"}, "S14", true},
      {"malformed entries are no heart", {"", "H", "H1X", "S14", "C02"}, "C02", true},
      {"malformed card refused", {"H05", "S14"}, "H1X", false},
      {"empty card refused", {"H05", "S14"}, "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::validate_card(c.hand, board, "H", c.card), c.allowed) << c.name;
}

TEST(TrickWinner, HighestSpadeElseHighestOfTheLedSuit) {
  struct Case {
    const char* name;
    Cards board;
    const char* round_color;
    int winner;
  };
  const std::vector<Case> cases = {
      {"a low trump beats the led ace", {"2H10", "3H14", "4S02", "1H05"}, "H", 4},
      {"spades led, ace of hearts takes nothing", {"3S05", "4S11", "1H14", "2S03"}, "S", 4},
      {"no spade, a discarded ace takes nothing", {"1D09", "2D13", "3C14", "4D02"}, "D", 2},
      {"the leader keeps it", {"1C14", "2C02", "3C03", "4C04"}, "C", 1},
      {"second trump over the first", {"3D05", "4S03", "1S12", "2D14"}, "D", 1},
      {"malformed entries are skipped", {"", "2H1", "3H14", "9S14", "4H02", "1S"}, "H", 3},
      {"nothing of the led suit or trump", {"1D09", "2C13"}, "H", 0},
      {"led suit missing from the argument", {"1D09", "2D13"}, "", 0},
      {"empty board", {}, "H", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::winner_of_trick(c.board, c.round_color), c.winner) << c.name;
}

}  // namespace
