// The desktop loop's clock on a fake wall clock: game time keeps to wall time across sleeps, a
// wait that falls due in a sleep resumes on time, and one that starts after a sleep takes its
// whole length.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/app.h"
#include "platform/core/frame_clock.h"
#include "platform/core/ui.h"
#include "support/headless_game.h"

namespace {

// Waits `length` seconds from its start, or from each press on the empty table when asked to.
struct Waiter : plat::Component {
  double length = 1;
  bool on_press = false;
  int resumed = 0;
  void start() override {
    if (!on_press) start_sequence(wait());
  }
  void update() override {
    if (on_press && app().input().pointer_went_down()) start_sequence(wait());
  }
  plat::Sequence wait() {
    co_await plat::seconds(length);
    ++resumed;
  }
};

struct FrameClockTest : ::testing::Test {
  support::HeadlessGame game;
  plat::FrameClock clock{game.app()};
  double wall = 50;

  void SetUp() override {
    game.app().register_scene(0, "test", [](plat::Scene&) {});
    game.app().load(0);
    clock.start(wall);
    clock.frame(wall);
  }
  Waiter& waiter(double length, bool on_press = false) {
    auto& w = game.scene().create("waiter").add<Waiter>();
    w.length = length;
    w.on_press = on_press;
    frame_after(1.0 / 60);  // it starts
    return w;
  }
  void frame_after(double seconds) {
    wall += seconds;
    clock.frame(wall);
  }
  // Sleeps as the loop does until something needs a frame, and runs that frame.
  void sleep_and_frame() {
    const double wait = clock.until_due(wall);
    ASSERT_TRUE(std::isfinite(wait));
    wall += std::ceil(wait * 1000) / 1000;
    ASSERT_TRUE(clock.frame_needed(wall));
    clock.frame(wall);
  }
};

TEST_F(FrameClockTest, AWaitThatFallsDueWhileTheLoopSleepsResumesAtItsWallTime) {
  for (double length : {0.05, 0.5, 2.0, 30.0, 3600.0}) {
    SCOPED_TRACE(length);
    Waiter& w = waiter(length);
    const double wall0 = wall, game0 = game.app().now();
    EXPECT_FALSE(clock.frame_needed(wall));
    EXPECT_NEAR(clock.until_due(wall), length, 1e-9);
    sleep_and_frame();
    EXPECT_EQ(w.resumed, 1);
    EXPECT_NEAR(wall - wall0, length, 1e-3);
    EXPECT_NEAR(game.app().now() - game0, wall - wall0, 1e-9);
  }
}

TEST_F(FrameClockTest, AWaitThatStartsAfterALongIdleStretchTakesItsWholeLength) {
  Waiter& w = waiter(0.3, true);
  const double wall0 = wall, game0 = game.app().now();
  wall += 5;  // nothing is due: the loop sleeps until the press
  game.app().input().push({plat::PointerEvent::Type::down, 10, 10});
  game.app().input().push({plat::PointerEvent::Type::up, 10, 10});
  clock.frame(wall);
  const double pressed = wall;
  EXPECT_NEAR(game.app().now() - game0, wall - wall0, 1e-9) << "the press lands at its own time";
  EXPECT_EQ(w.resumed, 0);
  sleep_and_frame();
  EXPECT_EQ(w.resumed, 1);
  EXPECT_NEAR(wall - pressed, 0.3, 1e-3);
  EXPECT_NEAR(game.app().now() - game0, wall - wall0, 1e-9);
}

TEST_F(FrameClockTest, AFrameStopsOnItsStopAndTheRestOfTheWallTimeIsOwedToTheNext) {
  const double game0 = game.app().now();
  wall += 3;
  clock.frame(wall, game0 + 1);
  EXPECT_NEAR(game.app().now(), game0 + 1, 1e-9);
  EXPECT_TRUE(clock.frame_needed(wall));
  clock.frame(wall);
  EXPECT_NEAR(game.app().now(), game0 + 3, 1e-9);
  EXPECT_FALSE(clock.frame_needed(wall));
}

// A check of a frame's picture takes wall time that is none of the game's: a wait runs its whole
// length besides it, and game time keeps to wall time less what was left out.
TEST_F(FrameClockTest, WallTimeLeftOutIsNoneOfTheGames) {
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "a tween runs" : "nothing runs frame by frame");
    Waiter& w = waiter(0.5);
    if (busy) game.scene().tweens().move(game.scene().create("moving"), {1, 0, 0}, 10);
    const double wall0 = wall, game0 = game.app().now();
    wall += 0.3;
    clock.leave_out(0.3);
    EXPECT_NEAR(clock.until_due(wall), 0.5, 1e-9);
    EXPECT_EQ(clock.frame_needed(wall), busy);
    while (w.resumed == 0 && wall - wall0 < 2) frame_after(1.0 / 60);
    EXPECT_NEAR(wall - wall0, 0.8, 0.02);
    EXPECT_NEAR(game.app().now() - game0, wall - wall0 - 0.3, 1e-9);
  }
}

TEST_F(FrameClockTest, AStallWhileTweensRunIsNotCaughtUp) {
  plat::Object& o = game.scene().create("moving");
  game.scene().tweens().move(o, {1, 0, 0}, 10);
  frame_after(1.0 / 60);
  const double game0 = game.app().now();
  frame_after(2);
  EXPECT_NEAR(game.app().now() - game0, 0.1, 1e-9) << "the app's clamp on one frame";
}

}  // namespace
