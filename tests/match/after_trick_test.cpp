// "After each trick" at the real table: the finished trick goes on at the usual moment, stays 1.5 s
// of game time longer, or waits for the player's tap or key, which does nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "rules/follow.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace {

using plat::Key;

// When the first trick of the deal was resolved.
struct FirstTrick : MatchObserver {
  plat::App* app = nullptr;
  double resolved_at = -1;
  void on_trick(rules::Seat) override {
    if (resolved_at < 0) resolved_at = app->now();
  }
};

struct ObserverScope {
  explicit ObserverScope(MatchObserver* o) { GameControllerScript::observer = o; }
  ~ObserverScope() { GameControllerScript::observer = nullptr; }
};

// The real table, with the autoplayer at hand to play the human seat up to the moment under test.
struct Table {
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;
  Autoplayer human{3};

  explicit Table(int after_trick, float speed = 1.0f) {
    game.preset({{"FirstPlay", 1}, {"speedPref", speed}, {"CALL_TAKEN_LEGEND_SHOWN", 1}, {"AFTER_TRICK", after_trick}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    game.step();
    gc = game.find<GameControllerScript>();
  }
  // Plays on until a finished trick waits for its tap and `also` holds, giving the other waits
  // their tap; the autoplayer plays the human's cards.
  bool play_to_a_waiting_trick(const std::function<bool()>& also = [] { return true; }) {
    bool left = false;  // the match ended and the table with it
    const bool found = game.run_until([&] {
      left = game.find<GameControllerScript>() != gc;
      if (left) return true;
      if (gc->trick_waits_for_tap()) {
        if (also()) return true;
        game.tap(kTable);
        return false;
      }
      human.act(game.app());
      return false;
    }, 600);
    return found && !left;
  }
  bool wait_shown() { return plat::Scene::shown(*game.named("TrickWaitText")); }
  std::size_t throws() const { return game.log_count("plyare="); }
  bool trick_taken_within(double seconds) {
    return game.run_until([&] { return gc->state.board.empty(); }, seconds);
  }
  // Among the trick's cards, where no control lies.
  static constexpr plat::Vec3 kTable{0, 0.7f, 0};
};

// From the trick's resolution until its cards have left the board: the usual rest and collection,
// and 1.5 s more with "Wait a moment", at any speed.
TEST(AfterTrick, AMomentMoreKeepsTheFinishedTrickOnViewOneAndAHalfSecondsLongerAtAnySpeed) {
  constexpr double kFrame = 1.0 / 60;
  for (float speed : {0.1f, 0.5f, 1.0f}) {
    double stay[2] = {};
    double take = 0;
    for (int after_trick : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "speed " << speed << ", after each trick " << after_trick);
      Table t(after_trick, speed);
      FirstTrick watch;
      watch.app = &t.game.app();
      ObserverScope scope(&watch);
      ASSERT_TRUE(t.game.run_until([&] {
        if (watch.resolved_at >= 0) return true;
        t.human.act(t.game.app());
        return false;
      }, 120));
      EXPECT_FALSE(t.wait_shown());
      ASSERT_TRUE(t.trick_taken_within(10));
      stay[after_trick] = t.game.app().now() - watch.resolved_at;
      take = t.gc->card_take_duration;
    }
    // Three waits, each ending on a frame.
    EXPECT_NEAR(stay[0], 1.0 + take, 3 * kFrame) << "speed " << speed;
    EXPECT_NEAR(stay[1] - stay[0], 1.5, 2 * kFrame) << "speed " << speed;
  }
}

TEST(AfterTrick, WaitForMyTapHoldsTheTrickAndEverySeatUntilThePlayerTaps) {
  Table t(2);
  ASSERT_TRUE(t.play_to_a_waiting_trick());
  const std::size_t before = t.throws();
  t.game.run_for(30);
  EXPECT_EQ(t.gc->state.board.size(), 4u);
  EXPECT_EQ(t.throws(), before) << "no seat plays while the trick waits";
  EXPECT_FALSE(t.gc->input_enabled());
  EXPECT_TRUE(t.wait_shown());
  t.game.tap(Table::kTable);
  EXPECT_TRUE(t.trick_taken_within(2));
  EXPECT_FALSE(t.wait_shown());
  EXPECT_FALSE(t.gc->trick_waits_for_tap());
}

// The press or key that ends the wait is spent on it: no card is played by it, though the next
// trick is the human's to lead, and no message comes of it.
TEST(AfterTrick, ThePressOrKeyThatEndsTheWaitDoesNothingElse) {
  enum class Press { table, hand_card, enter, space };
  for (Press press : {Press::table, Press::hand_card, Press::enter, Press::space}) {
    SCOPED_TRACE(static_cast<int>(press));
    Table t(2);
    GameControllerScript& gc = *t.gc;
    ASSERT_TRUE(t.play_to_a_waiting_trick([&] {
      const rules::Board& trick = gc.state.board;
      return !gc.state.deal.over() && rules::winner_of_trick(trick, trick[0].card.suit()) == rules::Seat::You;
    }));
    const std::size_t mine = t.game.log_count("plyare=1");
    switch (press) {
      case Press::table: t.game.tap(Table::kTable); break;
      case Press::hand_card:
        t.game.tap(gc.card_object(gc.state.deal.hand(rules::Seat::You).front())->world_position());
        break;
      case Press::enter: t.game.app().input().push_key({Key::enter}); break;
      case Press::space: t.game.app().input().push_key({Key::space}); break;
    }
    t.game.step();
    EXPECT_FALSE(gc.trick_waits_for_tap());
    ASSERT_TRUE(t.game.run_until([&] { return gc.input_enabled(); }, 5)) << "the human leads the next trick";
    t.game.run_for(3);
    EXPECT_EQ(t.game.log_count("plyare=1"), mine) << "no card of the human's was played";
    EXPECT_FALSE(plat::Scene::shown(*t.game.named("msgBox")));
  }
}

TEST(AfterTrick, TheTableButtonsKeepTheirWorkWhileTheTrickWaitsAndWhatTheyOpenHasThePresses) {
  Table t(2);
  ASSERT_TRUE(t.play_to_a_waiting_trick());
  ASSERT_TRUE(t.game.press("lastHandButton"));
  t.game.run_for(1.5);
  ASSERT_TRUE(plat::Scene::shown(*t.game.named("lastHandPanel")));
  EXPECT_TRUE(t.gc->trick_waits_for_tap()) << "the button's press opens the viewer and nothing else";
  t.game.tap(Table::kTable);
  t.game.app().input().push_key({Key::enter});
  t.game.run_for(1);
  EXPECT_EQ(t.gc->state.board.size(), 4u) << "the viewer has the presses while it shows";
  // Enter may have closed the viewer, as it answers the top dialog.
  if (plat::Scene::shown(*t.game.named("lastHandPanel"))) {
    ASSERT_TRUE(t.game.press("LastHandBackButton"));
  }
  t.game.run_for(1.5);
  EXPECT_TRUE(t.gc->trick_waits_for_tap());
  EXPECT_EQ(t.gc->state.board.size(), 4u);
  t.game.tap(Table::kTable);
  EXPECT_TRUE(t.trick_taken_within(2));
}

TEST(AfterTrick, ChoosingGoOnAtTheTableWhileTheTrickWaitsLetsItGoWithoutATap) {
  Table t(2);
  ASSERT_TRUE(t.play_to_a_waiting_trick());
  ASSERT_TRUE(t.game.press("TableSettingsButton"));
  t.game.run_for(0.6);
  ASSERT_TRUE(t.game.press("SettingsTableTab"));
  auto* list = t.game.named("AFTER_TRICK")->get<plat::Dropdown>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->selected, 2);
  list->select(0);
  ASSERT_TRUE(t.game.press("SettingsBackButton"));
  EXPECT_TRUE(t.trick_taken_within(3));
  EXPECT_FALSE(t.wait_shown());
  EXPECT_EQ(t.game.stored().values.at("AFTER_TRICK"), plat::PrefValue{0});
}

}  // namespace
