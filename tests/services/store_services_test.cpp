// The game scene's use of the platform services: review prompt, ads and the permission request.
#include <gtest/gtest.h>

#include <memory>

#include "match/game_controller.h"
#include "scenes/scenes.h"
#include "services/ads.h"
#include "support/headless_game.h"

namespace {

const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";

// Each round has a store and a game of its own, so one start cannot affect the next. The stored
// number counts earlier starts and the table adds its own: 4 stored makes this the fifth start,
// which asks, while 5 stored makes it the sixth, which does not.
TEST(ReviewPrompt, OnlyTheFifthAndTenthStartsOfTheTableAskForIt) {
  for (int launches = 0; launches < 12; ++launches) {
    auto prefs = std::make_shared<plat::MemoryPrefBackend>();
    prefs->values["TimesLaunched"] = launches;
    support::HeadlessGame game({.prefs = prefs});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    game.run_for(0.2);
    const int count = launches + 1;
    EXPECT_EQ(game.review().requests, count == 5 || count == 10 ? 1 : 0) << "start " << count;
    EXPECT_EQ(game.review().launches, count == 5 || count == 10 ? 1 : 0) << "start " << count;
    // The new count is stored on every start, whether or not it asks for a review.
    EXPECT_EQ(std::get<int>(game.stored().values.at("TimesLaunched")), count);
  }
}

TEST(ReviewPrompt, AFailedRequestEndsWithoutALaunch) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  // Four earlier starts make this the fifth, so the request is certain to be made and only its
  // error can stop the launch.
  prefs->values["TimesLaunched"] = 4;
  support::HeadlessGame game({.prefs = prefs});
  game.review().error = 3;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.2);
  EXPECT_EQ(game.review().requests, 1);
  EXPECT_EQ(game.review().launches, 0);
}

TEST(ReviewPrompt, AnAnswerArrivingAfterTheSceneEndedTouchesNothing) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  prefs->values["TimesLaunched"] = 4;
  support::HeadlessGame game({.prefs = prefs});
  // Holding the answer back keeps the request open, so that the test can complete it after the
  // table is gone.
  game.review().answer_now = false;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.2);
  game.app().load(scenes::kMainMenu);
  game.step();
  ASSERT_EQ(game.review().open_requests.size(), 1u);
  // Error 0 makes this a successful answer, which would lead to a launch if the table were still
  // there.
  game.review().open_requests[0].complete(plat::ReviewInfo{0, "late"});
  game.run_for(0.2);
  EXPECT_EQ(game.review().launches, 0);
}

TEST(Ads, OfflineBannerFailureIsLoggedAndNoInterstitialIsShownAfterADeal) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.1);
  EXPECT_TRUE(game.log_has("ads: banner load failed"));
  EXPECT_TRUE(game.log_has("ads: interstitial load failed"));
  game.find<Ads>()->ShowInterstitial();
  EXPECT_TRUE(game.log_has("ads: no interstitial ready"));
  // The log line alone would not prove that nothing was shown, so the calls that reached the ad
  // service are counted too.
  EXPECT_EQ(std::count(game.ads().calls.begin(), game.ads().calls.end(), "show_interstitial"), 0);
}

TEST(Ads, AReadyInterstitialIsShownAndColoursTheStatusText) {
  support::HeadlessGame game;
  // Set before the scene loads, because the table asks for its ads as it starts.
  game.ads().ready = true;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.1);
  auto* ads = game.find<Ads>();
  EXPECT_EQ(ads->ShowText->get<plat::Text>()->color, plat::colors::blue);
  ads->ShowInterstitial();
  game.step();
  EXPECT_EQ(ads->ShowText->get<plat::Text>()->color, plat::colors::red);
}

TEST(Ads, HandlersOfAnEndedTableNeverAct) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.1);
  game.app().load(scenes::kMainMenu);
  game.step();
  // The handler is tested before it is called because an ended table may leave it empty, and
  // calling an empty std::function throws.
  game.ads().post([](const plat::AdHandlers& h) {
    if (h.interstitial_ready) h.interstitial_ready();
  });
  game.run_for(0.1);  // would touch the ended table's status text if the handler were still there
  EXPECT_FALSE(game.log_has("ads: interstitial ready"));
}

TEST(Permissions, AGrantedPermissionEndsTheRequestAfterOneFrame) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.5);
  // Half a second spans many frames, so a single check shows that the checking stops at the first
  // granted answer.
  EXPECT_EQ(game.permissions().checks, 1);
  EXPECT_TRUE(game.permissions().requests.empty());
}

TEST(Permissions, ADeclinedPermissionIsAskedOncePerStartOfTheTable) {
  support::HeadlessGame game;
  // With nothing in the grant list the permission counts as declined.
  game.permissions().grant.clear();
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(1);
  EXPECT_EQ(game.permissions().requests, std::vector<std::string>{kStorage});
  EXPECT_GT(game.permissions().checks, 10);  // still checking, once a frame
  game.app().load(scenes::kMainMenu);
  game.step();
  game.app().load(scenes::kGame);
  game.run_for(0.5);
  // The second start of the table adds one request of its own to the first.
  EXPECT_EQ(game.permissions().requests.size(), 2u);
}

}  // namespace
