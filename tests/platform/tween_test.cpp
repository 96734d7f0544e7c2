/*
 * Runs tweens inside a headless game and checks where objects stand during and after them. The
 * fixture loads an empty scene, and each test creates its objects there, starts tweens on them and
 * moves time on with run_for. Positions on the way are compared with a tolerance because time
 * advances in frames, while end positions must be exact. The count of active tweens shows whether
 * finished or dropped ones are really gone.
 */
#include <gtest/gtest.h>

#include "platform/core/app.h"
#include "support/headless_game.h"

namespace {

struct TweenTest : ::testing::Test {
  support::HeadlessGame game;
  void SetUp() override {
    game.app().register_scene(0, "t", [](plat::Scene&) {});
    game.app().load(0);
  }
  plat::Tweens& tweens() { return game.scene().tweens(); }
};

TEST_F(TweenTest, HundredAndFourTweensStartedInOneFrameAllLand) {
  std::vector<plat::Object*> cards;
  for (int k = 0; k < 52; ++k) {
    auto& c = game.scene().create("c" + std::to_string(k));
    c.transform.position = {static_cast<float>(k), 3, 0};
    c.transform.rotation_z = 90;
    cards.push_back(&c);
  }
  for (int k = 0; k < 52; ++k) {
    // Each card after the first gets a depth of its own, up to 132.6 for k = 51, so a tween that
    // landed on another card's target would show.
    tweens().move(*cards[k], {0, 0, 0.05f * k * (k + 1)}, 0.1);
    tweens().rotate_z(*cards[k], 0, 0.1);
  }
  EXPECT_EQ(tweens().active(), 104u);
  game.run_for(0.2);
  EXPECT_EQ(tweens().active(), 0u);
  for (int k = 0; k < 52; ++k) {
    EXPECT_EQ(cards[k]->transform.position, (plat::Vec3{0, 0, 0.05f * k * (k + 1)}));
    EXPECT_EQ(cards[k]->transform.rotation_z, 0);
  }
}

TEST_F(TweenTest, EasingShapesTheWayButNotTheEnd) {
  auto& a = game.scene().create("a");
  auto& b = game.scene().create("b");
  tweens().move(a, {1, 0, 0}, 1.0, plat::Ease::linear);
  tweens().move(b, {1, 0, 0}, 1.0, plat::Ease::ease_in_quad);
  game.run_for(0.5);
  EXPECT_NEAR(a.transform.position.x, 0.5, 0.02);
  // Half-way through, ease_in_quad has covered 0.5 squared, a quarter of the way, where the linear
  // tween has covered half.
  EXPECT_NEAR(b.transform.position.x, 0.25, 0.02);
  game.run_for(0.6);
  EXPECT_EQ(a.transform.position.x, 1);
  EXPECT_EQ(b.transform.position.x, 1);
}

TEST_F(TweenTest, AZeroDurationLandsAtOnce) {
  auto& a = game.scene().create("a");
  tweens().scale(a, {0, 0, 0}, 0);
  // No frame has run since the call, so the scale must have been set within it.
  EXPECT_EQ(a.transform.scale, (plat::Vec3{0, 0, 0}));
  EXPECT_EQ(tweens().active(), 0u);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectIsDropped) {
  auto& a = game.scene().create("a");
  tweens().move(a, {5, 5, 0}, 1.0);
  game.scene().destroy(a);
  // Checked before any frame runs: destroying the object has to drop its tween at once, not at the
  // next update.
  EXPECT_EQ(tweens().active(), 0u);
  game.run_for(0.1);  // and nothing touches the freed object
}

TEST_F(TweenTest, ARepeatCountReplaysTheTween) {
  auto& a = game.scene().create("a");
  tweens().move(a, {1, 0, 0}, 0.5, plat::Ease::linear, 2);
  game.run_for(0.75);
  // Two passes of 0.5 s take 1 s. At 0.75 s the second pass is half-way, so x is back near 0.5,
  // where a single pass would already rest at 1.
  EXPECT_NEAR(a.transform.position.x, 0.5, 0.05);
  game.run_for(0.3);
  EXPECT_EQ(a.transform.position.x, 1);
}

}  // namespace

namespace {

// Sent on to a new target, a running tween lands there in the time it had left, from where the
// object was; an object at rest is put there at once; and the other kinds of tween go on untouched.
TEST_F(TweenTest, ARedirectedTweenLandsOnItsNewTargetInTheTimeItHadLeft) {
  struct Case {
    const char* what;
    double duration, after;  // the tween's length, and when it is redirected
    bool running;
  };
  for (const Case c : {Case{"half-way", 1.0, 0.5, true}, Case{"early", 1.0, 0.1, true},
                       Case{"at rest", 0.0, 0.0, false}}) {
    SCOPED_TRACE(c.what);
    auto& card = game.scene().create("card");
    if (c.running) {
      tweens().move(card, {4, 0, 0}, c.duration, plat::Ease::ease_in_quad);
      tweens().rotate_z(card, 90, c.duration);
    }
    game.run_for(c.after);
    const float x_then = card.transform.position.x;
    tweens().redirect(card, plat::TweenKind::move, {-2, 3, 0});
    if (!c.running) {
      EXPECT_EQ(card.transform.position, (plat::Vec3{-2, 3, 0}));
      EXPECT_EQ(tweens().active(), 0u);
      continue;
    }
    // A redirect must not make the card jump. In the early case, for example, x is only about 0.04
    // (4 times 0.1 squared) and has to stay there until the next frame.
    EXPECT_EQ(card.transform.position.x, x_then) << "it goes on from where it is";
    EXPECT_EQ(tweens().resting(card, plat::TweenKind::move), (plat::Vec3{-2, 3, 0}));
    const double left = c.duration - c.after;
    // Redirected at 0.5 s, the card has 0.5 s left: after 0.45 s it must still be on its way, and
    // after 0.55 s it must have landed.
    game.run_for(left - 0.05);
    EXPECT_NE(card.transform.position, (plat::Vec3{-2, 3, 0})) << "not there before its time";
    game.run_for(0.1);
    EXPECT_EQ(card.transform.position, (plat::Vec3{-2, 3, 0}));
    // The turn was started with the move but not redirected, so it still ends at 90 on its own
    // schedule.
    EXPECT_EQ(card.transform.rotation_z, 90);
    EXPECT_EQ(tweens().active(), 0u);
  }
}

}  // namespace
