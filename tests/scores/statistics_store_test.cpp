// The statistics as the screen reads them, from the summaries the store keeps per match, against
// statistics::compute over the history itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>

#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"
#include "prefs/keys.h"
#include "scores/statistics.h"
#include "support/scratch_dir.h"

namespace {

using statistics::Filter;

// Matches of every kind: finished or not, the option on, off or changed between deals, some deals
// saved twice, as a save tried again after a failure may be.
plat::HistoryWrites random_saves(unsigned seed, int matches) {
  // The seed fixes the sequence of draws, so a failure can be repeated from the seed named in the
  // trace.
  std::mt19937 gen(seed);
  const auto below = [&gen](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
  plat::HistoryWrites saves;
  for (int m = 1; m <= matches; ++m) {
    // A quarter of the matches are made full length outright, since a length drawn from 1 to 12
    // would seldom give a finished one.
    const int deals = below(4) == 0 ? 12 : 1 + below(12);
    const int option = below(3);  // 0 off, 1 on, 2 changed midway
    for (int d = 1; d <= deals; ++d) {
      plat::HistoryWrite w;
      w.match_id = m;
      w.started_utc = 1'800'000'000 + 3600 * m;
      w.deal.deal = d;
      // A changed option comes on after the first half: with 7 deals, 7 / 2 is 3, so deals 4 to 7
      // have it. A match of a single deal has it from the start.
      w.deal.neg_flag = option == 1 || (option == 2 && d > deals / 2);
      w.deal.allowance = w.deal.neg_flag ? below(3) : 0;
      for (std::size_t seat = 0; seat < 4; ++seat) {
        const int call = 1 + below(6), taken = below(9);
        // A call of 3 with 5 taken scores 30 + 2 = 32; with 2 taken it scores -30.
        w.deal.seats[seat] = {call, taken, taken >= call ? 10 * call + taken - call : -10 * call,
                              seat == 0 ? "human" : "classic"};
      }
      // The end time and place come with deal 12 alone, so shorter matches stay unfinished.
      if (d == 12) {
        w.ended_utc = w.started_utc + 1800;
        w.position = 1 + below(4);
      }
      saves.push_back(w);
      // About one save in ten is repeated unchanged; the summaries must not count such a deal
      // twice.
      if (below(10) == 0) saves.push_back(w);
    }
  }
  return saves;
}

TEST(StatisticsFromTheStore, AreThoseOfItsHistoryUnderEveryFilterAndReset) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    support::ScratchDir dir("spadetricks-statistics");
    auto store = plat::store::SqlitePrefBackend::open((dir / "prefs.db").string(), nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->commit_with_history({}, random_saves(seed, 60)));
    plat::Prefs prefs(store);
    const plat::MatchHistory history = store->load_history();
    // The match ids run from 1 to 60, so 0 lies before the first, 17 falls among them and 61 is
    // past the last, leaving no match to count.
    for (int since : {0, 17, 61}) {
      prefs.set_int(pref::kStatsSinceMatch.name, since);
      for (Filter f : {Filter::all, Filter::option_off, Filter::option_on}) {
        SCOPED_TRACE("since " + std::to_string(since) + ", filter " + std::to_string(static_cast<int>(f)));
        // The left side goes through the store's summaries, the right side is worked out from the
        // loaded history, so a summary that drifted from its deals shows up here.
        EXPECT_EQ(statistics::of(prefs, f), statistics::compute(plat::summarize(history), f, since));
      }
    }
  }
}

TEST(StatisticsFromTheStore, AStoreOfBeforeTheSummariesGainsThemFromItsDeals) {
  support::ScratchDir dir("spadetricks-statistics");
  const std::string path = (dir / "prefs.db").string();
  plat::MatchHistory history;
  {
    // The inner scope releases this store before the file is opened directly below; just the path
    // and the loaded history are carried on.
    auto store = plat::store::SqlitePrefBackend::open(path, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->commit_with_history({}, random_saves(7, 40)));
    history = store->load_history();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Removing the table and setting the schema version back to 2 gives the file the shape it had
  // before summaries, so the next open has to rebuild them.
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE history_summaries; PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  auto store = plat::store::SqlitePrefBackend::open(path, nullptr);
  ASSERT_NE(store, nullptr);
  // The upgrade must leave the deals alone; the summaries are then compared with ones made from
  // the history read before the table was dropped.
  EXPECT_EQ(store->load_history(), history);
  EXPECT_EQ(store->load_summaries(), plat::summarize(history));
}

}  // namespace
