/*
 * Checks two boxes on the table through real button presses: the one that asks before leaving and
 * the one that offers a saved match. The exit tests run on a shared fixture and compare stored
 * values, sounds and card input around the answer. The last test builds its own game on an
 * in-memory preference store, filled before the scene loads so that the offer comes up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "panel_table.h"
#include "table/card_components.h"

namespace {

using ExitConfirmationTest = table_test::PanelTable;

TEST_F(ExitConfirmationTest, ExitYesReturnsToTheMainMenuAndStoresNothing) {
  game.step();
  const auto before = game.stored().values;
  // The commit count is kept beside the values, since writing the same values again would leave
  // the map equal.
  const int commits = game.stored().commits;
  exit_box->showExitConfirmation();
  game.run_for(0.5);
  ASSERT_TRUE(game.press("ExitYesButton"));
  EXPECT_EQ(game.audio().count("tap"), 1u);
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
  EXPECT_EQ(game.stored().values, before);
  EXPECT_EQ(game.stored().commits, commits);
}

TEST_F(ExitConfirmationTest, ExitNoPlaysTheTapAndHidesTheBoxWithoutTouchingPlay) {
  // Card input is switched on first, so that finding it on at the end shows the box left it alone.
  gc->card_input().ask(game.app().frame_count());
  exit_box->showExitConfirmation();
  game.run_for(0.5);
  EXPECT_FLOAT_EQ(scale_of("ExitConfMsgBox"), 1);
  ASSERT_TRUE(game.press("ExitNoButton"));
  EXPECT_EQ(game.audio().count("tap"), 1u);
  game.run_for(0.5);
  EXPECT_FLOAT_EQ(scale_of("ExitConfMsgBox"), 0);
  EXPECT_EQ(game.app().scene_index(), scenes::kGame);
  EXPECT_TRUE(gc->input_enabled());
  EXPECT_FALSE(gc->viewer_open());
}

// The real game scene offering a saved match of three deals.
std::unique_ptr<support::HeadlessGame> game_with_saved_match() {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  prefs->values["FirstPlay"] = 1;
  prefs->values["NOG"] = 3;
  prefs->values["TURN"] = 2;
  for (int i = 0; i < 3; ++i) prefs->values["YOUR_SCORE" + std::to_string(i)] = 10 * (i + 1);
  auto game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = prefs});
  scenes::register_all(game->app());
  game->app().load(scenes::kGame);
  return game;
}

TEST(ContinueDialogTest, EachAnswerIsTakenOnceEvenWhenPressedAgainWhileTheDialogShrinks) {
  struct Case {
    const char* button;
    const char* other_button;
    bool resumed;
  };
  for (const Case c : {Case{"ContinueYesButton", "ContinueNoButton", true},
                       Case{"ContinueNoButton", "ContinueYesButton", false}}) {
    SCOPED_TRACE(c.button);
    auto game = game_with_saved_match();
    game->run_for(0.5);
    auto* gc = game->find<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
    EXPECT_FLOAT_EQ(game->named("continueGameDialog")->transform.scale.x, 1);
    EXPECT_TRUE(game->scene().find_all<Selectable>().empty());  // nothing is dealt before the answer

    // No time is run between the presses, so the shrinking dialog still takes them, but only the
    // first may act. A second set-up could show as more than 52 cards, and the other button could
    // turn continue_flag round.
    ASSERT_TRUE(game->press(c.button));
    ASSERT_TRUE(game->press(c.button));
    ASSERT_TRUE(game->press(c.other_button));
    EXPECT_EQ(gc->continue_flag, c.resumed);
    EXPECT_EQ(game->scene().find_all<Selectable>().size(), 52u);  // one set-up, one pack
    EXPECT_EQ(gc->state.no_of_games, c.resumed ? 3 : 0);
    EXPECT_EQ(gc->state.seats[0].scores, c.resumed ? (std::vector<int>{10, 20, 30}) : std::vector<int>{});
    EXPECT_EQ(gc->state.turn, c.resumed ? 2 : 1);
    // The label names the deal about to be played: three finished deals give 4, a fresh match
    // gives 1.
    EXPECT_EQ(game->text_of("GameNoText"), c.resumed ? "Game No:4" : "Game No:1");
    EXPECT_EQ(std::get<int>(game->stored().values.at("NOG")), c.resumed ? 3 : 0);
    game->run_for(0.5);
    EXPECT_FLOAT_EQ(game->named("continueGameDialog")->transform.scale.x, 0);
  }
}

}  // namespace
