/*
 * Loads the main menu in a headless game whose update service gives a prepared answer, then reads
 * back how often it was asked and how often an update was started. The scenes are registered and
 * the answer is set before the load, because the check runs as the menu starts. A second test
 * moves between scenes to pin down when the check is repeated.
 */
#include "services/in_app_updates.h"

#include <gtest/gtest.h>

#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace {

struct UpdateCase {
  const char* what;
  plat::UpdateInfo info;
  bool starts;
};

class UpdateCheck : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateCheck, AtTheMainMenuStartsAnImmediateUpdateOnlyWhenOneIsAvailable) {
  const UpdateCase c = GetParam();
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.update().info = c.info;
  game.app().load(scenes::kMainMenu);
  game.run_for(0.5);
  EXPECT_EQ(game.update().info_requests, 1);
  EXPECT_EQ(game.update().starts, c.starts ? 1 : 0);
  if (c.starts) {
    EXPECT_FALSE(game.update().last_allowed_asset_pack_deletion);
  }
  ASSERT_NE(game.find<InAppUpdates>(), nullptr);
  EXPECT_EQ(game.find<InAppUpdates>()->appUpdateManager, &game.update());
  EXPECT_EQ(game.app().scene_index(), scenes::kMainMenu);
}

// The first flag of each info is whether the request succeeded, the second whether an update is
// available. {false, true} expects no start: availability counts only when the request succeeded.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateCheck,
                         ::testing::Values(UpdateCase{"no_update", {true, false}, false},
                                           UpdateCase{"update_available", {true, true}, true},
                                           UpdateCase{"request_failed", {false, true}, false},
                                           UpdateCase{"request_failed_without_update", {false, false}, false}),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.what; });

TEST(UpdateCheck, RunsAtEveryStartOfTheMainMenuAndNowhereElse) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kMainMenu);
  game.run_for(0.1);
  // These three loads leave the count at 1, and the return to the menu makes it 2.
  for (int other : {scenes::kSettings, scenes::kHelp, scenes::kLoading}) {
    game.app().load(other);
    game.run_for(0.1);
  }
  EXPECT_EQ(game.update().info_requests, 1);
  game.app().load(scenes::kMainMenu);
  game.run_for(0.1);
  EXPECT_EQ(game.update().info_requests, 2);
}

}  // namespace
