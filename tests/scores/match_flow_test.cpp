// Whole deals through the real game scene: what is saved after each deal and how a match resumes.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/play_deals.h"

namespace {

// Returns -9999 for a missing key, so a test can tell an entry that was never written from a
// stored 0. A value of another type makes std::get throw.
int stored_int(support::HeadlessGame& g, const std::string& key) {
  auto it = g.stored().values.find(key);
  return it == g.stored().values.end() ? -9999 : std::get<int>(it->second);
}

// A test that needs stored values replaces game with one built on its own store, and must do so
// before enter_table, which registers the scenes on that game and looks up gc. A later scene load
// needs a fresh lookup of gc.
struct MatchFlowTest : ::testing::Test {
  std::unique_ptr<support::HeadlessGame> game = std::make_unique<support::HeadlessGame>();
  GameControllerScript* gc = nullptr;
  Autoplayer human{17};

  void enter_table() {
    scenes::register_all(game->app());
    game->app().load(scenes::kGame);
    gc = game->find<GameControllerScript>();
  }
  // Plays until `deals` deals of the match have been scored.
  void play_deals(int deals) { support::play_until_deal(*game, human, *gc, deals); }
};

TEST_F(MatchFlowTest, AfterTheThirdDealTheStoreHoldsTheWholeMatchSoFar) {
  enter_table();
  play_deals(3);
  EXPECT_EQ(stored_int(*game, "NOG"), 3);
  EXPECT_EQ(stored_int(*game, "TURN"), gc->state.turn);
  // Pairs each key prefix with the live list it should mirror; deal i of a seat is stored under
  // the prefix followed by i, counted from 0.
  const std::pair<const char*, const std::vector<int>*> lists[] = {{"YOUR_SCORE", &gc->state.seats[0].scores},
                                                                   {"WEST_SCORE", &gc->state.seats[1].scores},
                                                                   {"NORTH_SCORE", &gc->state.seats[2].scores},
                                                                   {"EAST_SCORE", &gc->state.seats[3].scores}};
  for (const auto& [key, list] : lists) {
    ASSERT_EQ(list->size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stored_int(*game, key + std::to_string(i)), (*list)[i]) << key << i;
    // Index 3 would be the fourth deal, which has not been scored, so its key must be absent
    // rather than 0.
    EXPECT_EQ(stored_int(*game, key + std::string("3")), -9999) << "nothing beyond the finished deals";
  }
}

TEST_F(MatchFlowTest, ResumingThreeDealsRestoresListsTotalsTurnAndTheDealNumber) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  // NOG counts the finished deals, so three scores per seat follow, under indexes 0 to 2.
  prefs->values = {{"FirstPlay", 1}, {"NOG", 3}, {"TURN", 2}};
  const int your[] = {40, -30, 21}, west[] = {10, 10, 10}, north[] = {-50, 60, 31}, east[] = {20, 22, -40};
  for (int i = 0; i < 3; ++i) {
    prefs->values["YOUR_SCORE" + std::to_string(i)] = your[i];
    prefs->values["WEST_SCORE" + std::to_string(i)] = west[i];
    prefs->values["NORTH_SCORE" + std::to_string(i)] = north[i];
    if (i != 1) prefs->values["EAST_SCORE" + std::to_string(i)] = east[i];  // a missing entry reads 0
  }
  game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = prefs});
  enter_table();
  ASSERT_TRUE(game->run_until([&] { return game->pressable("ContinueYesButton"); }, 2));
  ASSERT_TRUE(game->press("ContinueYesButton"));
  EXPECT_EQ(gc->state.seats[0].scores, (std::vector<int>{40, -30, 21}));
  EXPECT_EQ(gc->state.seats[3].scores, (std::vector<int>{20, 0, -40}));
  // The totals are not stored here, so they must be summed from the restored lists: 40 - 30 + 21 =
  // 31 for this seat, and 20 + 0 - 40 = -20 for East with its missing entry.
  EXPECT_EQ(gc->state.seats[0].total, 31);
  EXPECT_EQ(gc->state.seats[1].total, 30);
  EXPECT_EQ(gc->state.seats[2].total, 41);
  EXPECT_EQ(gc->state.seats[3].total, -20);
  EXPECT_EQ(gc->state.turn, 2);
  EXPECT_EQ(gc->state.no_of_games, 3);
  // The text names the deal about to be played, one more than the three finished.
  EXPECT_EQ(game->text_of("GameNoText"), "Game No:4");
  game->run_for(0.6);
  // A scale of 1 shows the button at full size, as there are finished deals to look at; the wait
  // lets it get there.
  EXPECT_EQ(gc->ViewScoreCardButton->transform.scale.x, 1);
}

