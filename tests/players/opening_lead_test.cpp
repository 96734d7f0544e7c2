/*
 * Checks choose_first_card_of_turn, which picks the very first lead of a deal from the hand alone,
 * since nothing has been played yet. Each row names the card and the mrk of the first rule that
 * applies. A rule may also settle on a suit that has nothing to lead; the chooser then falls back
 * to the lowest card and logs one line. The first table must therefore leave the log empty, while
 * the second expects exactly that line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/choosers.h"
#include "seat_views.h"

namespace {

using Cards = std::vector<std::string>;

// The hand order matters: when two cards share the lowest rank, the one listed first is led.
struct Lead {
  const char* name;
  Cards hand;
  const char* card;
  int mrk;
};

// Hands often satisfy several rules, which fixes their order. The first row also has the club ace
// and queen and the top three diamonds, but five spades with the ace come first, giving S14 and
// 10. The club ace-queen beats the spade ace, king and queen, giving C12 and 130. A long diamond
// ace is led beside five clubs, but beside four clubs the lowest card, D03, goes with 29. With
// clubs and diamonds both two cards long and no ace, clubs win the tie and C05 is led.
const std::vector<Lead> kLeads = {
    {"five spades headed by the ace",
        {"S14", "S10", "S07", "S05", "S03", "C14", "C12", "C04", "D14", "D13", "D12", "H09", "H02"}, "S14", 10},
    {"club ace-queen before the spade ace-king-queen",
        {"S14", "S13", "S12", "S05", "C14", "C12", "C03", "D10", "D08", "D02", "H09", "H07", "H03"}, "C12", 130},
    {"diamond ace-queen whatever the length",
        {"D14", "D12", "D08", "D07", "D06", "D05", "S09", "S04", "C11", "C07", "C03", "H10", "H02"}, "D12", 131},
    {"heart ace-queen", {"H14", "H12", "H03", "S14", "S13", "S12", "S05", "D10", "D08", "D02", "C07", "C06", "C03"},
        "H12", 132},
    {"four spades with ace, king and queen",
        {"S14", "S13", "S12", "S05", "H09", "H07", "H03", "D10", "D08", "D02", "C07", "C06", "C03"}, "S14", 11},
    {"ace, king and queen of three spades are not led",
        {"S14", "S13", "S12", "C11", "C08", "C05", "C03", "D10", "D07", "D04", "H09", "H06", "H02"}, "H02", 29},
    {"club ace-king-queen", {"C14", "C13", "C12", "C05", "S09", "S07", "S03", "D08", "D06", "D04", "H10", "H08", "H02"},
        "C12", 12},
    {"heart ace-king-queen before club ace-king",
        {"H14", "H13", "H12", "H05", "C14", "C13", "C04", "S09", "S07", "D08", "D06", "D04", "D03"}, "H12", 14},
    {"diamond ace-king", {"D14", "D13", "D05", "C09", "C07", "C03", "C02", "H11", "H08", "H04", "S10", "S06", "S04"},
        "D13", 31},
    {"ace with two small diamonds leads the lower",
        {"D14", "D07", "D04", "S09", "S06", "S02", "C11", "C09", "C06", "C03", "H13", "H10", "H08"}, "D04", 18},
    {"short diamond ace before short club ace",
        {"D14", "D09", "C14", "C06", "C03", "S10", "S08", "S05", "S02", "H11", "H09", "H07", "H03"}, "D09", 18},
    {"short club ace", {"C14", "C10", "C06", "D13", "D09", "D05", "D04", "S10", "S08", "S05", "H11", "H07", "H03"},
        "C06", 19},
    {"short heart ace", {"H14", "H06", "C13", "C09", "C05", "C04", "D11", "D08", "D03", "D02", "S10", "S07", "S04"},
        "H06", 20},
    {"club ace in five clubs",
        {"C14", "C10", "C08", "C06", "C04", "D13", "D09", "D05", "H11", "H07", "H03", "S10", "S05"}, "C14", 21},
    {"diamond ace goes on five clubs",
        {"D14", "D10", "D08", "D06", "C13", "C11", "C09", "C07", "C05", "H08", "H04", "S10", "S06"}, "D14", 22},
    {"heart ace in four hearts with six clubs",
        {"H14", "H09", "H06", "H03", "C13", "C11", "C09", "C07", "C05", "C02", "D10", "D04", "S08"}, "H14", 23},
    {"long diamond ace with four clubs falls to the lowest card",
        {"D14", "D10", "D08", "D06", "D03", "C13", "C11", "C09", "C07", "H08", "H04", "S10", "S06"}, "D03", 29},
    {"single club without aces",
        {"C09", "D13", "D11", "D07", "D04", "H12", "H10", "H06", "H03", "S13", "S08", "S05", "S02"}, "C09", 24},
    {"single diamond beside the spade ace",
        {"D08", "C13", "C11", "C07", "C04", "H12", "H10", "H06", "H03", "S14", "S09", "S05", "S02"}, "D08", 25},
    {"single heart", {"H05", "C13", "C11", "C07", "C04", "D12", "D10", "D06", "D03", "S13", "S09", "S05", "S02"}, "H05",
        26},
    {"no aces: clubs win the tie for shortest",
        {"C08", "C05", "D09", "D03", "H13", "H11", "H07", "H04", "H02", "S12", "S10", "S06", "S04"}, "C05", 27},
    {"no aces: diamonds shortest",
        {"C10", "C08", "C05", "D09", "D06", "H13", "H11", "H07", "H04", "S12", "S10", "S06", "S04"}, "D06", 28},
    {"no aces: hearts shortest",
        {"C10", "C08", "C05", "D09", "D06", "D04", "H13", "H07", "S12", "S10", "S06", "S04", "S03"}, "H07", 28},
    {"only the spade ace: lowest card, first in hand order",
        {"S14", "S09", "S05", "C13", "C07", "C03", "D12", "D08", "D02", "H11", "H06", "H03", "H02"}, "D02", 29},
};

TEST(OpeningLead, FirstRuleThatAppliesNamesTheCard) {
  for (const auto& c : kLeads) {
    std::vector<std::string> lines;
    const rules::LogSink log = players_test::collect_into(lines);
    const players::Choice got = players::choose_first_card_of_turn(typed_cards::hand(c.hand), &log);
    EXPECT_EQ(typed_cards::code(got.card), c.card) << c.name;
    EXPECT_EQ(got.mrk, c.mrk) << c.name;
    // These rows are all decided by a rule that finds its card, so a log line here would mean the
    // fallback was taken.
    EXPECT_TRUE(lines.empty()) << c.name;
  }
}

// A bare ace, or an empty shortest side suit, names a suit with nothing to lead: the lowest card goes instead.
TEST(OpeningLead, SuitWithNothingToLeadFallsToTheLowestCard) {
  // In the first row the diamond ace is the only diamond, so no small diamond is left to lead and
  // S02, the lowest card, goes. Without clubs that suit counts as the shortest, with length 0, and
  // has no card to offer; H03 and S03 tie for lowest and H03 stands first. The mrk is 29
  // throughout, the same as for an ordinary lowest-card lead, so only the log line tells the two
  // apart.
  const std::vector<Lead> cases = {
      {"bare diamond ace", {"D14", "C13", "C11", "C07", "C04", "H12", "H10", "H06", "H03", "S13", "S09", "S05", "S02"},
          "S02", 29},
      {"bare club ace", {"C14", "D13", "D09", "D05", "D04", "H11", "H07", "H03", "H02", "S10", "S08", "S05", "S03"},
          "H02", 29},
      {"bare heart ace", {"H14", "C13", "C09", "C05", "C04", "D11", "D08", "D06", "D03", "S10", "S07", "S05", "S04"},
          "D03", 29},
      {"no aces and no clubs",
          {"D13", "D09", "D05", "D04", "H11", "H07", "H06", "H03", "S12", "S10", "S08", "S05", "S03"}, "H03", 29},
      {"no aces and no diamonds",
          {"C09", "C05", "H12", "H10", "H06", "H04", "S13", "S11", "S09", "S08", "S07", "S06", "S02"}, "S02", 29},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    const rules::LogSink log = players_test::collect_into(lines);
    const players::Choice got = players::choose_first_card_of_turn(typed_cards::hand(c.hand), &log);
    EXPECT_EQ(typed_cards::code(got.card), c.card) << c.name;
    EXPECT_EQ(got.mrk, c.mrk) << c.name;
    // Has to stop the test on an empty log, because the next check reads the first line.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.card), std::string::npos) << lines[0];
  }
}

// Uses a hand that reaches the fallback, the path that would write a line, so leaving out the log
// is tried where it matters.
TEST(OpeningLead, WorksWithoutALog) {
  const Cards bare_ace = {"D14", "C13", "C11", "C07", "C04", "H12", "H10", "H06", "H03", "S13", "S09", "S05", "S02"};
  EXPECT_EQ(typed_cards::code(players::choose_first_card_of_turn(typed_cards::hand(bare_ace)).card), "S02");
}

}  // namespace
