// The keyboard at the real scenes: the card focus, the call dialog's keys, L and S, and a whole
// match played with Enter alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "human/calling_tricks.h"
#include "human/hint.h"
#include "human/user_input.h"
#include "match/card_codes.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "rules/follow.h"
#include "scenes/scenes.h"
#include "shell/scene_ids.h"
#include "support/fake_desktop.h"
#include "support/headless_game.h"

namespace {

using plat::Key;
using plat::KeyPress;

struct KeyboardPlay : ::testing::Test {
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;

  void SetUp() override { scenes::register_all(game.app()); }
  void enter_table() {
    game.app().load(scenes::kGame);
    gc = game.find<GameControllerScript>();
  }
  void key(KeyPress k) {
    game.app().input().push_key(k);
    game.step();
  }
  void key(char letter) {
    game.app().key(letter);
    game.step();
  }
  CallingTricks& calls() { return *game.find<CallingTricks>(); }
  bool call_asked() {
    return game.run_until([&] { return calls().input_enabled; }, 60);
  }
  bool card_asked() {
    return game.run_until([&] {
      if (calls().input_enabled) key({Key::enter});
      return gc->input_enabled();
    }, 120);
  }
  std::vector<std::string> playable_left_to_right() {
    std::vector<plat::Object*> hand = gc->objects_of(gc->state.deal.hand(rules::Seat::You));
    std::sort(hand.begin(), hand.end(), [](auto* a, auto* b) { return a->transform.position.x < b->transform.position.x; });
    std::vector<std::string> out;
    for (plat::Object* c : hand)
      if (game.find<UserInput>()->validate_card(c->name)) out.push_back(c->name);
    return out;
  }
};

TEST_F(KeyboardPlay, RightThenEnterPlaysTheSecondPlayableCardFromTheLeft) {
  enter_table();
  ASSERT_TRUE(card_asked());
  // Wait for a turn with a choice between two playable cards at least.
  std::vector<std::string> playable = playable_left_to_right();
  ASSERT_TRUE(game.run_until([&] {
    if (calls().input_enabled) key({Key::enter});
    if (gc->input_enabled() && playable_left_to_right().size() >= 2) return true;
    if (gc->input_enabled()) key({Key::enter});
    return false;
  }, 600));
  playable = playable_left_to_right();
  game.step();
  EXPECT_EQ(game.find<UserInput>()->card_focus()->name, playable[0]);
  key({Key::right});
  EXPECT_EQ(game.find<UserInput>()->card_focus()->name, playable[1]);
  EXPECT_EQ(game.find<UserInput>()->lifted()->name, playable[1]);  // the focus shows
  key({Key::space});
  EXPECT_TRUE(game.log_has("Card=" + playable[1]));
  EXPECT_FALSE(gc->input_enabled());
  EXPECT_EQ(game.log_count("Wrong Card"), 0u);
}

// The ring marks the focused card once a key has moved the focus, and only then.
TEST_F(KeyboardPlay, TheFocusRingFollowsTheKeysAndGoesWithThePlayedCard) {
  enter_table();
  const plat::Object& ring = *game.named("FocusRing");
  UserInput& input = *game.find<UserInput>();
  // The hand card the ring lies round, null while it is hidden.
  auto ringed = [&]() -> const plat::Object* {
    if (!plat::Scene::shown(ring)) return nullptr;
    for (const plat::Object* card : gc->objects_of(gc->state.deal.hand(rules::Seat::You))) {
      const plat::Vec3 a = card->world_position(), b = ring.world_position();
      if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f) return card;
    }
    return &ring;  // shown round no card of the hand
  };
  ASSERT_TRUE(card_asked());
  game.step();
  EXPECT_EQ(ringed(), nullptr) << "no key has moved the focus yet";
  int turns = 0, with_refused = 0;
  ASSERT_TRUE(game.run_until([&] {
    if (calls().input_enabled) key({Key::enter});
    if (!gc->input_enabled()) {
      EXPECT_EQ(ringed(), nullptr) << "not the human's turn";
      return false;
    }
    for (const plat::Object* c : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
      if (!input.validate_card(c->name)) {
        ++with_refused;
        break;
      }
    for (Key k : {Key::right, Key::right, Key::left}) {
      key({k});
      EXPECT_EQ(ringed(), input.card_focus());
      if (ringed()) {
        EXPECT_TRUE(input.validate_card(ringed()->name)) << "the ring on a refused card";
      }
    }
    const std::string played = input.card_focus()->name;
    key({Key::enter});
    EXPECT_TRUE(game.log_has("Card=" + played));
    EXPECT_EQ(ringed(), nullptr) << "the played card keeps no ring";
    ++turns;
    return turns >= 13 && with_refused >= 2;
  }, 1200));
  EXPECT_EQ(game.log_count("Wrong Card"), 0u);
}

TEST_F(KeyboardPlay, TheCallDialogTakesArrowsAndDigitsAndEnterConfirmsAndPlays) {
  enter_table();
  ASSERT_TRUE(call_asked());
  struct Case {
    std::vector<KeyPress> keys;
    double pause;  // between the last two keys
    int call;
  };
  const Case cases[] = {
      {{{Key::up}, {Key::up}}, 0, 3},
      {{{Key::up}, {Key::down}, {Key::down}}, 0, 1},  // never under 1
      {{{Key::character, '1'}, {Key::character, '2'}}, 0.5, 12},
      {{{Key::character, '1'}, {Key::character, '2'}}, 1.5, 2},  // too slow to pair
      {{{Key::character, '1'}, {Key::character, '4'}}, 0.5, 4},  // no call of 14
      {{{Key::character, '7'}}, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    calls().your_tricks_cnt = 1;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      if (i + 1 == c.keys.size()) game.run_for(c.pause);
      key(c.keys[i]);
    }
    EXPECT_EQ(calls().your_tricks_cnt, c.call);
    EXPECT_EQ(game.text_of("YourTricksCntText"), std::to_string(c.call));
    game.run_for(1.2);  // no pairing with the next case
  }
  key({Key::enter});
  EXPECT_EQ(gc->state.deal.call(rules::Seat::You), 7);
  EXPECT_TRUE(calls().play_started);
}

// The human calls first: the call dialog opens as the last cards are dealt. An Enter made while it
// grows counts for the deal, not for a call of 1.
TEST_F(KeyboardPlay, EnterPressedWhileTheCardsAreDealtMakesNoCall) {
  game.preset({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 0}});
  enter_table();
  ASSERT_TRUE(game.run_until([&] { return game.pressable("ContinueYesButton"); }, 2));
  ASSERT_TRUE(game.press("ContinueYesButton"));
  const plat::Object& dialog = *game.named("CallDialog");
  bool asked_while_growing = false;
  ASSERT_TRUE(game.run_until([&] {
    if (dialog.transform.scale.x == 160 || calls().ok_btn_pressed_flag) return true;
    asked_while_growing = asked_while_growing || calls().input_enabled;
    key({Key::enter});
    return false;
  }, 30));
  EXPECT_TRUE(asked_while_growing);
  ASSERT_FALSE(calls().ok_btn_pressed_flag) << "called while the dialog grew";
  EXPECT_EQ(game.text_of("YourTricksCntText"), "1");
  key({Key::enter});
  EXPECT_TRUE(calls().ok_btn_pressed_flag) << "once it shows open, Enter calls";
}

