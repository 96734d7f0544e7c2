/*
 * Drives the game-over dialog from final totals to the return to the main menu. Each outcome case
 * prepares finished deals, asks the controller for the outcome, lets the game run, and then checks
 * the dialog's texts, its picture and the observer's report. The other tests open the dialog
 * directly to check its picture mark and what the OK button does to the stored match.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "score_table.h"

namespace {

using GameOverTest = scores_test::ScoreTable;
using Shown = std::vector<std::pair<std::string, std::string>>;

struct DialogRecorder : MatchObserver {
  Shown shown;  // title, detail
  void on_game_over(const std::string& title, const std::string& detail) override { shown.emplace_back(title, detail); }
};

// The observer is a shared static pointer to a local recorder. Declaring the guard after the
// recorder makes it clear the pointer first, so it never outlives its target, even when an
// assertion leaves early.
struct ObserverGuard {
  explicit ObserverGuard(MatchObserver* o) { GameControllerScript::observer = o; }
  ~ObserverGuard() { GameControllerScript::observer = nullptr; }
};

TEST_F(GameOverTest, TheOutcomeNamesTheWinnerFromTheTotals) {
  struct Case {
    int you, west, north, east;
    const char* title;
    const char* detail;
    const char* photo;
    Shown dialogs;
  };
  // Ties are where the cases differ: level at the top is a win for You, level at the bottom is a
  // loss, and two seats sharing the top push You to 3rd.
  const Case cases[] = {
      {120, 80, 95, 60, "You are the winner", "Congratulation!!!", "cupPhoto", {}},
      {70, 70, 70, 70, "You are the winner", "Congratulation!!!", "cupPhoto", {}},
      {40, 40, 90, 70, "You have lost", "Oooops!!!", "lostPhoto", {}},
      {50, 30, 90, 70, "Your rank :3rd", "North has won", "otherPhoto", {}},
      {50, 90, 30, 20, "Your rank :2nd", "West has won", "otherPhoto", {}},
      // North and East share the top: the last of them is named.
      {80, 30, 90, 90, "Your rank :3rd", "East has won", "otherPhoto", {}},
      {80, 95, 30, 95, "Your rank :3rd", "East has won", "otherPhoto", {}},
      {80, 95, 95, 30, "Your rank :3rd", "North has won", "otherPhoto", {}},
      {20, 95, 95, 10, "Your rank :3rd", "North has won", "otherPhoto", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.you << "/" << c.west << "/" << c.north << "/" << c.east);
    DialogRecorder recorder;
    ObserverGuard guard(&recorder);
    finished_deals(12, c.you, c.west, c.north, c.east);
    gc->show_outcome();
    game.run_for(1.0);

    EXPECT_FLOAT_EQ(scale_of("gameOverDialog"), 1);
    EXPECT_EQ(game.text_of("GameOverTitle"), c.title);
    EXPECT_EQ(game.text_of("GameOverDetail"), c.detail);
    for (const char* photo : {"cupPhoto", "lostPhoto", "otherPhoto"})
      EXPECT_EQ(picture_shown(photo), std::string(photo) == c.photo) << photo;
    // An empty dialogs list stands for exactly one report, so a dialog reported twice fails.
    const Shown expected = c.dialogs.empty() ? Shown{{c.title, c.detail}} : c.dialogs;
    EXPECT_EQ(recorder.shown, expected);
  }
}

TEST_F(GameOverTest, AnUnknownPictureMarkLeavesThePicturesAsTheyWere) {
  // Puts a known picture up first, so the next call has something to leave alone. The detail comes
  // before the title in the arguments, the reverse of the observer.
  over->show_game_over("West has won", "Your rank :2nd", 2);
  over->show_game_over("detail", "title", 0);
  EXPECT_EQ(game.text_of("GameOverTitle"), "title");
  EXPECT_EQ(game.text_of("GameOverDetail"), "detail");
  EXPECT_TRUE(picture_shown("otherPhoto"));
  EXPECT_FALSE(picture_shown("cupPhoto"));
  EXPECT_FALSE(picture_shown("lostPhoto"));
}

TEST_F(GameOverTest, OkDropsTheSavedMatchAndReturnsToTheMainMenu) {
  game.app().prefs().set_int("NOG", 12);
  game.app().prefs().set_int("TURN", 2);
  game.app().prefs().set_int("YOUR_SCORE0", 41);
  game.step();
  over->show_game_over("Congratulation!!!", "You are the winner", 1);
  game.run_for(1.0);

  ASSERT_TRUE(game.press("GameOverOkButton"));
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
  auto& values = game.stored().values;
  // A missing key would throw here, so the entry must be stored as zero, not erased.
  EXPECT_EQ(std::get<int>(values.at("NOG")), 0);
  EXPECT_EQ(std::get<int>(values.at("TURN")), 0);
  EXPECT_EQ(std::get<int>(values.at("YOUR_SCORE0")), 41);  // entries of an old match stay; NOG hides them
}

}  // namespace