TEST_F(MatchFlowTest, DecliningToContinueStartsAfreshAndDropsTheSavedMatch) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  prefs->values = {{"FirstPlay", 1}, {"NOG", 3}, {"TURN", 2}};
  game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = prefs});
  enter_table();
  ASSERT_TRUE(game->run_until([&] { return game->pressable("ContinueNoButton"); }, 2));
  ASSERT_TRUE(game->press("ContinueNoButton"));
  // The stored turn was 2, so a 1 here shows that the saved value was dropped and not carried into
  // the new match.
  EXPECT_EQ(gc->state.turn, 1);
  EXPECT_TRUE(gc->state.seats[0].scores.empty());
  // A missing key would read -9999, so the 0 shows that the count was really written back and the
  // old match will not be offered again.
  EXPECT_EQ(stored_int(*game, "NOG"), 0);
  game->run_for(0.6);
  EXPECT_EQ(gc->ViewScoreCardButton->transform.scale.x, 0);
}

TEST_F(MatchFlowTest, LeavingMidDealKeepsTheMatchAsSavedAfterItsLastFinishedDeal) {
  enter_table();
  play_deals(2);
  // This is a copy of the stored values, so what happens in the third deal cannot alter what is
  // compared later.
  const auto saved = game->stored().values;
  // Into the third deal, then out by the exit button.
  ASSERT_TRUE(game->run_until(
      [&] {
        human.act(game->app());
        // The second deal's tricks may still be counted when the wait begins, so the count alone
        // could pass at once; a clear end_game_flag makes sure that the third deal is the one in
        // play.
        return gc->state.deal.tricks_done() >= 3 && !gc->end_game_flag;
      },
      300));
  ASSERT_TRUE(game->press("ExitButton"));
  // Lets the exit dialog open before its yes button is pressed.
  game->run_for(0.6);
  ASSERT_TRUE(game->press("ExitYesButton"));
  game->step();
  EXPECT_EQ(game->app().scene_index(), scenes::kMainMenu);
  for (const auto& [key, value] : saved) {
    // Other stored values may change on the way out; just the scores, the deal count and the turn
    // have to stay as the second deal left them.
    if (key.find("SCORE") != std::string::npos || key == "NOG" || key == "TURN") {
      EXPECT_EQ(game->stored().values.at(key), value) << key;
    }
  }

  // Back at the table the saved match is offered, and yes restores its two deals.
  game->app().load(scenes::kGame);
  game->step();
  // Loading the scene builds a new controller, so the pointer from before the exit must not be
  // used any more.
  gc = game->find<GameControllerScript>();
  ASSERT_TRUE(game->run_until([&] { return game->pressable("ContinueYesButton"); }, 2));
  ASSERT_TRUE(game->press("ContinueYesButton"));
  // The unfinished third deal is lost: two deals count as played and the third is dealt anew.
  EXPECT_EQ(gc->state.no_of_games, 2);
  EXPECT_EQ(game->text_of("GameNoText"), "Game No:3");
}

