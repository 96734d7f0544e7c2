/*
 * Checks choose_card_to_play, which picks a card for a seat once another seat has led. A table row
 * is turned into a seat view by view_of, the chooser gets that view with the set of cards on
 * offer, and the test compares both the card and the mrk that comes with it. The mrk is compared
 * because different rules can name the same card: H05 comes back with 8, 9, 91 or 199 across these
 * tables. Separate tests cover sure spade tricks, a one-card hand, the log lines and a card set
 * that differs from the seat's hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "players/choosers.h"
#include "seat_views.h"

namespace {

using Cards = std::vector<std::string>;

// Call 5 with nothing taken keeps the seat reaching for tricks; call 2 with 2 taken has it secured.
constexpr int kNeeds[2] = {5, 0};
constexpr int kSecured[2] = {2, 2};

// A board entry starts with the number of the seat that played it, so 3S06 is the six of spades
// from seat 3. The played list excludes the board and need not fill whole tricks; one row has ten
// cards. call_taken must point at two ints, the call first and the tricks taken second.
struct Follow {
  const char* name;
  Cards hand;
  Cards board;
  const char* led;
  Cards played;
  const int* call_taken;
  const char* card;
  int mrk;
};

// Neighbouring rows often differ in one input to show where one rule gives way to the next. On a
// club lead trumped with S06, a hand of S11, S08 and S04 plays S08, its lowest spade above the
// six; against S12 no spade is high enough, so D06 goes instead. In the row that sheds D14, D02 is
// on the board and D03 to D12 are gone, so both diamonds held would win and the higher one is
// given up. Against D12 on the board D10 already loses, so D05 is played.
const std::vector<Follow> kFollows = {
    {"void in led spades plays the lowest card while it needs tricks", {"H10", "D04", "C09"}, {"2S05"}, "S", {}, kNeeds,
        "D04", 5},
    {"void in led suit and in spades plays the lowest card", {"H10", "D04"}, {"2C05"}, "C", {}, kNeeds, "D04", 95},
    {"void with no spade on the board trumps low", {"S11", "S04", "H10", "D06"}, {"2C05", "3C09"}, "C", {}, kNeeds,
        "S04", 196},
    {"void after a trump overtrumps with the lowest spade that beats it", {"S11", "S08", "S04", "H10"},
        {"2C05", "3S06"}, "C", {}, kNeeds, "S08", 197},
    {"void and unable to overtrump discards the lowest side card", {"S11", "S04", "H10", "D06"}, {"2C05", "3S12"}, "C",
        {}, kNeeds, "D06", 198},
    {"void and unable to overtrump with only spades plays the lowest", {"S11", "S04"}, {"2C05", "3S12"}, "C", {},
        kNeeds, "S04", 198},
    {"last to a heart trick wins with the lowest heart above the ten", {"H13", "H05", "C07"}, {"3H10", "4H04", "1D09"},
        "H", {}, kNeeds, "H13", 6},
    {"last to a spade trick wins with the jack over the nine", {"S12", "S11", "H04"}, {"3S09", "4S03", "1S05"}, "S", {},
        kNeeds, "S11", 6},
    {"last to a trumped heart trick does not try to win it", {"H13", "H05"}, {"3H10", "4S02", "1H04"}, "H", {}, kNeeds,
        "H05", 9},
    {"beaten on the board plays low", {"H10", "H05"}, {"3H12"}, "H", {}, kNeeds, "H05", 199},
    {"king without the ace keeps it under a low lead", {"D13", "D08", "D03", "C05"}, {"3D04"}, "D", {}, kNeeds, "D03",
        9},
    {"king without the ace and nothing below the queen plays the king", {"D13", "C05"}, {"3D04"}, "D", {}, kNeeds,
        "D13", 9},
    {"king without the ace under a jack plays low", {"D13", "D08", "D03"}, {"3D11"}, "D", {}, kNeeds, "D03", 8},
    {"king after the ace fell takes the trick", {"D13", "D08", "D03"}, {"3D04"}, "D", {"D14", "C02", "H02", "S03"},
        kNeeds, "D13", 7},
    {"ace in seven clubs none played is played", {"C14", "C10", "C08", "C07", "C05", "C04", "C03"}, {"3C06"}, "C", {},
        kNeeds, "C14", 11},
    {"ace in seven clubs after a club fell wins as the top card", {"C14", "C10", "C08", "C07", "C05", "C04", "C03"},
        {"3C06"}, "C", {"C02", "D02", "H02", "S02"}, kNeeds, "C14", 7},
    {"ace-queen in three clubs plays the queen", {"C14", "C12", "C05"}, {"3C06"}, "C", {}, kNeeds, "C12", 10},
    {"ace-queen in three clubs after a club fell wins with the ace", {"C14", "C12", "C05"}, {"3C06"}, "C",
        {"C02", "D02", "H02", "S02"}, kNeeds, "C14", 7},
    {"top heart left wins", {"H11", "H03"}, {"2H05"}, "H", {"H14", "H13", "H12", "C02"}, kNeeds, "H11", 7},
    {"a higher heart out plays low", {"H11", "H03"}, {"2H05"}, "H", {}, kNeeds, "H03", 8},
    {"secured with every diamond beaten sheds the highest", {"D14", "D13", "C05"}, {"3D02"}, "D",
        {"D12", "D11", "D10", "D09", "D08", "D07", "D06", "D05", "D04", "D03"}, kSecured, "D14", 90},
    {"secured under the board plays low though nothing out beats it", {"D10", "D05"}, {"3D12"}, "D",
        {"D14", "D13", "D11", "D09", "D08", "D07", "D06"}, kSecured, "D05", 91},
    {"secured under a card out plays low", {"D10", "D09"}, {"3D04"}, "D", {}, kSecured, "D09", 92},
    {"secured and void trumps high even when it wins", {"S10", "S03", "H13"}, {"3C05"}, "C", {}, kSecured, "S10", 93},
    {"secured and void in led spades plays the highest card", {"H10", "D04", "C13"}, {"2S05"}, "S", {}, kSecured, "C13",
        94},
};

// Holds call and taken by value, unlike Follow, and has no played list: the tests that use it pass
// an empty one.
struct Case {
  const char* name;
  Cards hand;
  Cards board;
  const char* led;
  int call, taken;
  const char* card;
  int mrk;
};

// The view takes hand, played, board, while Follow stores the board before the played cards. Both
// are Cards, so swapping them would still compile.
players::SeatView view_of(const Follow& c) {
  return players_test::view_of(c.hand, c.played, c.board, c.led, c.call_taken[0], c.call_taken[1]);
}

TEST(Following, FirstRuleThatAppliesNamesTheCard) {
  for (const auto& c : kFollows) {
    const players::SeatView v = view_of(c);
    // The second argument is the set of cards on offer. It equals the hand here; the last test in
    // this file makes the two differ.
    const players::Choice got = players::choose_card_to_play(v, v.hand.set());
    EXPECT_EQ(typed_cards::code(got.card), c.card) << c.name;
    EXPECT_EQ(got.mrk, c.mrk) << c.name;
  }
}

// Sure tricks count toward the call, so the same hand turns from reaching to holding back.
TEST(Following, SureSpadeTricksSecureTheCall) {
  // Three sure spades plus none taken reach the call of 3, and so do one sure spade plus two
  // taken, giving 91. One sure spade plus one taken makes only 2, so the seat still needs tricks
  // and the result is 8. The card is H05 each time, so only the mrk shows the turn.
  const std::vector<Case> cases = {
      {"ace, king and queen of spades with a call of 3", {"S14", "S13", "S12", "H09", "H05"}, {"3H07"}, "H", 3, 0,
          "H05", 91},
      {"spade ace and two taken against a call of 3", {"S14", "H09", "H05"}, {"3H07"}, "H", 3, 2, "H05", 91},
      {"spade ace and one taken against a call of 3", {"S14", "H09", "H05"}, {"3H07"}, "H", 3, 1, "H05", 8},
  };
  for (const auto& c : cases) {
    const players::SeatView v = players_test::view_of(c.hand, {}, c.board, c.led, c.call, c.taken);
    const players::Choice got = players::choose_card_to_play(v, v.hand.set());
    EXPECT_EQ(typed_cards::code(got.card), c.card) << c.name;
    EXPECT_EQ(got.mrk, c.mrk) << c.name;
  }
}

// With one card in hand the result must be that card, whichever rule fires. The call is fixed at 3
// and taken runs through 0, 3 and 6, so the seat is short of it, exactly on it and beyond it. The
// zeros in the rows are placeholders that the loop does not read, and the mrk is left unchecked
// because it may change with taken.
TEST(Following, LastCardIsPlayedWhicheverRuleNamesIt) {
  const std::vector<Case> cases = {
      {"void in led spades", {"H07"}, {"3S05"}, "S", 0, 0, "H07", 0},
      {"a spade on a heart lead", {"S02"}, {"3H05"}, "H", 0, 0, "S02", 0},
      {"the ace follows a low heart", {"H14"}, {"3H02"}, "H", 0, 0, "H14", 0},
      {"a low club under a trumped trick", {"C02"}, {"3C14", "4S02", "1C03"}, "C", 0, 0, "C02", 0},
  };
  for (const auto& c : cases) {
    for (const int taken : {0, 3, 6}) {
      const players::SeatView v = players_test::view_of(c.hand, {}, c.board, c.led, 3, taken);
      EXPECT_EQ(typed_cards::code(players::choose_card_to_play(v, v.hand.set()).card), c.card) << c.name << " taken " << taken;
    }
  }
}

// Pins the exact text and order of the log. The ace test comes first and its negation second, so a
// hand with the ace of the led suit starts True, False and one without it starts False, True.
// Queries follow only where a rule asks them: over H10 the last seat logs rank 10 and then 13, the
// heart it wins with.
TEST(Following, LogsTheAceTestItsNegationAndTheQueriesItAsks) {
  struct LogCase {
    const char* name;
    std::vector<std::string> lines;
  };
  // Indexes into kFollows would hide which case is meant; match them by name instead.
  const std::vector<LogCase> cases = {
      {"ace in seven clubs none played is played", {"True", "False"}},
      {"secured with every diamond beaten sheds the highest", {"True", "False"}},
      {"a higher heart out plays low", {"False", "True"}},
      {"king without the ace keeps it under a low lead", {"False", "True", "False"}},
      {"king without the ace and nothing below the queen plays the king", {"False", "True", "False"}},
      {"last to a heart trick wins with the lowest heart above the ten",
          {"False", "True", "highest bd card rank=10", "higher rank=13"}},
      {"void after a trump overtrumps with the lowest spade that beats it",
          {"False", "True", "highest bd card rank=6", "higher rank=8"}},
  };
  for (const auto& lc : cases) {
    // Wrapping one name in std::string makes this compare the text; two plain char pointers would
    // compare addresses.
    const auto it = std::find_if(
        kFollows.begin(), kFollows.end(), [&lc](const Follow& f) { return std::string(f.name) == lc.name; });
    // Must stop the test on a misspelt name, since the end iterator is dereferenced below.
    ASSERT_NE(it, kFollows.end()) << lc.name;
    std::vector<std::string> lines;
    const rules::LogSink log = players_test::collect_into(lines);
    const players::SeatView v = view_of(*it);
    players::choose_card_to_play(v, v.hand.set(), &log);
    EXPECT_EQ(lines, lc.lines) << lc.name;
  }
}

// The trick loop's list can disagree with the seat's own; a rule that names a card only it holds
// still yields a legal card of the hand.
TEST(Following, CardNotInTheHandFallsBackToTheLowestOfTheLedSuit) {
  const Cards hand = {"C10", "C08", "C07", "C05", "C04", "C03", "H09"};
  const players::SeatView v = players_test::view_of(hand, {}, {"3C06"}, "C", 5, 0);
  Cards loop_list = hand;
  // With the ace added, the offered set has seven clubs and none played, which is the row above
  // that plays C14 with mrk 11. The hand lacks C14, so C03, its lowest club, is returned while the
  // mrk stays 11.
  loop_list.push_back("C14");
  std::vector<std::string> lines;
  const rules::LogSink log = players_test::collect_into(lines);
  const players::Choice got = players::choose_card_to_play(v, typed_cards::set(loop_list), &log);
  EXPECT_EQ(typed_cards::code(got.card), "C03");
  EXPECT_EQ(got.mrk, 11);
  // Guards the index below: the third line is the one that has to name the card the hand lacks.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("C14"), std::string::npos) << lines[2];
}

}  // namespace
