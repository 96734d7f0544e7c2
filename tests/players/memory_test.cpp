#include "players/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rules::Cards;

TEST(CardsStillOut, ConcatenatesTheOtherSeatsInTheirFixedOrder) {
  const Cards you = {"C02"}, west = {"D02", "D03"}, north = {"H02"}, east = {"S02", "S03"};
  struct Case {
    int player;
    Cards expected;
  };
  const std::vector<Case> cases = {
      {2, {"C02", "S02", "S03", "H02"}},
      {3, {"C02", "S02", "S03", "D02", "D03"}},
      {4, {"C02", "H02", "D02", "D03"}},
      {1, {"S02", "S03", "H02", "D02", "D03"}},
      {0, {"S02", "S03", "H02", "D02", "D03"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(players::getOthersCradsList(c.player, you, west, north, east), c.expected) << "player " << c.player;
  }
}

TEST(CardsStillOut, HoldsThirtyNineCardsBeforeTheFirstCardForNorth) {
  const Cards deck = rules::GenerateDeck();
  const Cards you(deck.begin(), deck.begin() + 13), west(deck.begin() + 13, deck.begin() + 26),
      north(deck.begin() + 26, deck.begin() + 39), east(deck.begin() + 39, deck.end());
  const Cards out = players::getOthersCradsList(3, you, west, north, east);
  ASSERT_EQ(out.size(), 39u);
  EXPECT_EQ(Cards(out.begin(), out.begin() + 13), you);
  EXPECT_EQ(Cards(out.begin() + 13, out.begin() + 26), east);
  EXPECT_EQ(Cards(out.begin() + 26, out.end()), west);
}

TEST(TrumppedAlready, SeesASpadeFromAnySeat) {
  struct Case {
    const char* name;
    Cards board;
    bool trumped;
  };
  const std::vector<Case> cases = {
      {"empty board", {}, false},
      {"heart led alone", {"1H05"}, false},
      {"spades led", {"2S02"}, true},
      {"the human seat trumps", {"2H05", "3D09", "1S02"}, true},
      {"discards are no trumps", {"2H05", "3C14", "4D02"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(players::trumpped_already(c.board), c.trumped) << c.name;
}

TEST(SureShotPits, CountsTopSpadesHeldOrClearedByPlay) {
  struct Case {
    const char* name;
    Cards hand;
    Cards played;
    int hand_cnt;
    int sure;
  };
  const std::vector<Case> cases = {
      {"ace king queen", {"H05", "S12", "S14", "S13"}, {}, 0, 3},
      {"ace king", {"S14", "S13", "S02"}, {}, 0, 2},
      {"ace queen without the king", {"S14", "S12"}, {}, 0, 1},
      {"bare ace", {"S14"}, {}, 0, 1},
      {"king queen before the ace falls", {"S13", "S12"}, {"H02", "H03", "H04", "H05"}, 1, 0},
      {"king queen after the ace fell", {"S13", "S12"}, {"S14", "H03", "H04", "H05"}, 1, 2},
      {"the first trick counts nothing as played", {"S13", "S12"}, {"S14", "H03", "H04", "H05"}, 0, 0},
      {"queen with ace and king gone", {"S12", "D07"}, {"S14", "S02", "S03", "S04", "S13", "H02", "H03", "H04"}, 2, 1},
      {"queen with the king still out", {"S12"}, {"S14", "S02", "S03", "S04"}, 1, 0},
      {"king alone after the ace fell", {"S13", "S05"}, {"S14", "S02", "S03", "S04"}, 1, 0},
      {"side aces count nothing", {"H14", "D14", "C14", "S11"}, {}, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(players::calculate_sure_shot_pits(c.hand, c.played, c.hand_cnt), c.sure) << c.name;
  }
}

}  // namespace
