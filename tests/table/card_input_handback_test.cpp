// The score card gives back the card input it took from the human seat when it closes, but never
// while the last-trick viewer holds it: play is held then, and the viewer's closing gives it back.
#include <gtest/gtest.h>

#include <functional>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "match/card_codes.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace {

struct SecondDealAtYourTurn : ::testing::Test {
  support::HeadlessGame game;
  Autoplayer human{5};

  void SetUp() override {
    // One finished deal is saved, so the score-card button shows from the start.
    game.preset({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 2}, {"YOUR_SCORE0", 30}, {"WEST_SCORE0", 20},
                 {"NORTH_SCORE0", -40}, {"EAST_SCORE0", 11}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    ASSERT_TRUE(game.run_until([&] { return game.pressable("ContinueYesButton"); }, 2));
    ASSERT_TRUE(game.press("ContinueYesButton"));
    // The autoplayer plays until the human seat is asked once the first trick is in.
    ASSERT_TRUE(play_until(
        [&] {
          return gc().input_enabled() && gc().state.deal.tricks_done() >= 1 && game.pressable("lastHandButton");
        }));
    ASSERT_TRUE(game.pressable("ViewScoreCardButton"));
  }

  GameControllerScript& gc() { return *game.find<GameControllerScript>(); }

  // Touches a card of your hand that may be played: whether it is on the table a second later.
  bool a_touch_plays() {
    const std::size_t board = gc().state.board.size();
    for (const rules::Card card : gc().state.deal.hand(rules::Seat::You))
      if (gc().state.deal.may_play(card)) {
        game.tap(gc().card_object(card)->world_position());
        break;
      }
    game.run_for(1.0);
    return gc().state.board.size() != board;
  }

  bool play_until(const std::function<bool()>& pred) {
    for (int frame = 0; frame < 60 * 300; ++frame) {
      if (pred()) return true;
      human.act(game.app());
      game.step();
    }
    return false;
  }
};

TEST_F(SecondDealAtYourTurn, ViewerOpenedOverTheScoreCardKeepsInputOffUntilTheViewerCloses) {
  ASSERT_TRUE(game.press("ViewScoreCardButton"));
  game.run_for(1.0);
  ASSERT_TRUE(game.press("lastHandButton"));
  game.run_for(1.0);
  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  game.run_for(1.5);
  EXPECT_FALSE(gc().input_enabled());
  EXPECT_TRUE(gc().viewer_open());
  EXPECT_FALSE(a_touch_plays()) << "while the viewer holds the table";

  ASSERT_TRUE(game.press("LastHandBackButton"));
  game.run_for(1.1);
  EXPECT_TRUE(gc().input_enabled());
}

// In its second of closing the viewer still owes the input back: a score card opened then takes it
// too, and the input comes back only when the card closes.
TEST_F(SecondDealAtYourTurn, TheScoreCardOpenedWhileTheViewerClosesKeepsInputOffUntilItCloses) {
  ASSERT_TRUE(game.press("lastHandButton"));
  game.run_for(1.0);
  ASSERT_TRUE(game.press("LastHandBackButton"));
  game.run_for(0.3);
  ASSERT_TRUE(game.press("ViewScoreCardButton"));
  game.run_for(2.0);
  EXPECT_FALSE(gc().input_enabled());
  EXPECT_FALSE(a_touch_plays()) << "while the score card is open";

  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  EXPECT_TRUE(gc().input_enabled());
}

}  // namespace
