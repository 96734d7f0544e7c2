// What a phone's player expects of the game beside the rules: the back key going back on every
// screen (and leaving the game from the main menu), a "Full screen" button where the platform
// can go full screen, and the screen kept on while the table shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "table/card_components.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/table_boxes.h"

namespace {

support::GameOptions phone() {
  support::GameOptions options;
  options.phone_habits = true;
  options.touch = true;
  return options;
}

void open_scene(support::HeadlessGame& game, int scene) {
  scenes::register_all(game.app());
  game.app().load(scene);
  game.run_for(0.6);
}

struct BackCase {
  const char* where;
  int scene;
  bool answered;    // false: the platform's own back applies (a browser leaves the page)
  int scene_after;  // once the answer has run
  const char* shown_after;  // an object that then shows, or empty
};

TEST(BackKey, OnEveryScreenGoesBackAsItsOwnWayBackAndLeavesTheGameFromTheMainMenu) {
  const BackCase cases[] = {
      {"main menu", scenes::kMainMenu, false, scenes::kMainMenu, "PlayButton"},
      {"settings", scenes::kSettings, true, scenes::kMainMenu, "PlayButton"},
      {"help", scenes::kHelp, true, scenes::kMainMenu, "PlayButton"},
      {"statistics", scenes::kStatistics, true, scenes::kMainMenu, "PlayButton"},
      {"table", scenes::kGame, true, scenes::kGame, "ExitConfMsgBox"},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.where);
    support::HeadlessGame game(phone());
    open_scene(game, c.scene);
    EXPECT_EQ(game.app().back(), c.answered);
    game.run_for(1.1);
    EXPECT_EQ(game.app().scene_index(), c.scene_after);
    const plat::Object* shown = game.named(c.shown_after);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(plat::Scene::shown(*shown));
  }
}

TEST(BackKey, OnTheMainMenuChangesNothingThere) {
  support::HeadlessGame game(phone());
  open_scene(game, scenes::kMainMenu);
  const std::string focused = game.focused();
  const std::size_t taps = game.audio().count("tap");
  EXPECT_FALSE(game.app().back());
  game.run_for(0.5);
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
  EXPECT_EQ(game.focused(), focused);
  EXPECT_EQ(game.audio().count("tap"), taps);
  EXPECT_FALSE(game.app().quit_requested());
}

TEST(FullScreen, TheButtonShowsOnTheMainMenuAndTheTableAndTogglesEachPress) {
  for (const int scene : {scenes::kMainMenu, scenes::kGame}) {
    SCOPED_TRACE(scene);
    support::HeadlessGame game(phone());
    open_scene(game, scene);
    ASSERT_TRUE(game.press("FullscreenButton"));
    EXPECT_EQ(game.full_screen()->toggles, 1);
    EXPECT_TRUE(game.full_screen()->full);
    ASSERT_TRUE(game.press("FullscreenButton"));
    EXPECT_EQ(game.full_screen()->toggles, 2);
    EXPECT_FALSE(game.full_screen()->full);
    EXPECT_EQ(game.text_of("FullscreenButtonLabel"), "Full screen");
  }
}

TEST(FullScreen, NoButtonWhereThePlatformCannotGoFullScreen) {
  for (const int scene : {scenes::kMainMenu, scenes::kGame}) {
    SCOPED_TRACE(scene);
    support::HeadlessGame game;
    open_scene(game, scene);
    EXPECT_EQ(game.named("FullscreenButton"), nullptr);
  }
}

TEST(FullScreen, OnTheMainMenuItComesLastInTheTabOrder) {
  support::HeadlessGame game(phone());
  open_scene(game, scenes::kMainMenu);
  EXPECT_EQ(game.focused(), "PlayButton");
  const std::vector<std::string> order = game.focus_after(plat::Key::tab, 5);
  EXPECT_EQ(order, (std::vector<std::string>{"SettingsButton", "HelpButton", "StatisticsButton", "ExitGameButton",
                                              "FullscreenButton"}));
}

// Through a whole match at either card size, whenever nothing moves: the button covers no card of
// any hand or of the trick, no text of the table and no other button that shows.
TEST(FullScreen, AtTheTableTheButtonCoversNothingAtEitherCardSize) {
  for (const int size : {0, 1}) {
    SCOPED_TRACE(size);
    support::HeadlessGame game(phone());
    game.preset({{"speedPref", 0.99f}, {"CARD_SIZE", size}});
    open_scene(game, scenes::kGame);
    auto* gc = game.find<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
    const plat::Object* button = game.named("FullscreenButton");
    ASSERT_NE(button, nullptr);
    const support::Box mine = support::control_box(*button);
    Autoplayer human(5);
    std::string fault;
    int checked = 0;
    auto check = [&] {
      if (game.scene().tweens().active() > 0 || !fault.empty()) return;
      ++checked;
      for (const plat::Object* o : game.scene().objects()) {
        if (o == button || o->parent() == button || !plat::Scene::shown(*o) || o->name == "Background") continue;
        if (o->get<Selectable>()) {
          if (support::overlap(mine, support::box_of(*o))) fault = "covers the card " + o->name;
        } else if (o->get<plat::Control>() && !o->parent()) {  // a button of the table, not of a dialog
          if (support::overlap(mine, support::control_box(*o))) fault = "covers the button " + o->name;
        } else if (const auto* t = o->get<plat::Text>(); t && !t->text.empty() && !o->in_ui()) {
          if (support::overlap(mine, support::readable_box(*o))) fault = "covers the text " + o->name;
        }
      }
    };
    const bool ended = game.run_until(
        [&] {
          check();
          human.act(game.app());
          return gc->end_game_flag;
        },
        400);
    EXPECT_TRUE(ended);
    EXPECT_GT(checked, 100);
    EXPECT_EQ(fault, "");
  }
}

TEST(ScreenKept, OnWhileTheTableShowsAndOffAtTheMenusAndWhileHidden) {
  support::HeadlessGame game(phone());
  plat::headless::RecordingScreenKeeper& keeper = *game.screen_keeper();
  scenes::register_all(game.app());
  for (const int scene : {scenes::kMainMenu, scenes::kSettings, scenes::kHelp, scenes::kStatistics}) {
    game.app().load(scene);
    game.run_for(0.3);
  }
  EXPECT_TRUE(keeper.asked.empty());  // no menu ever takes it

  game.app().load(scenes::kGame);
  game.run_for(0.3);
  EXPECT_EQ(keeper.asked, std::vector<bool>{true});
  game.app().set_paused(true);  // the page hidden
  EXPECT_FALSE(keeper.kept_on());
  game.app().set_paused(false);  // shown again, still at the table
  EXPECT_TRUE(keeper.kept_on());

  ASSERT_TRUE(game.press("ExitButton"));
  game.run_for(1.1);
  ASSERT_TRUE(game.press("ExitYesButton"));
  ASSERT_TRUE(game.run_until([&] { return game.app().scene_index() == scenes::kMainMenu; }, 5));
  EXPECT_EQ(keeper.asked, (std::vector<bool>{true, false, true, false}));
  game.app().set_paused(true);
  game.app().set_paused(false);  // a page shown again at the menus takes nothing
  EXPECT_FALSE(keeper.kept_on());
}

}  // namespace
