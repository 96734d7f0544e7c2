/*
 * Pins the call estimate in two ways: worked hands with an exact call, and dealt hands where just
 * the range is known. Each worked row runs as its own test, which turns the codes into a card set
 * and compares the result of calculate_no_of_pits with the row's call. Many rows differ from a
 * neighbour by a card or two, so a failure points at one limit of the estimate. The two honour
 * counters are checked on their own.
 */
#include "rules/calls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "random/random.h"
#include "support/typed_cards.h"

namespace {

using Cards = std::vector<std::string>;

// One worked hand. The name becomes part of the test's name, so it must be unique among the rows
// and hold no spaces or punctuation.
struct CallCase {
  const char* name;
  Cards hand;
  int call;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of CallCase.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class CallEstimate : public testing::TestWithParam<CallCase> {};

TEST_P(CallEstimate, MatchesTheWorkedCall) {
  // In ShortSuitBonus four low spades with a two-card diamond suit add one to the ace of hearts,
  // giving 2; NoShortSuitNoBonus has three cards in each side suit and stays at 1.
  // PenaltyToZeroCallsOne gains one for its queen of hearts, loses it for holding two spades, and
  // still calls 1.
  EXPECT_EQ(rules::calculate_no_of_pits(typed_cards::set(GetParam().hand)), GetParam().call);
}

// The rows sit on both sides of each limit: a side ace counts in seven cards but not eight, a side
// king in two to five, a side queen in three or four. KingQueenJackOfSpades: length 5 plus 3
// honours minus 4 is 4, and the heart ace and king, diamond king and club queen bring it to 8. One
// side queen costs a trick with two spades but not with three, hence 4 against 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, CallEstimate,
    testing::Values(
        CallCase{"ThirteenSpades",
                 {"S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10", "S11", "S12", "S13", "S14"},
                 13},
        CallCase{"NoHonours",
                 {"S09", "S07", "S05", "S03", "H11", "H09", "H04", "D10", "D08", "D02", "C07", "C06", "C03"},
                 1},
        // Two counted spade honours and three side winners; one side queen with four spades is free.
        CallCase{"AceKingOfSpades",
                 {"S14", "S13", "S05", "S03", "H14", "H09", "H04", "D13", "D08", "D02", "C12", "C07", "C03"},
                 5},
        CallCase{"KingQueenJackOfSpades",
                 {"S13", "S12", "S11", "S06", "S05", "H14", "H13", "H04", "D13", "D08", "C12", "C07", "C03"},
                 8},
        CallCase{"ShortSuitBonus",
                 {"S09", "S08", "S07", "S06", "H14", "H09", "H05", "H04", "D10", "D08", "C11", "C07", "C03"},
                 2},
        CallCase{"FiveSpadesNoBonus",
                 {"S09", "S08", "S07", "S06", "S05", "H14", "H09", "H05", "H04", "D10", "D08", "C11", "C07"},
                 2},
        CallCase{"NoShortSuitNoBonus",
                 {"S09", "S08", "S07", "S06", "H14", "H09", "H05", "D10", "D08", "D07", "C11", "C07", "C03"},
                 1},
        CallCase{"FourTopSpades",
                 {"S14", "S13", "S12", "S11", "H14", "H08", "H07", "D13", "D08", "D07", "C09", "C08", "C07"},
                 6},
        CallCase{"ThreeTopSpades",
                 {"S14", "S13", "S12", "H14", "H08", "H07", "H06", "D13", "D08", "D07", "C09", "C08", "C07"},
                 4},
        // Queen, jack and ten of five spades: length minus two, not length plus honours minus four.
        CallCase{"LongSpadesWithoutAceOrKing",
                 {"S12", "S11", "S10", "S05", "S04", "H14", "H08", "H07", "D09", "D08", "D07", "C09", "C08"},
                 4},
        CallCase{"SideAceInSevenCardSuit",
                 {"S14", "S05", "S03", "H14", "H09", "H08", "H07", "H06", "H05", "H04", "D07", "D06", "C05"},
                 2},
        CallCase{"SideAceInEightCardSuit",
                 {"S14", "S05", "S03", "H14", "H09", "H08", "H07", "H06", "H05", "H04", "H03", "D07", "C05"},
                 1},
        CallCase{"SingletonKing",
                 {"S14", "S05", "S03", "H13", "D14", "D08", "D07", "D06", "D05", "C09", "C08", "C07", "C06"},
                 2},
        CallCase{"DoubletonKing",
                 {"S14", "S05", "S03", "H13", "H02", "D14", "D08", "D07", "D06", "D05", "C09", "C08", "C07"},
                 3},
        CallCase{"KingInFiveCardSuit",
                 {"S14", "S05", "S03", "H13", "H07", "H06", "H05", "H04", "D14", "D08", "D07", "C09", "C08"},
                 3},
        CallCase{"KingInSixCardSuit",
                 {"S14", "S05", "S03", "H13", "H07", "H06", "H05", "H04", "H03", "D14", "D08", "C09", "C08"},
                 2},
        CallCase{"QueenInTwoCardSuit",
                 {"S14", "S05", "S03", "D14", "D08", "D07", "H12", "H02", "C09", "C08", "C07", "C06", "C05"},
                 2},
        CallCase{"QueenInThreeCardSuit",
                 {"S14", "S05", "S03", "D14", "D08", "D07", "H12", "H03", "H02", "C09", "C08", "C07", "C06"},
                 3},
        CallCase{"QueenInFourCardSuit",
                 {"S14", "S05", "S03", "D14", "D08", "D07", "H12", "H04", "H03", "H02", "C09", "C08", "C07"},
                 3},
        CallCase{"QueenInFiveCardSuit",
                 {"S14", "S05", "S03", "D14", "D08", "D07", "H12", "H05", "H04", "H03", "H02", "C09", "C08"},
                 2},
        // The eight-trick hand with a second side queen: E = 8, two queens cost exactly one.
        CallCase{"TwoSideQueensWithFiveSpades",
                 {"S13", "S12", "S11", "S06", "S05", "H14", "H13", "H04", "D13", "D12", "C12", "C07", "C03"},
                 7},
        CallCase{"OneSideQueenWithTwoSpades",
                 {"S14", "S13", "H14", "H08", "H07", "H06", "D14", "D05", "D04", "D03", "C12", "C05", "C04"},
                 4},
        CallCase{"OneSideQueenWithThreeSpades",
                 {"S14", "S13", "S03", "H14", "H08", "H07", "D14", "D05", "D04", "D03", "C12", "C05", "C04"},
                 5},
        // The queen of spades is a trump honour: no penalty even with two spades.
        CallCase{"SpadeQueenIsNoSideQueen",
                 {"S14", "S12", "H14", "H08", "H07", "H06", "D14", "D05", "D04", "D03", "C13", "C05", "C04"},
                 4},
        CallCase{"PenaltyToZeroCallsOne",
                 {"S09", "S08", "H12", "H05", "H04", "D09", "D08", "D07", "D06", "C09", "C08", "C07", "C06"},
                 1},
        CallCase{"EmptyList", {}, 1},
        // Thirteen spades plus six side winners would estimate 19; a call never passes 13.
        CallCase{"ListLongerThanAHand",
                 {"S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10", "S11", "S12", "S13", "S14",
                  "H14", "H13", "D14", "D13", "C14", "C13"},
                 13}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// The counters treat spades differently: the first leaves out the queen of spades and gives 3 for
// four queens, the second includes the ace of spades and gives 2.
TEST(HonourCounts, QueensExceptSpadesAndAllAces) {
  const rules::CardSet hand = typed_cards::set({"S12", "H12", "D12", "C12", "S14", "H14", "C13"});
  EXPECT_EQ(rules::get_bibi_cnt(hand), 3);
  EXPECT_EQ(rules::get_tekka_cnt(hand), 2);
  EXPECT_EQ(rules::get_bibi_cnt({}), 0);
  EXPECT_EQ(rules::get_tekka_cnt(typed_cards::set({"S13", "D02"})), 0);
}

// Covers 2000 hands, four from each of 500 shuffles; the seeds are fixed, so the printed seed and
// seat reproduce a failure.
TEST(CallEstimate, RandomHandsCallOneToThirteen) {
  for (std::uint32_t seed = 1; seed <= 500; ++seed) {
    rnd::Random gen(seed);
    auto pack = rules::full_pack();
    rules::fisher_yates(pack, gen);
    for (int seat = 0; seat < 4; ++seat) {
      // Declared inside the seat loop so that each seat starts empty; otherwise the hands would
      // pile up.
      rules::CardSet hand;
      // Each seat takes thirteen consecutive cards: seat 3 ends at 3 * 13 + 12 = 51, the last
      // index.
      for (int i = 0; i < 13; ++i) hand.add(pack[static_cast<std::size_t>(seat * 13 + i)]);
      const int call = rules::calculate_no_of_pits(hand);
      ASSERT_GE(call, 1) << "seed " << seed << " seat " << seat;
      ASSERT_LE(call, 13) << "seed " << seed << " seat " << seat;
    }
  }
}

}  // namespace
