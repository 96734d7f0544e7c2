/*
 * Compares CSV text built from hand-made match histories with the exact strings expected, so
 * column order, line ends and quoting are pinned down together. A separate test checks how epoch
 * seconds become ISO UTC text, the form used in the two time columns.
 */
#include "scores/history_csv.h"

#include <gtest/gtest.h>

#include "scores/hand_made_history.h"
#include "support/csv_of.h"

namespace {

TEST(HistoryCsv, OneRowPerSeatPerDealUnderTheHeader) {
  plat::MatchHistory history = {hand_made::won_option_off(), hand_made::unfinished_option_on()};
  const std::string csv = support::csv_of(history);
  const std::string head = "match_id,started_utc,ended_utc,deal,seat,call,taken,score,neg_flag,allowance,seat_kind\r\n";
  const std::string m1 = "1,2026-12-23T22:12:12Z,2026-12-23T23:12:12Z,";
  // This match has no end time, so its third field is empty and two commas meet; the row still has
  // eleven fields like the header.
  const std::string m4 = "4,2026-12-24T03:45:32Z,,";
  EXPECT_EQ(csv, head +                                       //
                     m1 + "1,You,3,3,30,0,0,human\r\n" +      //
                     m1 + "1,West,1,1,10,0,0,classic\r\n" +   //
                     m1 + "1,North,2,3,21,0,0,classic\r\n" +  //
                     m1 + "1,East,3,6,-30,0,0,classic\r\n" +  //
                     m1 + "2,You,2,4,22,0,0,human\r\n" +      //
                     m1 + "2,West,1,1,10,0,0,classic\r\n" +   //
                     m1 + "2,North,2,3,21,0,0,classic\r\n" +  //
                     m1 + "2,East,3,5,-30,0,0,classic\r\n" +  //
                     m4 + "1,You,2,3,-20,1,0,human\r\n" +     //
                     m4 + "1,West,1,1,10,1,0,classic\r\n" +   //
                     m4 + "1,North,2,3,21,1,0,classic\r\n" +  //
                     m4 + "1,East,3,6,-30,1,0,classic\r\n");
  // With no matches the header is still written, line end included.
  EXPECT_EQ(support::csv_of(plat::MatchHistory{}), head);
}

TEST(HistoryCsv, AFieldWithACommaQuoteOrLineBreakIsQuoted) {
  plat::MatchRecord m = hand_made::unfinished_option_on();
  const std::pair<const char*, const char*> kinds[] = {
      {"plain", "plain"}, {"a, b", "\"a, b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\nlines", "\"two\nlines\""}};
  // The kind is the last column and seat 3 the last row, so the search text begins at East's score
  // and runs to the line end. Inner quotes are doubled: say "hi" becomes "say ""hi""".
  for (const auto& [kind, field] : kinds) {
    m.deals[0].seats[3].kind = kind;
    const std::string csv = support::csv_of(plat::MatchHistory{m});
    EXPECT_NE(csv.find(",-30,1,0," + std::string(field) + "\r\n"), std::string::npos) << csv;
  }
}

TEST(HistoryCsv, TimesAreIsoUtc) {
  EXPECT_EQ(history::iso_utc(0), "1970-01-01T00:00:00Z");
  // Day 11016 after the epoch: 10957 days reach 1 January 2000, and 59 more reach 29 February, a
  // leap day because 2000 divides by 400.
  EXPECT_EQ(history::iso_utc(951782400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(history::iso_utc(hand_made::kStart), "2026-12-23T22:12:12Z");
}

}  // namespace
