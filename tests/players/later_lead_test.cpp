/*
 * Checks choose_first_card_subsequent_hand, which picks the card a seat leads to a trick after the
 * first. Each table row gives a hand, the cards already played, the call and the tricks taken, and
 * the test expects both a card and a mrk. Rules are tried in order and the first that applies
 * decides, so many rows hold cards that would also suit a later rule. The same table is run again
 * to show that these paths write nothing to the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/choosers.h"
#include "seat_views.h"

namespace {

using Cards = std::vector<std::string>;

// Ten spades gone leave the seat's three spades as the only ones in the deal.
const Cards kTenSpadesPlayed = {"S14", "S13", "S12", "S11", "S10", "S09", "S08", "S07", "S06", "S02"};

// Takes the list by value, so the shared constant passed in stays unchanged and a longer copy is
// returned.
Cards with(Cards list, const Cards& more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

// The hand keeps the order written here, and some rules depend on it: they take the first matching
// card or break a tie by position.
struct Lead {
  const char* name;
  Cards hand;
  Cards played;
  int call, taken;
  const char* card;
  int mrk;
};

// Ties and limits are easiest to see with numbers. H03 and S03 are both the lowest card in one
// row, and H03 is led because it stands first. In the row with eleven clubs played, C10 and C08
// are the last two, so no other seat has a club and C10, the first in the hand, goes. S13 is led
// when S14 is gone and no higher spade is out; S12 with S14 still out gives way to S05. Four
// spades of thirteen are under a third, so trumps are not drawn and D05 is led.
const std::vector<Lead> kLeads = {
    {"a made call sheds the lowest side card though holding the top spades",
        {"S14", "S13", "S12", "S11", "H09", "H05", "D07"}, {}, 3, 3, "H05", 49},
    {"a made call with only spades left leads the lowest spade", {"S14", "S10", "S04"}, {}, 3, 4, "S04", 49},
    {"ace, king and queen among four spades cash the ace", {"S14", "S13", "S12", "S03", "H09", "H05", "D07"}, {}, 5, 1,
        "S14", 11},
    {"no spade out: the ace of hearts is cashed before any later rule",
        {"H14", "H05", "S05", "S04", "S03", "C13", "C07"}, with(kTenSpadesPlayed, {"C14"}), 5, 1, "H14", 50},
    {"no spade out: a top spade counts as the highest card", {"S14", "S03", "H13", "H05"},
        {"S13", "S12", "S11", "S10", "S09", "S08", "S07", "S06", "S05", "S04", "S02"}, 5, 1, "S14", 50},
    {"no spade out but the heart ace is: the king is not cashed, the spades are drawn",
        {"H13", "H04", "S05", "S04", "S03", "C07"}, kTenSpadesPlayed, 5, 1, "S05", 66},
    {"club king under the ace still out leads the first of its nine, ten or jack",
        {"C13", "C11", "C04", "C09", "D08", "H06"}, {}, 5, 1, "C11", 200},
    {"heart queen under an honour still out leads the ten", {"H12", "H10", "H03", "D08", "D04", "C06"}, {}, 5, 1, "H10",
        202},
    {"kings are tried in every suit before queens", {"C12", "C10", "C03", "H13", "H09", "H02"}, {}, 5, 1, "H09", 202},
    {"diamond ace after four diamonds fell", {"D14", "D05", "C06", "H07"}, {"D13", "D12", "D11", "D10"}, 5, 1, "D14",
        101},
    {"diamond ace after three diamonds fell waits: the other suits have no honours", {"D14", "D05", "C06", "H07"},
        {"D13", "D12", "D11", "C02"}, 5, 1, "C06", 70},
    {"diamond king after the ace fell", {"D13", "D05", "C06", "H07"}, {"D14", "C02", "H02", "S02"}, 5, 1, "D13", 104},
    {"heart queen after ace and king fell", {"H12", "H04", "C06", "D07"}, {"H14", "H13", "C02", "D02"}, 5, 1, "H12",
        108},
    {"club ace-king-queen lead the queen", {"C14", "C13", "C12", "C05", "D07", "H06"}, {}, 5, 1, "C12", 51},
    {"heart ace-king lead the king", {"H14", "H13", "H05", "D07", "C06"}, {}, 5, 1, "H13", 56},
    {"heart ace-queen in four hearts lead the queen", {"H14", "H12", "H08", "H06", "D07", "C06"}, {}, 5, 1, "H12", 59},
    {"heart ace-queen wait once a heart fell", {"H14", "H12", "H08", "H06", "D07", "C06"}, {"H02", "C02", "D02", "S02"},
        5, 1, "D07", 70},
    {"heart ace-queen in five hearts wait: the diamond without honours goes",
        {"H14", "H12", "H08", "H06", "H04", "D07", "C06"}, {}, 5, 1, "D07", 70},
    {"five spades, four played: the top spade when it beats every spade out",
        {"S13", "S10", "S08", "S06", "S05", "H07"}, {"S14", "S12", "S04", "S03"}, 5, 1, "S13", 66},
    {"five spades, four played: the lowest spade when a higher one is out", {"S12", "S10", "S08", "S06", "S05", "H07"},
        {"S13", "S04", "S03", "S02"}, 5, 1, "S05", 67},
    {"three spades with none played do not draw trumps", {"S13", "S10", "S04", "D09", "D05", "C08"}, {}, 5, 1, "D05",
        70},
    {"four spades with none played are not more than a third", {"S13", "S10", "S04", "S03", "D09", "D05", "C08"}, {}, 5,
        1, "D05", 70},
    {"a suit no other seat holds: its first card in hand order", {"D09", "C10", "C08", "S04", "H11"},
        {"C14", "C13", "C12", "C11", "C09", "C07", "C06", "C05", "C04", "C03", "C02"}, 5, 1, "C10", 69},
    {"every side suit holds an honour: lowest card, first in hand order",
        {"C12", "C05", "D13", "D04", "H14", "H03", "S06", "S03"}, {}, 5, 1, "H03", 68},
    {"only spades left short of the call: lowest card", {"S09", "S05", "S03"}, {}, 5, 1, "S03", 68},
};

TEST(LaterLead, FirstRuleThatAppliesNamesTheCard) {
  for (const auto& c : kLeads) {
    // The empty board and empty led suit describe a seat that is about to lead; the chooser gets
    // no separate card set.
    const players::SeatView v = players_test::view_of(c.hand, c.played, {}, "", c.call, c.taken);
    const players::Choice got = players::choose_first_card_subsequent_hand(v);
    EXPECT_EQ(typed_cards::code(got.card), c.card) << c.name;
    EXPECT_EQ(got.mrk, c.mrk) << c.name;
  }
}

// A single card must come back whatever rule picks it. Taken values of 0, 3 and 6 against a call
// of 3 cover a call still short, just made and exceeded, which take different branches.
TEST(LaterLead, LastCardIsLedWhicheverRuleNamesIt) {
  const std::vector<std::string> last_cards = {"S14", "S02", "H07", "C13", "D12", "H14"};
  for (const auto& card : last_cards) {
    for (const int taken : {0, 3, 6}) {
      const players::SeatView v = players_test::view_of({card}, {}, {}, "", 3, taken);
      EXPECT_EQ(typed_cards::code(players::choose_first_card_subsequent_hand(v).card), card) << card << " taken " << taken;
    }
  }
}

TEST(LaterLead, WritesNoLogLinesOnTheRulesOwnPaths) {
  for (const auto& c : kLeads) {
    // A fresh list for each row ties a stray log line to the case that wrote it.
    std::vector<std::string> lines;
    const rules::LogSink log = players_test::collect_into(lines);
    players::choose_first_card_subsequent_hand(players_test::view_of(c.hand, c.played, {}, "", c.call, c.taken), &log);
    EXPECT_TRUE(lines.empty()) << c.name;
  }
}

}  // namespace
