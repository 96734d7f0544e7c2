/*
 * Checks how scenes change in a headless game, first through the loader's two steps and then
 * through the menu buttons. Loader::Load leaves an action in the static Loader::onLoaderCallback
 * and brings up the loading scene; Loader::LoaderCallback later fires that action, which requests
 * the real target. A requested load takes effect in the next step, so the game must be stepped
 * before the scene index is read. The menu tests use the same fixture to press buttons, the back
 * key and Tab.
 */
#include "shell/loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input.h"
#include "scenes/scenes.h"
#include "shell/scene_ids.h"
#include "support/headless_game.h"

namespace {

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pending action is static: nothing may leak in from another test.
    Loader::onLoaderCallback = nullptr;
    scenes::register_all(game.app());
  }
  // The test body's locals are gone by now, so an action that still refers to one, such as the
  // counter in the launcher test, is dropped here without being called.
  void TearDown() override { Loader::onLoaderCallback = nullptr; }

  // Requests the scene, then steps once so that it stands when the test goes on.
  void open(int index) {
    game.app().load(index);
    game.step();
  }

  support::HeadlessGame game;
};

TEST_F(LoaderTest, LoaderCallbackWithNothingPendingDoesNothingHoweverOften) {
  // Before any scene exists, too.
  Loader::LoaderCallback(game.app());
  // pending_load shows a request before any step has carried it out, so a stray one is caught here
  // at once.
  EXPECT_FALSE(game.app().pending_load());
  open(scenes::kHelp);
  for (int i = 0; i < 5; ++i) {
    Loader::LoaderCallback(game.app());
    EXPECT_FALSE(game.app().pending_load());
    game.step();
  }
  EXPECT_EQ(game.app().scene_index(), scenes::kHelp);
  EXPECT_FALSE(Loader::onLoaderCallback);
}

// What Load is given, then the index and name the game must report once the pending action has
// fired.
struct TwoStepCase {
  Loader::Scene target;
  int index;
  const char* name;
};

class LoaderLoadTest : public LoaderTest, public ::testing::WithParamInterface<TwoStepCase> {};

TEST_P(LoaderLoadTest, GoesThroughTheLoadingSceneToTheNamedScene) {
  const TwoStepCase c = GetParam();
  open(scenes::kHelp);
  Loader::Load(game.app(), c.target);
  game.step();
  ASSERT_EQ(game.app().scene_index(), scenes::kLoading);
  // The text ends in the single character U+2026, not in three full stops.
  EXPECT_EQ(game.text_of("LoadingText"), "Loading\u2026");
  // The loading scene waits for whoever fires the pending action; it never reloads itself.
  EXPECT_EQ(game.find<LoaderCallback>(), nullptr);
  game.run_for(0.5);
  EXPECT_EQ(game.app().scene_index(), scenes::kLoading);
  ASSERT_TRUE(Loader::onLoaderCallback);

  // The test fires the action itself, as the scene holds no LoaderCallback component. The action
  // requests the target, hence the step before the index is read.
  Loader::LoaderCallback(game.app());
  game.step();
  EXPECT_EQ(game.app().scene_index(), c.index);
  EXPECT_EQ(game.scene().name(), c.name);
  EXPECT_FALSE(Loader::onLoaderCallback);
}

INSTANTIATE_TEST_SUITE_P(Targets, LoaderLoadTest,
                         ::testing::Values(TwoStepCase{Loader::Scene::MainMenu, scenes::kMainMenu, "MainMenu"},
                                           TwoStepCase{Loader::Scene::SampleScene, scenes::kGame, "SampleScene"}));

// The component fires the action in the same step that loads the launcher, and the game ends that
// step in the loading scene. The action is cleared as it fires, so the count stays 1 through the
// half second that follows.
TEST_F(LoaderTest, CallbackComponentRequestsTheLoadingSceneAndFiresThePendingActionOnce) {
  constexpr int kLauncher = 40;
  game.app().register_scene(kLauncher, "Launcher", [](plat::Scene& s) { s.create("Launcher").add<LoaderCallback>(); });
  int fired = 0;
  Loader::onLoaderCallback = [&fired] { ++fired; };
  open(kLauncher);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Loader::onLoaderCallback);
  EXPECT_EQ(game.app().scene_index(), scenes::kLoading);
  game.run_for(0.5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(game.app().scene_index(), scenes::kLoading);
}

class MenuTest : public LoaderTest {};

struct MenuCase {
  int from;
  const char* button;
  int to;
};