TEST_F(MatchFlowTest, LeavingDuringTheFirstDealStartsANewMatchWithoutAskingOnReturn) {
  enter_table();
  ASSERT_TRUE(game->run_until(
      [&] {
        human.act(game->app());
        // One trick is enough to be inside the first deal, where nothing has been scored and so no
        // match is saved.
        return gc->state.deal.tricks_done() >= 1;
      },
      200));
  ASSERT_TRUE(game->press("ExitButton"));
  game->run_for(0.6);
  ASSERT_TRUE(game->press("ExitYesButton"));
  game->step();
  game->app().load(scenes::kGame);
  game->step();
  gc = game->find<GameControllerScript>();
  // A full second passes before the check, so a question that opens with a delay would be seen.
  game->run_for(1);
  EXPECT_FALSE(game->pressable("ContinueYesButton"));
  EXPECT_EQ(gc->state.no_of_games, 0);
  EXPECT_EQ(gc->state.turn, 1);
}

TEST_F(MatchFlowTest, OutOfRangeStoredMatchValuesNeverCrashAndAreLogged) {
  struct Case {
    int nog, turn;
    bool offered;
    int expected_turn;
  };
  // A deal count of -3 or 40 rules out resuming and the match starts at turn 1. With a usable
  // count the match is offered and the turn is held to the range 0 to 3, so 9 becomes 3 and -4
  // becomes 0.
  for (const Case& c : {Case{-3, 1, false, 1}, Case{40, 1, false, 1}, Case{2, 9, true, 3}, Case{2, -4, true, 0}}) {
    SCOPED_TRACE("NOG " + std::to_string(c.nog) + " TURN " + std::to_string(c.turn));
    auto prefs = std::make_shared<plat::MemoryPrefBackend>();
    prefs->values = {{"FirstPlay", 1}, {"NOG", c.nog}, {"TURN", c.turn}};
    game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = prefs});
    enter_table();
    game->run_for(0.6);
    EXPECT_EQ(game->pressable("ContinueYesButton"), c.offered);
    if (c.offered) {
      ASSERT_TRUE(game->press("ContinueYesButton"));
    }
    EXPECT_EQ(gc->state.turn, c.expected_turn);
    // The log must name the value that was out of range: the turn where the match was offered, the
    // deal count where it was refused.
    EXPECT_TRUE(game->log_has(c.offered ? "TURN=" : "NOG="));
    // A full hand of 13 cards shows that the deal goes ahead after the odd values, not just that
    // loading survived them.
    EXPECT_TRUE(game->run_until([&] { return gc->state.deal.hand(rules::Seat::You).size() == 13; }, 20));
  }
}

TEST_F(MatchFlowTest, ExtremeStoredCountsAndScoresAreHeldToWhatAGameCanHave) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  // The largest int is stored for both the launch count and a score, where adding to either would
  // overflow a signed int.
  prefs->values = {{"FirstPlay", 1},     {"NOG", 2},         {"TURN", 0},
                   {"TimesLaunched", std::numeric_limits<int>::max()},
                   {"YOUR_SCORE0", std::numeric_limits<int>::max()}, {"YOUR_SCORE1", 100}};
  game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = prefs});
  enter_table();
  // The launch count must stay at the largest int instead of wrapping to a negative number at this
  // start.
  EXPECT_EQ(gc->state.launchCount, std::numeric_limits<int>::max());
  ASSERT_TRUE(game->run_until([&] { return game->pressable("ContinueYesButton"); }, 2));
  ASSERT_TRUE(game->press("ContinueYesButton"));
  // The oversized score is cut to 130, ten for each of 13 tricks, before it is summed, so the
  // total is 130 + 100 = 230; the valid 100 is untouched.
  EXPECT_EQ(gc->state.seats[0].scores, (std::vector<int>{130, 100}));
  EXPECT_EQ(gc->state.seats[0].total, 230);
  EXPECT_TRUE(game->log_has("stored YOUR_SCORE0="));
}

}  // namespace