TEST_F(KeyboardPlay, LAndSOpenAndCloseTheirPanelsOnlyWhileTheirButtonsShow) {
  enter_table();
  ASSERT_TRUE(call_asked());
  // Before the first trick neither button shows.
  key('l');
  key('s');
  game.run_for(1);
  EXPECT_EQ(game.named("lastHandPanel")->transform.scale.x, 0);
  EXPECT_EQ(game.named("scoreCard")->transform.scale.x, 0);
  // Both show from the second deal on; the first deal's score card is closed with Enter.
  plat::Object& card = *game.named("scoreCard");
  ASSERT_TRUE(game.run_until([&] {
    if (plat::Scene::shown(*game.named("lastHandButton")) && plat::Scene::shown(*game.named("ViewScoreCardButton")) &&
        card.transform.scale.x == 0 && gc->input_enabled())
      return true;
    if (calls().input_enabled || gc->input_enabled() || card.transform.scale.x == 1) key({Key::enter});
    return false;
  }, 600));
  for (const auto& [letter, panel] : {std::pair{'l', "lastHandPanel"}, std::pair{'s', "scoreCard"}}) {
    SCOPED_TRACE(panel);
    key(letter);
    game.run_for(1.5);
    EXPECT_GT(game.named(panel)->transform.scale.x, 0);
    key(letter);
    game.run_for(1.5);
    EXPECT_EQ(game.named(panel)->transform.scale.x, 0);
  }
}

