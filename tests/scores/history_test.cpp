// The match history as the real game scene writes it: one entry per match from its first saved
// deal, finished by the twelfth, never added twice.
#include "match/history.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "prefs/keys.h"
#include "rules/score.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/play_deals.h"

namespace {

// The store is held apart from the game and passed to each new HeadlessGame, so values and history
// survive a restart. gc points into the current game and is null until enter_table has run.
struct HistoryTest : ::testing::Test {
  std::shared_ptr<plat::MemoryPrefBackend> store = std::make_shared<plat::MemoryPrefBackend>();
  std::unique_ptr<support::HeadlessGame> game;
  GameControllerScript* gc = nullptr;
  Autoplayer human{23};

  // A fresh start of the game on the same store, at the table.
  void enter_table() {
    // The assignment destroys the former game, which leaves the old gc dangling until it is looked
    // up again below. Scenes must be registered on the new app before one is loaded.
    game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = store});
    scenes::register_all(game->app());
    game->app().load(scenes::kGame);
    gc = game->find<GameControllerScript>();
  }
  void answer_continue(const char* button) {
    // A failed ASSERT returns from this helper alone; the calling test carries on after it.
    ASSERT_TRUE(game->run_until([&] { return game->pressable(button); }, 2));
    ASSERT_TRUE(game->press(button));
  }
  void play_until_deal(int deals) { support::play_until_deal(*game, human, *gc, deals); }
  // Both at() and std::get throw, on a missing key or a value that is not an int, so this is for
  // use once the id has been written.
  int stored_match_id() const { return std::get<int>(store->values.at(pref::kMatchId.name)); }
};

TEST_F(HistoryTest, AWholeMatchAddsOneFinishedEntryWithEachDealAsPlayed) {
  // These two values switch the option on with an allowance of 2, which the expected records and
  // the deal_score calls below repeat.
  store->values = {{"NEG_FLAG", 1}, {"NO_OF_TRICKS_FOR_NEG", 2}};
  // Taken before the game starts, so it is a lower bound for the match's start time.
  const std::int64_t before = history::utc_now();
  enter_table();
  std::vector<plat::DealRecord> played;
  for (int deal = 1; deal <= history::kDealsPerMatch; ++deal) {
    // Play halts after each deal because the calls and tricks are read from the live deal state,
    // which holds one deal at a time.
    play_until_deal(deal);
    ASSERT_EQ(store->history.size(), 1u) << "after deal " << deal;
    EXPECT_EQ(store->history[0].deals.size(), static_cast<std::size_t>(deal));
    // The end time must be absent after deals 1 to 11 and present after the last one, so a match
    // closed too early fails here.
    EXPECT_EQ(store->history[0].ended_utc.has_value(), deal == history::kDealsPerMatch) << "after deal " << deal;
    plat::DealRecord d{deal, true, 2, {}};
    for (std::size_t seat = 0; seat < 4; ++seat) {
      const SeatState& s = gc->state.seats[seat];
      const int call = gc->state.deal.call(rules::seat_at(static_cast<int>(seat)));
      const int taken = gc->state.deal.taken(rules::seat_at(static_cast<int>(seat)));
      d.seats[seat] = {call, taken, s.scores.back(), seat == 0 ? "human" : "classic"};
      // The score copied from the seat's list is worked out afresh from call and tricks, so the
      // record is not merely compared with its own source.
      EXPECT_EQ(d.seats[seat].score, rules::deal_score(call, taken, true, 2));
    }
    played.push_back(d);
  }
  const plat::MatchRecord& match = store->history[0];
  EXPECT_EQ(match.id, 1);
  EXPECT_EQ(stored_match_id(), 1);
  EXPECT_EQ(match.deals, played);
  std::array<int, 4> totals{};
  for (std::size_t seat = 0; seat < 4; ++seat) totals[seat] = gc->state.seats[seat].total;
  for (std::size_t seat = 0; seat < 4; ++seat) {
    // The seat's running total must equal the sum of its twelve recorded deal scores.
    EXPECT_EQ(totals[seat], std::accumulate(played.begin(), played.end(), 0, [&](int sum, const plat::DealRecord& d) {
                return sum + d.seats[seat].score;
              }));
  }
  EXPECT_EQ(match.position, history::final_position(totals));
  EXPECT_GE(match.started_utc, before);
  ASSERT_TRUE(match.ended_utc.has_value());
  EXPECT_GE(*match.ended_utc, match.started_utc);
  EXPECT_LE(*match.ended_utc, history::utc_now());

  // The saved match of twelve deals, continued at the next start, shows its end and adds nothing.
  const plat::MatchHistory kept = store->history;
  // Starting again on the same store stands for closing the program after the last deal and
  // opening it later.
  enter_table();
  answer_continue("ContinueYesButton");
  game->run_for(3);
  // The histories are compared whole, so a changed entry fails as well as an added one.
  EXPECT_EQ(store->history, kept);
}

