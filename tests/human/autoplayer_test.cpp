// The autoplayer through a whole match on the desktop loop's clock: one tap a turn, on an allowed
// card of its hand, so the game never refuses one.
#include <gtest/gtest.h>

#include <cmath>

#include "human/autoplayer.h"
#include "scenes/scenes.h"
#include "support/fake_desktop.h"
#include "support/headless_game.h"

namespace {

TEST(AutoplayerOnTheDesktopClock, PlaysAWholeMatchTappingOneAllowedCardATurn) {
  support::HeadlessGame game;
  game.preset({{"speedPref", 0.99f}, {"volumePref", 0.9f}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  support::FakeDesktop desk(game.app());
  Autoplayer human(7);
  desk.before_frame = [&] { return human.act(game.app()); };
  const bool over = desk.run(12 * 300.0, [&] {
    const plat::Object* dialog = game.named("gameOverDialog");
    return dialog && std::fabs(dialog->transform.scale.x - 1) < 1e-3f;
  });
  ASSERT_TRUE(over) << "no game over after " << game.log_count("plyare=1") << " of the human's cards";
  EXPECT_EQ(game.log_count("plyare=1"), 12u * 13u);
  EXPECT_EQ(game.log_count("Card="), 12u * 13u) << "every card offered was played: none was refused";
  EXPECT_EQ(human.card_taps, 12 * 13);
}

}  // namespace
