/*
 * Checks what a seat can work out from the cards: which ones the other seats still hold, whether a
 * spade lies on the board, and how many top spades are sure tricks. Each function is called
 * directly with small sets of cards, without building a seat view. The expected values follow from
 * set contents, so the order in which cards are listed does not matter.
 */
#include "players/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/typed_cards.h"

namespace {

using Cards = std::vector<std::string>;
using typed_cards::set;

TEST(CardsStillOut, HoldsTheOtherThreeSeatsCards) {
  // Each seat gets its own suit, so a result that includes the asking seat or drops another one
  // shows at once. The sets are passed as you, west, north, east.
  const rules::CardSet you = set({"C02"}), west = set({"D02", "D03"}), north = set({"H02"}), east = set({"S02", "S03"});
  struct Case {
    rules::Seat player;
    Cards expected;
  };
  const std::vector<Case> cases = {
      {rules::Seat::West, {"C02", "S02", "S03", "H02"}},
      {rules::Seat::North, {"C02", "S02", "S03", "D02", "D03"}},
      {rules::Seat::East, {"C02", "H02", "D02", "D03"}},
      {rules::Seat::You, {"S02", "S03", "H02", "D02", "D03"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(players::getOthersCradsList(c.player, you, west, north, east), set(c.expected))
        << "player " << rules::number_of(c.player);
  }
}

TEST(CardsStillOut, HoldsThirtyNineCardsBeforeTheFirstCardForNorth) {
  const auto pack = rules::full_pack();
  std::array<rules::CardSet, 4> seats;
  // Cuts the pack into four blocks: cards 0 to 12 go to index 0 and cards 39 to 51 to index 3.
  // North is index 2, so the union of the other three has 39 cards.
  for (std::size_t i = 0; i < pack.size(); ++i) seats[i / 13].add(pack[i]);
  const rules::CardSet out = players::getOthersCradsList(rules::Seat::North, seats[0], seats[1], seats[2], seats[3]);
  EXPECT_EQ(out.size(), 39);
  EXPECT_EQ(out, seats[0] | seats[1] | seats[3]);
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
  for (const auto& c : cases) EXPECT_EQ(players::trumpped_already(typed_cards::board(c.board)), c.trumped) << c.name;
}

// A held spade counts when the spades above it are held too or have been played. With S14 played,
// S13 and S12 give 2 when hand_cnt is 1, yet 0 when it is 0, because played cards are ignored
// until a trick is finished.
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
    EXPECT_EQ(players::calculate_sure_shot_pits(set(c.hand), set(c.played), c.hand_cnt), c.sure) << c.name;
  }
}

}  // namespace
