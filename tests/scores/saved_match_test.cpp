// The real game scene resuming a saved match that already holds its twelve deals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match/game_controller.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace {

// North gets 130 + 11 * 26 = 416 and You 12 * 30 = 360, with West on 240 and East on 120. Exactly
// one seat is ahead of You, which gives the 2nd place expected in both dialogs.
std::shared_ptr<plat::MemoryPrefBackend> saved_match_of_twelve_deals() {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  prefs->values["FirstPlay"] = 1;
  prefs->values["NOG"] = 12;
  prefs->values["TURN"] = 3;
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i);
    prefs->values["YOUR_SCORE" + n] = 30;
    prefs->values["WEST_SCORE" + n] = 20;
    prefs->values["NORTH_SCORE" + n] = i == 0 ? 130 : 26;  // North ends on 416, You on 360
    prefs->values["EAST_SCORE" + n] = 10;
  }
  return prefs;
}

// Follows the end of a match without playing a card: the score card comes first, and only closing
// it opens the game-over dialog. The pauses let each dialog open before its button is pressed.
TEST(SavedMatchTest, ContinuingTwelveDealsShowsTheCardThenGameOverWhoseOkStartsAfresh) {
  support::HeadlessGame game({.prefs = saved_match_of_twelve_deals()});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.6);
  ASSERT_TRUE(game.press("ContinueYesButton"));
  game.run_for(1.1);

  EXPECT_EQ(game.text_of("GameNoText"), "Game No:12") << "the last deal played, behind its score card";
  EXPECT_EQ(game.text_of("YourPosText"), "Your Position:2nd");
  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  game.run_for(1.1);
  EXPECT_EQ(game.text_of("GameOverTitle"), "Your rank :2nd");
  EXPECT_EQ(game.text_of("GameOverDetail"), "North has won");

  ASSERT_TRUE(game.press("GameOverOkButton"));
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
  // Both values go back to 0, so the finished match is not offered again at the next start.
  EXPECT_EQ(std::get<int>(game.stored().values.at("NOG")), 0);
  EXPECT_EQ(std::get<int>(game.stored().values.at("TURN")), 0);
}

}  // namespace