TEST_F(KeyboardPlay, AWholeMatchIsPlayedWithEnterAlone) {
  game.preset({{"speedPref", 1.0f}});
  game.app().load(scenes::kMainMenu);
  bool over_shown = false;
  // Each check presses Enter once, whatever is on screen, and that alone must lead from the menu
  // through calls, cards and score cards back to the menu.
  ASSERT_TRUE(game.run_until([&] {
    key({Key::enter});
    // The button is looked up first, because named gives null in a scene without it.
    if (game.named("GameOverOkButton") && plat::Scene::shown(*game.named("GameOverOkButton"))) over_shown = true;
    // The match starts in the main menu, so being there proves nothing until the game-over button
    // has been seen.
    return over_shown && game.app().scene()->index() == scenes::kMainMenu;
  }, 12 * 400.0));
  EXPECT_EQ(game.log_count("Wrong Card"), 0u);
  // Twelve deals of thirteen human cards make 156 lines, so no card was missed or logged twice.
  EXPECT_EQ(game.log_count("Card="), 12u * 13u);
}

}  // namespace

namespace {

TEST_F(KeyboardPlay, TheCallDialogSumsTheCallsShownAndTheHumansOnlyOnceConfirmed) {
  enter_table();
  ASSERT_TRUE(call_asked());
  const int before = calls().call_sum();
  EXPECT_EQ(game.text_of("CallSumText"), "Calls so far: " + std::to_string(before) + " of 13");
  key({Key::character, '9'});
  EXPECT_EQ(calls().call_sum(), before);  // a choice is not a call
  key({Key::enter});
  EXPECT_EQ(calls().call_sum(), before + 9);
  ASSERT_TRUE(game.run_until([&] { return calls().caller_cnt > 3; }, 60));
  int all = 0;
  for (const rules::Seat seat : rules::kSeats) all += gc->state.deal.call(seat);
  EXPECT_EQ(calls().call_sum(), all);
  EXPECT_EQ(game.text_of("CallSumText"), "Calls so far: " + std::to_string(all) + " of 13");
}

}  // namespace

