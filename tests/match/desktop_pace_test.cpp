// A trick on the desktop loop's clock, with a fake wall clock: after the loop has slept while the
// human thought, the waits and flights that follow the human's card take their time in wall time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "scenes/scenes.h"
#include "support/fake_desktop.h"
#include "support/headless_game.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct DesktopPaceTest : ::testing::Test {
  support::HeadlessGame game;
  support::FakeDesktop desk{game.app()};
  GameControllerScript* gc = nullptr;

  // The human leads the first trick of a saved match continued at the first-run speed.
  void to_the_humans_lead() {
    game.preset({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 0}, {"speedPref", 0.99f}, {"volumePref", 0.9f}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    gc = game.find<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
    Autoplayer answers(42);  // the continue dialog and the call; stopped before it plays
    desk.before_frame = [&] { return answers.act(game.app()); };
    ASSERT_TRUE(desk.run(120, [&] {
      const plat::Object* turn = game.named("YourTurnText");
      return gc->input_enabled() && turn && std::fabs(turn->transform.scale.x - 1) < 1e-3f;
    }));
    desk.before_frame = nullptr;
  }
};

TEST_F(DesktopPaceTest, AfterFiveIdleSecondsTheCardsAfterTheHumansComeAtTheirTimes) {
  to_the_humans_lead();
  ASSERT_TRUE(gc->state.board.empty());
  desk.run(5);  // the human thinks; nothing is due, so the loop sleeps

  // Each seat's throw: the wall time of the frame that logged it, and of the first frame in which
  // its card had left the place it lay at then.
  struct Throw {
    plat::Object* card = nullptr;
    plat::Vec3 from;
    double logged = 0, flew = 0;
  };
  std::map<char, Throw> throws;
  std::size_t seen = game.log().size();
  desk.after_frame = [&](double wall) {
    for (; seen < game.log().size(); ++seen) {
      const std::string& line = game.log()[seen];  // "plyare=<seat>, card=<code>(<rule>)"
      if (line.rfind("plyare=", 0) != 0) continue;
      plat::Object* card = gc->getCardObject(line.substr(15, 3));
      throws[line[7]] = {card, card->transform.position, wall, 0};
    }
    for (auto& [seat, t] : throws) {
      const plat::Vec3 at = t.card->transform.position;
      if (!t.flew && (at.x != t.from.x || at.y != t.from.y)) t.flew = wall;
    }
  };
  const double tapped = desk.wall();
  desk.tap(gc->card_object(gc->state.deal.hand(rules::Seat::You).front())->world_position());
  ASSERT_FALSE(gc->input_enabled());
  ASSERT_TRUE(desk.run(4, [&] { return throws.count('4') && throws['4'].flew; }));

  // The throw starts the frame after the tap, its card leaves 0.05 s later, and West is asked
  // 0.25 s after that; each computer seat then waits its delay, and its card flies 0.5 s later.
  const double delay = gc->delay_before_card_throw;
  EXPECT_NEAR(throws['1'].logged - tapped, 0, 2 * kFrame);
  EXPECT_NEAR(throws['1'].flew - throws['1'].logged, 0.05, 2 * kFrame);
  for (char seat : {'2', '3', '4'}) {
    SCOPED_TRACE(seat);
    EXPECT_NEAR(throws[seat].logged - throws[static_cast<char>(seat - 1)].flew, 0.25 + delay, 2 * kFrame);
    EXPECT_NEAR(throws[seat].flew - throws[seat].logged, 0.5, 2 * kFrame);
  }

  // The complete trick lies 0.25 s + 0.5 s from East's throw before it is taken in.
  const double east_threw = throws['4'].flew;
  plat::Object* your_card = gc->getCardObject(card_codes::entries_of(gc->state.board).front().substr(1));
  const plat::Vec3 on_table = your_card->transform.position;
  double taken = 0;
  desk.after_frame = [&](double wall) {
    if (!taken && (your_card->transform.position.x != on_table.x || your_card->transform.position.y != on_table.y))
      taken = wall;
  };
  ASSERT_TRUE(desk.run(3, [&] { return taken > 0; }));
  EXPECT_NEAR(taken - east_threw, 0.75, 2 * kFrame);
}

}  // namespace