TEST_F(HistoryTest, AMatchGivenUpStaysUnfinishedAndTheNewOneGetsItsOwnEntry) {
  enter_table();
  play_until_deal(2);
  // The second start finds two finished deals in the store, which is what brings up the question
  // answered with no.
  enter_table();
  answer_continue("ContinueNoButton");
  game->step();
  // A stored id of 0 means that the current match has no history entry yet; the id 2 appears once
  // its first deal is saved.
  EXPECT_EQ(stored_match_id(), 0) << "the new match has no entry before its first deal";
  play_until_deal(1);

  ASSERT_EQ(store->history.size(), 2u);
  EXPECT_EQ(store->history[0].id, 1);
  EXPECT_EQ(store->history[0].deals.size(), 2u);
  EXPECT_FALSE(store->history[0].ended_utc.has_value());
  EXPECT_FALSE(store->history[0].position.has_value());
  EXPECT_EQ(store->history[1].id, 2);
  EXPECT_EQ(store->history[1].deals.size(), 1u);
  // This test never stores NEG_FLAG, so the deal is recorded with the option off.
  EXPECT_FALSE(store->history[1].deals[0].neg_flag);
  EXPECT_EQ(stored_match_id(), 2);
}

TEST_F(HistoryTest, ContinuingAMatchAddsItsNextDealsToItsOwnEntry) {
  enter_table();
  play_until_deal(2);
  enter_table();
  answer_continue("ContinueYesButton");
  play_until_deal(3);
  ASSERT_EQ(store->history.size(), 1u);
  ASSERT_EQ(store->history[0].deals.size(), 3u);
  // Numbering goes on within the entry: the first deal after the restart is deal 3, not deal 1.
  EXPECT_EQ(store->history[0].deals[2].deal, 3);
}

TEST_F(HistoryTest, AMatchSavedBeforeTheHistoryWasKeptAddsNoEntry) {
  // Three finished deals are stored without a match id or any history, as the store would look if
  // the match began before entries were kept.
  store->values = {{"FirstPlay", 1}, {"NOG", 3}, {"TURN", 2}};
  for (const char* list : {"YOUR_SCORE", "WEST_SCORE", "NORTH_SCORE", "EAST_SCORE"})
    for (int i = 0; i < 3; ++i) store->values[list + std::to_string(i)] = 10;
  enter_table();
  answer_continue("ContinueYesButton");
  play_until_deal(4);
  // The fourth deal did reach the store, so the empty history below cannot come from a save that
  // never happened.
  EXPECT_EQ(std::get<int>(store->values.at("NOG")), 4);
  EXPECT_TRUE(store->history.empty());
}

// Ties do not push a seat down. With 100, 300, 300, 100 two seats are strictly ahead of the first,
// giving place 3, and the equal last seat does not count; four equal totals give place 1.
TEST(FinalPosition, IsOneMoreThanTheSeatsStrictlyAhead) {
  struct Case {
    std::array<int, 4> totals;
    int place;
  };
  for (const Case& c : {Case{{300, 200, 100, 0}, 1}, Case{{300, 300, 100, 0}, 1}, Case{{50, 50, 50, 50}, 1},
                        Case{{100, 300, 100, 0}, 2}, Case{{100, 300, 200, 0}, 3}, Case{{-10, 0, 20, 5}, 4},
                        Case{{100, 300, 300, 100}, 3}}) {
    EXPECT_EQ(history::final_position(c.totals), c.place)
        << c.totals[0] << " " << c.totals[1] << " " << c.totals[2] << " " << c.totals[3];
  }
}

}  // namespace

namespace {

TEST_F(HistoryTest, TheExpertSeatsAreKeptAsSuch) {
  // The headless clock runs far ahead of the wall's: each search ends within its frame.
  struct Within {
    Within() { ExpertSeats::search_within_frame = true; }
    // The flag is static and would outlast this test; the destructor clears it even when an ASSERT
    // leaves early, so later tests keep the normal search.
    ~Within() { ExpertSeats::search_within_frame = false; }
  } within;
  // With this value the three other seats are recorded as "expert" instead of the "classic" seen
  // with no value stored; seat 0 stays "human".
  store->values = {{"seatKind", 1}};
  enter_table();
  play_until_deal(1);
  ASSERT_EQ(store->history.size(), 1u);
  const plat::DealRecord& d = store->history[0].deals.at(0);
  EXPECT_EQ(d.seats[0].kind, "human");
  for (std::size_t seat = 1; seat < 4; ++seat) EXPECT_EQ(d.seats[seat].kind, "expert") << "seat " << seat;
}

}  // namespace