namespace {

// The headless clock runs far ahead of the wall's: each search ends within its frame.
struct SearchWithinFrame {
  SearchWithinFrame() { ExpertSeats::search_within_frame = true; }
  ~SearchWithinFrame() { ExpertSeats::search_within_frame = false; }
};

// A pointer resting over the window leaves the keys' focus on view; moving, it takes the lift back.
TEST_F(KeyboardPlay, TheFocusShowsUntilThePointerMovesAgain) {
  enter_table();
  UserInput& input = *game.find<UserInput>();
  ASSERT_TRUE(card_asked());
  game.hover({0, 1.5f, 0});  // over the middle of the table, on no card
  key({Key::right});
  plat::Object* focused = input.card_focus();
  for (int frame = 0; frame < 30; ++frame) game.step();
  EXPECT_EQ(input.lifted(), focused) << "the focus went from view with no move of the pointer";
  game.hover({0, 1.4f, 0});
  EXPECT_EQ(input.lifted(), nullptr);
}

// H marks a card and Enter plays that card, wherever the keys had put the focus before.
TEST_F(KeyboardPlay, EnterPlaysTheHintedCard) {
  SearchWithinFrame within;
  enter_table();
  UserInput& input = *game.find<UserInput>();
  const Hint& hint = *game.find<Hint>();
  int turns = 0, focus_moved = 0;
  ASSERT_TRUE(game.run_until([&] {
    if (calls().input_enabled) key({Key::enter});
    if (!gc->input_enabled() || !hint.human_to_play()) return false;
    game.step();
    const plat::Object* before = input.card_focus();
    const bool keys_first = turns % 2 == 1;
    if (keys_first) key({Key::right});
    key('h');
    EXPECT_TRUE(game.run_until([&] { return !hint.marked_card().empty(); }, 5));
    const std::string hinted = hint.marked_card();
    // In the frame the answer shows, the glow already lies round the card where the focus put it.
    EXPECT_FLOAT_EQ(game.named("HintGlow")->transform.position.y, gc->getCardObject(hinted)->world_position().y);
    game.step();
    if (!input.card_focus()) {
      ADD_FAILURE() << "no card has the focus";
      return true;
    }
    EXPECT_EQ(input.card_focus()->name, hinted);
    if (keys_first) {
      EXPECT_EQ(input.lifted() ? input.lifted()->name : "", hinted) << "the keys' focus shows on the hinted card";
    }
    if (input.card_focus() != before) ++focus_moved;
    key({Key::enter});
    EXPECT_TRUE(game.log_has("Card=" + hinted));
    return ++turns == 13;
  }, 600));
  EXPECT_GT(focus_moved, 0) << "the hint never named another card than the focused one";
  EXPECT_EQ(game.log_count("Wrong Card"), 0u);
}

// On a loop that draws only on demand: from the frame the viewer starts closing, the turn shows as
// it was, focus, Hint button and all, though card input comes back only a second later; then Enter
// plays the card the focus stayed on.
TEST_F(KeyboardPlay, AfterTheLastTrickViewerTheFocusStaysAndTheTurnShowsAsItStartsClosing) {
  enter_table();
  UserInput& input = *game.find<UserInput>();
  ASSERT_TRUE(game.run_until([&] {
    if (calls().input_enabled) key({Key::enter});
    if (!gc->input_enabled()) return false;
    if (plat::Scene::shown(*game.named("lastHandButton")) && playable_left_to_right().size() >= 2) return true;
    key({Key::enter});
    return false;
  }, 600));
  game.step();
  const std::string second = playable_left_to_right()[1];
  key({Key::right});
  ASSERT_EQ(input.card_focus()->name, second);
  support::FakeDesktop desk(game.app());
  game.app().key('l');
  desk.run(1.5);
  ASSERT_TRUE(gc->viewer_open());
  auto expect_turn_shown = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_NE(input.card_focus(), nullptr);
    EXPECT_EQ(input.card_focus()->name, second);
    EXPECT_EQ(input.lifted() ? input.lifted()->name : "", second) << "the focus shows";
    EXPECT_TRUE(plat::Scene::shown(*game.named("HintButton")));
  };
  game.app().key('l');  // the viewer's Back
  desk.run(0.01);       // one frame
  EXPECT_FALSE(gc->viewer_open());
  EXPECT_FALSE(gc->input_enabled());
  expect_turn_shown("as the viewer starts closing");
  desk.run(3);
  EXPECT_TRUE(gc->input_enabled());
  expect_turn_shown("once card input is back");
  game.key({Key::enter});
  EXPECT_TRUE(game.log_has("Card=" + second));
}

}  // namespace
