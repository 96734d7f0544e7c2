// The settings opened at the table, through the real scenes: the dialog holds play while it shows,
// shares the hold with the last-trick viewer, and each change takes effect as from the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "human/autoplayer.h"
#include "human/calling_tricks.h"
#include "human/msg_box.h"
#include "human/user_input.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "scenes/game_parts.h"
#include "scenes/scenes.h"
#include "shell/sound_manager.h"
#include "table/last_hand.h"
#include "support/headless_game.h"

namespace {

using plat::Key;

struct TableSettings : ::testing::Test {
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;

  void SetUp() override {
    scenes::register_all(game.app());
    game.preset({{"FirstPlay", 1}, {"speedPref", 1.0f}});
    game.app().load(scenes::kGame);
    gc = game.find<GameControllerScript>();
  }

  void enter() {
    game.app().input().push_key({Key::enter});
    game.step();
  }
  // Plays on with Enter until `pred` holds at a turn of the human's.
  bool human_turn_where(const std::function<bool()>& pred) {
    return game.run_until([&] {
      if (game.find<CallingTricks>()->input_enabled) enter();
      if (!gc->input_enabled()) return false;
      if (pred()) return true;
      enter();
      return false;
    }, 1200);
  }
  bool open_settings() {
    if (!game.press("TableSettingsButton")) return false;
    game.run_for(0.6);
    return true;
  }
  std::size_t throws() const { return game.log_count("plyare="); }
  bool shown(const char* name) { return plat::Scene::shown(*game.named(name)); }
  // Throws made over `seconds`, once a second has let whatever was under way finish.
  std::size_t throws_while_held(double seconds) {
    game.run_for(1.0);
    const std::size_t before = throws();
    game.run_for(seconds);
    return throws() - before;
  }
};

TEST_F(TableSettings, OpeningHoldsTheNextCardAndClosingLetsPlayGoOn) {
  ASSERT_TRUE(human_turn_where([] { return true; }));
  enter();  // your card goes; the next seat is asked once it lands
  ASSERT_TRUE(open_settings());
  EXPECT_TRUE(gc->play_hold().held());
  EXPECT_EQ(throws_while_held(5), 0u);

  const std::size_t before = throws();
  ASSERT_TRUE(game.press("SettingsBackButton"));
  EXPECT_FALSE(gc->play_hold().held());
  EXPECT_TRUE(game.run_until([&] { return throws() > before || gc->input_enabled(); }, 2));
  game.run_for(0.6);
  EXPECT_FALSE(shown("SettingsDialog"));
}

TEST_F(TableSettings, TheViewerAndTheSettingsReleasePlayOnlyOnceBothHaveClosed) {
  struct Case {
    const char* first_closed;
    const char* first_close;  // a button, "back" for the back key, or "viewer" for the viewer closing under the settings
    const char* second_close;
  };
  const Case cases[] = {{"settings", "SettingsBackButton", "back"},
                        {"settings", "back", "LastHandBackButton"},
                        {"viewer", "viewer", "SettingsBackButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_closed);
    // Early enough in the deal that the viewer's button still shows once your card has gone.
    ASSERT_TRUE(human_turn_where([&] {
      const int done = gc->state.deal.tricks_done();
      return done >= 1 && done < 11 && shown("lastHandButton");
    }));
    enter();
    game.app().key('l');  // L is quiet under the settings: the viewer opens first
    game.run_for(1.1);
    ASSERT_TRUE(gc->viewer_open());
    ASSERT_TRUE(open_settings());

    auto close = [&](const std::string& how) {
      if (how == "back") game.app().back();
      else if (how == "viewer") gc->lastHand->close_last_hand();
      else ASSERT_TRUE(game.press(how));
      game.step();
    };
    close(c.first_close);
    EXPECT_TRUE(gc->play_hold().held());
    EXPECT_EQ(gc->viewer_open(), std::string(c.first_closed) == "settings");
    EXPECT_EQ(throws_while_held(4), 0u);

    close(c.second_close);
    EXPECT_FALSE(gc->play_hold().held());
    EXPECT_FALSE(gc->viewer_open());
    const std::size_t before = throws();
    EXPECT_TRUE(game.run_until([&] { return throws() > before || gc->input_enabled(); }, 3));
    game.run_for(1.5);  // both panels finish closing
  }
}

TEST_F(TableSettings, AFlagChangedAtTheTableShowsAtOnce) {
  UserInput& input = *game.find<UserInput>();
  auto greyed = [&] {
    int n = 0;
    for (const plat::Object* card : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
      if (card->get<plat::Picture>()->tint != plat::colors::white) ++n;
    return n;
  };
  ASSERT_TRUE(human_turn_where([&] {
    for (const plat::Object* card : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
      if (!input.validate_card(card->name)) return true;
    return false;
  }));
  game.step();
  ASSERT_GT(greyed(), 0);
  ASSERT_TRUE(open_settings());
  ASSERT_TRUE(game.press("SettingsTableTab"));
  ASSERT_TRUE(game.press("SHOW_PLAYABLE_CARDS"));
  EXPECT_EQ(greyed(), 0);
  EXPECT_EQ(game.stored().values.at("SHOW_PLAYABLE_CARDS"), plat::PrefValue{0});
  ASSERT_TRUE(game.press("SHOW_PLAYABLE_CARDS"));
  EXPECT_GT(greyed(), 0);
}

TEST_F(TableSettings, TheVolumeFollowsItsSliderAtOnceAndTheRestIsStoredAsTheDialogCloses) {
  ASSERT_TRUE(open_settings());
  plat::Object& slider = *game.named("volumeSlider");
  game.tap(slider.to_world({-0.25f * slider.get<plat::Slider>()->width, 0, 0}));
  EXPECT_NEAR(game.find<SoundManagerScript>()->audioSrcCardDistributeSound->volume, 0.25f, 1e-3);
  ASSERT_TRUE(game.press("negative_on"));
  game.step();
  EXPECT_FALSE(game.stored().values.contains("NEG_FLAG"));
  EXPECT_FALSE(game.stored().values.contains("volumePref"));

  ASSERT_TRUE(game.press("SettingsBackButton"));
  game.step();
  EXPECT_EQ(game.stored().values.at("NEG_FLAG"), plat::PrefValue{1});
  EXPECT_NEAR(std::get<float>(game.stored().values.at("volumePref")), 0.25f, 1e-3);
  EXPECT_EQ(game.app().scene_index(), scenes::kGame);
}

TEST_F(TableSettings, TheSpeedChangedAtTheTableTakesEffectFromTheNextDeal) {
  ASSERT_TRUE(human_turn_where([] { return true; }));
  const double fast = gc->delay_before_card_throw;
  ASSERT_TRUE(open_settings());
  plat::Object& slider = *game.named("animationSpeedSlider");
  game.tap(slider.to_world({-0.45f * slider.get<plat::Slider>()->width, 0, 0}));  // near the slowest
  ASSERT_TRUE(game.press("SettingsBackButton"));
  game.step();
  EXPECT_EQ(gc->delay_before_card_throw, fast);  // this deal plays on as it began

  ASSERT_TRUE(game.run_until([&] {
    if (game.find<CallingTricks>()->input_enabled || gc->input_enabled() || shown("ScoreCardCloseButton")) enter();
    return gc->state.no_of_games == 1 && gc->state.deal.hand(rules::Seat::You).size() == 13;
  }, 600));
  EXPECT_GT(gc->delay_before_card_throw, fast);
}

TEST_F(TableSettings, TheBackKeyClosesTheDialogSavedAndThenAsksToLeaveAsBefore) {
  ASSERT_TRUE(open_settings());
  ASSERT_TRUE(game.press("negative_on"));
  game.app().back();
  game.step();
  EXPECT_FALSE(gc->play_hold().held());
  EXPECT_EQ(game.stored().values.at("NEG_FLAG"), plat::PrefValue{1});
  EXPECT_EQ(game.app().scene_index(), scenes::kGame);
  game.run_for(0.6);
  EXPECT_FALSE(shown("SettingsDialog"));
  EXPECT_FALSE(shown("ExitConfMsgBox"));

  game.app().back();
  game.run_for(0.6);
  EXPECT_TRUE(shown("ExitConfMsgBox"));
}

// The dialog waits closed in the scene: what happens at the table before it opens stores nothing
// of the settings, first-run defaults included.
TEST_F(TableSettings, UnopenedTheDialogStoresNothing) {
  support::HeadlessGame fresh;
  scenes::register_all(fresh.app());
  fresh.app().load(scenes::kGame);
  fresh.run_for(3);
  fresh.app().set_focus(false);
  fresh.app().back();
  fresh.run_for(1);
  for (const char* key : {"NEG_FLAG", "NO_OF_TRICKS_FOR_NEG", "volumePref", "speedPref", "seatKind"})
    EXPECT_FALSE(fresh.stored().values.contains(key)) << key;
  EXPECT_EQ(fresh.app().scene_index(), scenes::kGame);
}

TEST_F(TableSettings, TheDialogOpensOnItsFirstTabAndTabAndEnterReachTheTablePage) {
  ASSERT_TRUE(open_settings());
  ASSERT_NE(game.app().focused_button(), nullptr);
  EXPECT_EQ(game.app().focused_button()->object().name, "SettingsGameTab");
  game.app().input().push_key({Key::tab});
  game.step();
  enter();
  EXPECT_TRUE(shown("SettingsTablePage"));
  EXPECT_FALSE(shown("SettingsGamePage"));
  EXPECT_TRUE(game.pressable("SHOW_PLAYABLE_CARDS"));
  EXPECT_FALSE(game.pressable("negative_on"));

  // Tab goes round the dialog's own buttons, never to the table's under its shade.
  std::vector<std::string> focused;
  for (int i = 0; i < 5; ++i) {
    game.app().input().push_key({Key::tab});
    game.step();
    focused.push_back(game.app().focused_button() ? game.app().focused_button()->object().name : "");
  }
  EXPECT_EQ(focused, (std::vector<std::string>{"SettingsBackButton", "SettingsGameTab", "SettingsTableTab",
                                               "SettingsBackButton", "SettingsGameTab"}));
}

// The settings button stands clear of the other table buttons, of the game and trick counts, and of
// every card in a hand or on the table, at every moment of a deal at rest; the view is the same in world units at any window size.
TEST_F(TableSettings, TheSettingsButtonCoversNoCardNoOtherButtonAndNoCount) {
  struct Box {
    float left, right, bottom, top;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  };
  auto box = [](const plat::Object& o, float w, float h) {
    const plat::Vec3 at = o.world_position();
    return Box{at.x - w / 2, at.x + w / 2, at.y - h / 2, at.y + h / 2};
  };
  const plat::Object& settings = *game.named("TableSettingsButton");
  const auto* face = settings.get<plat::Button>();
  const Box mine = box(settings, face->width, face->height);
  Autoplayer human(5);
  std::string fault;
  int checked = 0;
  ASSERT_TRUE(game.run_until([&] {
    human.act(game.app());
    if (game.scene().tweens().active() == 0 && fault.empty()) {
      ++checked;
      for (const plat::Object* card : gc->card_objects) {
        const auto* pic = card->get<plat::Picture>();
        if (plat::Scene::shown(*card) && mine.overlaps(box(*card, pic->width, pic->height)))
          fault = "over " + card->name;
      }
      for (const char* name : {"ExitButton", "HintButton", "lastHandButton", "ViewScoreCardButton"}) {
        const plat::Object& other = *game.named(name);
        const auto* b = other.get<plat::Button>();
        if (plat::Scene::shown(other) && mine.overlaps(box(other, b->width, b->height))) fault = std::string("over ") + name;
      }
      // The texts beside it, each as a line of its type size a little over half as wide as tall a letter.
      for (const char* name : {"GameNoText", "TrickText"}) {
        const plat::Object& other = *game.named(name);
        const auto* t = other.get<plat::Text>();
        const float w = 0.6f * t->size * static_cast<float>(t->text.size());
        if (!t->text.empty() && mine.overlaps(box(other, w, t->size))) fault = std::string("over ") + name;
      }
    }
    return gc->state.no_of_games >= 1 || !fault.empty();
  }, 400));
  EXPECT_EQ(fault, "");
  EXPECT_GT(checked, 100);
}

// Under the settings only their own keys work: the table's letters and the call dialog's keys wait,
// and work again once the settings have closed.
TEST_F(TableSettings, UnderTheSettingsTheTablesKeysDoNothing) {
  // From the second deal on, at a turn of the human's after the first trick: L, S and H all have a button.
  ASSERT_TRUE(game.run_until([&] {
    // The hint's button shows a frame after the turn comes.
    if (gc->input_enabled() && !shown("HintButton")) return false;
    if (gc->state.no_of_games >= 1 && gc->input_enabled() && shown("lastHandButton") && shown("ViewScoreCardButton") &&
        shown("HintButton") && !shown("scoreCard"))
      return true;
    if (game.find<CallingTricks>()->input_enabled || gc->input_enabled() || shown("ScoreCardCloseButton")) enter();
    return false;
  }, 600));
  struct Case {
    char letter;
    const char* shows;  // what the letter opens
  };
  for (const Case& c : {Case{'l', "lastHandPanel"}, Case{'s', "scoreCard"}, Case{'h', "HintText"}}) {
    SCOPED_TRACE(c.shows);
    ASSERT_TRUE(open_settings());
    game.app().key(c.letter);
    game.run_for(1.5);
    EXPECT_FALSE(shown(c.shows));
    ASSERT_TRUE(game.press("SettingsBackButton"));
    game.run_for(0.6);
    game.app().key(c.letter);
    game.run_for(1.5);
    EXPECT_TRUE(shown(c.shows)) << "the letter works once the settings have closed";
    if (c.letter != 'h') game.app().key(c.letter);  // closes it again
    game.run_for(1.5);
    ASSERT_TRUE(gc->input_enabled());
  }
}

TEST_F(TableSettings, UnderTheSettingsTheCallDialogTakesNoKeys) {
  CallingTricks& calls = *game.find<CallingTricks>();
  ASSERT_TRUE(game.run_until([&] { return calls.input_enabled; }, 60));
  const int before = calls.your_tricks_cnt;
  ASSERT_TRUE(open_settings());
  for (plat::KeyPress k : {plat::KeyPress{Key::up}, plat::KeyPress{Key::character, '7'}, plat::KeyPress{Key::down}}) {
    game.app().input().push_key(k);
    game.step();
  }
  EXPECT_EQ(calls.your_tricks_cnt, before);
  enter();  // presses the settings' focused tab
  EXPECT_TRUE(shown("SettingsGamePage"));
  EXPECT_FALSE(calls.ok_btn_pressed_flag) << "the Enter of the settings confirmed the call too";
  ASSERT_TRUE(game.press("SettingsBackButton"));
  game.step();
  game.app().input().push_key({Key::character, '7'});
  game.step();
  EXPECT_EQ(calls.your_tricks_cnt, 7);
}

// The score card at a deal's end and the next deal's call dialog wait while the settings show, and
// open once they close; the match goes on from there.
TEST_F(TableSettings, WhatTheMatchOpensUnderTheSettingsWaitsForThemToClose) {
  ASSERT_TRUE(human_turn_where([&] { return gc->state.deal.hand(rules::Seat::You).size() == 1; }));
  enter();  // the deal's last card of the human's
  // Opened once the last trick's four cards are down, while they are gathered.
  ASSERT_TRUE(game.run_until([&] {
    for (const rules::Seat seat : rules::kSeats)
      if (!gc->state.deal.hand(seat).empty()) return false;
    return gc->state.board.size() == 4;
  }, 10));
  ASSERT_TRUE(open_settings());
  game.run_for(15);
  int taken = 0;
  for (const rules::Seat seat : rules::kSeats) taken += gc->state.deal.taken(seat);
  EXPECT_EQ(taken, 13)
      << "the last trick finished";
  EXPECT_FALSE(shown("scoreCard"));
  ASSERT_TRUE(game.press("SettingsBackButton"));
  game.run_for(1.2);
  EXPECT_TRUE(shown("scoreCard"));

  enter();  // the score card's Close: the next deal is dealt
  game.run_for(1.2);
  ASSERT_FALSE(shown("scoreCard"));
  ASSERT_TRUE(open_settings());
  game.run_for(15);
  EXPECT_EQ(gc->state.deal.hand(rules::Seat::You).size(), 13u) << "dealing finished";
  EXPECT_FALSE(shown("CallDialog"));
  ASSERT_TRUE(game.press("SettingsBackButton"));
  game.run_for(1.2);
  EXPECT_TRUE(shown("CallDialog"));
  EXPECT_TRUE(human_turn_where([] { return true; })) << "the calls and the play go on";
}

// No press of the match's reaches a message while the settings cover the table; one that comes
// meanwhile waits all the same.
TEST_F(TableSettings, AMessageWaitsForTheSettingsToClose) {
  ASSERT_TRUE(open_settings());
  game.find<MsgBox>()->show_msg_box("Error", "Wrong Card Selected", 1);
  game.run_for(1);
  EXPECT_FALSE(shown("msgBox"));
  ASSERT_TRUE(game.press("SettingsBackButton"));
  game.run_for(0.6);
  EXPECT_TRUE(shown("msgBox"));
  EXPECT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");
}

}  // namespace