class MenuButtonTest : public LoaderTest, public ::testing::WithParamInterface<MenuCase> {};

// No step follows the press: press itself runs the game far enough for the new scene to stand.
TEST_P(MenuButtonTest, LoadsItsScene) {
  const MenuCase c = GetParam();
  open(c.from);
  ASSERT_TRUE(game.press(c.button)) << c.button << " is not pressable";
  EXPECT_EQ(game.app().scene_index(), c.to);
  EXPECT_FALSE(game.app().quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuButtonTest,
                         ::testing::Values(MenuCase{scenes::kMainMenu, "PlayButton", scenes::kGame},
                                           MenuCase{scenes::kMainMenu, "SettingsButton", scenes::kSettings},
                                           MenuCase{scenes::kMainMenu, "HelpButton", scenes::kHelp},
                                           MenuCase{scenes::kHelp, "HelpBackButton", scenes::kMainMenu},
                                           MenuCase{scenes::kSettings, "SettingsBackButton", scenes::kMainMenu}));

TEST_F(MenuTest, HelpButtonLogsHelpBeforeTheSceneChanges) {
  open(scenes::kMainMenu);
  // Stays -1 if the line never comes, which then fails the comparison with the main menu's index.
  int scene_at_line = -1;
  game.app().log().set_sink([&](std::string_view line) {
    if (line == "Help") scene_at_line = game.app().scene_index();
  });
  ASSERT_TRUE(game.press("HelpButton"));
  EXPECT_EQ(scene_at_line, scenes::kMainMenu);
  EXPECT_EQ(game.app().scene_index(), scenes::kHelp);
}

TEST_F(MenuTest, ExitButtonQuitsTheApp) {
  open(scenes::kMainMenu);
  ASSERT_TRUE(game.press("ExitGameButton"));
  EXPECT_TRUE(game.app().quit_requested());
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
}

TEST_F(MenuTest, BackKeyOnTheHelpScreenReturnsToTheMainMenu) {
  open(scenes::kHelp);
  game.app().back();
  game.step();
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
}

// Tab goes round a screen's buttons top to bottom, left to right, and Shift-Tab back; over a screen's
// own dialog, round that dialog's buttons only.
TEST_F(MenuTest, TabGoesRoundEachScreensButtonsInTheOrderSeen) {
  struct Case {
    int screen;
    const char* press_first;  // a button that opens a dialog, or null
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {scenes::kMainMenu, nullptr,
       {"PlayButton", "SettingsButton", "HelpButton", "StatisticsButton", "ExitGameButton"}},
      {scenes::kSettings, nullptr, {"SettingsGameTab", "SettingsTableTab", "SettingsBackButton"}},
      {scenes::kHelp, nullptr, {"HelpBackButton"}},
      {scenes::kStatistics, nullptr,
       {"StatisticsFilter0", "StatisticsFilter1", "StatisticsFilter2", "StatisticsResetButton",
        "StatisticsBackButton"}},
      {scenes::kStatistics, "StatisticsResetButton", {"StatisticsConfirmYes", "StatisticsConfirmNo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen.front());
    open(c.screen);
    if (c.press_first) {
      ASSERT_TRUE(game.press(c.press_first));
    }
    // The settings screen opens with its first tab focused, so without this the first Tab would
    // land on its second button.
    game.app().focus(nullptr);
    // One Tab more than there are buttons shows the wrap: on the settings screen four Tabs give
    // game tab, table tab, back, game tab. Three Shift-Tabs from there give back, table tab, game
    // tab, which is the list reversed.
    std::vector<std::string> round = c.seen;
    round.push_back(c.seen.front());
    EXPECT_EQ(game.focus_after(plat::Key::tab, round.size()), round);
    EXPECT_EQ(game.focus_after(plat::Key::back_tab, c.seen.size()),
              std::vector<std::string>(c.seen.rbegin(), c.seen.rend()));
  }
}

TEST_F(MenuTest, EveryMenuScreenIsRegisteredUnderItsName) {
  const std::pair<int, const char*> scenes_by_name[] = {{scenes::kMainMenu, "MainMenu"},
                                                        {scenes::kLoading, "LoadingScene"},
                                                        {scenes::kSettings, "Settings"},
                                                        {scenes::kHelp, "Help"}};
  for (const auto& [index, name] : scenes_by_name) {
    game.app().load(name);
    game.step();
    EXPECT_EQ(game.app().scene_index(), index) << name;
  }
}

}  // namespace
