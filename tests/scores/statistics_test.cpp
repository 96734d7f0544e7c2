/*
 * Checks the figures worked out from a match history: counts, places, per-deal averages, streaks
 * and last totals. The first two tests build a history by hand, pass it through plat::summarize
 * and give the summary to statistics::compute. The last one goes through a Prefs over an in-memory
 * store instead, because a reset is made through the prefs and must hide the older matches without
 * deleting them.
 */
#include "scores/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/prefs.h"
#include "scores/hand_made_history.h"
#include "match/history.h"

namespace {

using statistics::Filter;
using statistics::Statistics;

struct Case {
  std::string name;
  plat::MatchHistory history;
  Filter filter;
  Statistics expected;
};

// A tie for first: You and West both on 52; it counts as a win, as the game-over dialog says.
plat::MatchRecord tied_for_first() {
  // Only the place is worked out anew; the deals stay those of the won match, so its row can
  // expect the figures of a plain win.
  plat::MatchRecord m = hand_made::won_option_off();
  const std::array<int, 4> totals = {52, 52, 31, -60};
  m.position = history::final_position(totals);
  return m;
}

TEST(Statistics, FiguresOfAHandMadeHistory) {
  // Two deals adding up to 52 give 26.0 a deal, and the one finished match is best, worst and last
  // total at once.
  const Statistics one_win{1, 1, 1, {1, 0, 0, 0}, 2, 26.0, 50.0, 1.0, 52, 52, 1, 1, {52}};
  // An unfinished match counts as started and its deals enter the per-deal figures, but not the
  // totals or streaks. In the four matches 52 - 10 + 41 and the unfinished -20 make 63 over 7
  // deals. The two option filters leave 1 and 2 matches, so one shows up only under Filter::all.
  const Case cases[] = {
      {"no match", {}, Filter::all, Statistics{}},
      {"one win", {hand_made::won_option_off()}, Filter::all, one_win},
      {"a tie for first", {tied_for_first()}, Filter::all, one_win},
      {"one win, option on", {hand_made::won_option_off()}, Filter::option_on, Statistics{}},
      {"only unfinished",
       {hand_made::unfinished_option_on()},
       Filter::all,
       Statistics{1, 0, 0, {}, 1, -20.0, 0.0, 1.0, std::nullopt, std::nullopt, 0, 0, {}}},
      {"mixed options, all", hand_made::four_matches(), Filter::all,
       Statistics{4, 3, 2, {2, 0, 1, 0}, 7, 63.0 / 7, 100.0 * 3 / 7, 4.0 / 7, 52, -10, 1, 1, {52, -10, 41}}},
      {"mixed options, option off", hand_made::four_matches(), Filter::option_off, one_win},
      {"mixed options, option on", hand_made::four_matches(), Filter::option_on,
       Statistics{2, 1, 0, {0, 0, 1, 0}, 3, -30.0 / 3, 100.0 * 1 / 3, 1.0 / 3, -10, -10, 0, 0, {-10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Statistics s = statistics::compute(plat::summarize(c.history), c.filter);
    EXPECT_EQ(s.matches_started, c.expected.matches_started);
    EXPECT_EQ(s.matches_finished, c.expected.matches_finished);
    EXPECT_EQ(s.wins, c.expected.wins);
    EXPECT_EQ(s.positions, c.expected.positions);
    EXPECT_EQ(s.deals, c.expected.deals);
    // Doubles are compared exactly here, so the order of operations in an expected value such as
    // 100.0 * 3 / 7 matters to the last bit.
    EXPECT_EQ(s.average_score_per_deal, c.expected.average_score_per_deal);
    EXPECT_EQ(s.calls_made_exactly_percent, c.expected.calls_made_exactly_percent);
    EXPECT_EQ(s.over_tricks_per_deal, c.expected.over_tricks_per_deal);
    EXPECT_EQ(s.best_total, c.expected.best_total);
    EXPECT_EQ(s.worst_total, c.expected.worst_total);
    EXPECT_EQ(s.current_streak, c.expected.current_streak);
    EXPECT_EQ(s.longest_streak, c.expected.longest_streak);
    EXPECT_EQ(s.last_totals, c.expected.last_totals);
    EXPECT_EQ(s.empty(), c.expected.matches_finished == 0);
  }
}

// Twenty-five finished matches, the nth with a total of n, all won but the 7th and the 20th; an
// unfinished match after the 12th and one at the end.
TEST(Statistics, StreaksSkipUnfinishedMatchesAndTheChartKeepsTheLastTwenty) {
  plat::MatchHistory history;
  for (int n = 1; n <= 25; ++n) {
    history.push_back({n, n, n + 1, n == 7 || n == 20 ? 2 : 1, {hand_made::deal(1, false, 0, 0, 0, n)}});
    // If unfinished matches were counted, this -50 would become the worst total. Their ids, 112
    // and 125, stay clear of 1 to 25.
    if (n == 12 || n == 25)
      history.push_back({100 + n, n, std::nullopt, std::nullopt, {hand_made::deal(1, false, 0, 5, 0, -50)}});
  }
  const Statistics s = statistics::compute(plat::summarize(history));
  EXPECT_EQ(s.matches_started, 27);
  EXPECT_EQ(s.matches_finished, 25);
  EXPECT_EQ(s.wins, 23);
  EXPECT_EQ(s.positions, (std::array<int, 4>{23, 2, 0, 0}));
  EXPECT_EQ(s.longest_streak, 12) << "8..19, across the unfinished match";
  EXPECT_EQ(s.current_streak, 5) << "21..25, with the unfinished match after them";
  std::vector<int> last;
  for (int n = 6; n <= 25; ++n) last.push_back(n);
  EXPECT_EQ(s.last_totals, last);
  EXPECT_EQ(s.best_total, 25);
  EXPECT_EQ(s.worst_total, 1);
}

TEST(Statistics, AResetCountsOnlyTheMatchesAfterItAndKeepsTheHistory) {
  auto store = std::make_shared<plat::MemoryPrefBackend>();
  store->history = hand_made::four_matches();
  plat::Prefs prefs(store);
  EXPECT_EQ(statistics::of(prefs).matches_started, 4);
  statistics::reset(prefs);
  prefs.commit_frame();
  EXPECT_EQ(statistics::of(prefs), Statistics{});
  EXPECT_EQ(prefs.history(), hand_made::four_matches());

  plat::MatchRecord next = hand_made::won_option_off();
  next.id = 5;
  store->history.push_back(next);
  // The expected figures come from the record under its former id, so the id must not enter them.
  Statistics expected = statistics::compute(plat::summarize(plat::MatchHistory{hand_made::won_option_off()}));
  EXPECT_EQ(statistics::of(prefs), expected);
  EXPECT_EQ(statistics::of(prefs, Filter::option_on), Statistics{});
}

}  // namespace
