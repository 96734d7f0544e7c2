// The statistics screen of the main menu, on a store holding a hand-made history.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "scenes/scenes.h"
#include "scores/hand_made_history.h"
#include "support/headless_game.h"

namespace {

struct StatisticsScreenTest : ::testing::Test {
  // Shared with the game, so a test can read the history back after the screen has acted on it.
  std::shared_ptr<plat::MemoryPrefBackend> store = std::make_shared<plat::MemoryPrefBackend>();
  std::unique_ptr<support::HeadlessGame> game;

  void open_with(plat::MatchHistory history) {
    store->history = std::move(history);
    game = std::make_unique<support::HeadlessGame>(support::GameOptions{.prefs = store});
    scenes::register_all(game->app());
    game->app().load(scenes::kMainMenu);
    game->step();
    ASSERT_TRUE(game->press("StatisticsButton"));
    ASSERT_TRUE(game->run_until([&] { return game->named("StatisticsTitle") != nullptr; }, 2));
    game->step();
  }
  bool showing(const char* name) { return game->named(name) && plat::Scene::shown(*game->named(name)); }
  std::string value(int row) { return game->text_of("StatisticsValue" + std::to_string(row)); }
  std::string figures() {
    std::string all;
    for (int row = 0; row < 11; ++row) all += (row ? " " : "") + value(row);
    return all;
  }
  std::string deal_figures() {
    std::string all;
    for (int row = 0; row < 4; ++row) all += (row ? " " : "") + value(row);
    return all;
  }
};

TEST_F(StatisticsScreenTest, ShowsTheFiguresOfTheHistoryUnderEachFilter) {
  open_with(hand_made::four_matches());
  ASSERT_TRUE(showing("StatisticsPanel"));
  EXPECT_FALSE(showing("StatisticsEmpty"));
  // Deals scored, average per deal, calls made exactly, over-tricks per deal; matches played,
  // finished, wins, best, worst, current and longest streak.
  struct Case {
    const char* filter;
    const char* figures;
    const char* places;
  } cases[] = {
      {"StatisticsFilter0", "7 9.0 43% 0.57 4 3 2 52 -10 1 1", "2 0 1 0"},
      {"StatisticsFilter1", "2 26.0 50% 1.00 1 1 1 52 52 1 1", "1 0 0 0"},
      {"StatisticsFilter2", "3 -10.0 33% 0.33 2 1 0 -10 -10 0 0", "0 0 1 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ASSERT_TRUE(game->press(c.filter));
    game->step();
    EXPECT_EQ(figures(), c.figures);
    std::string places;
    for (int i = 0; i < 4; ++i) places += (i ? " " : "") + game->text_of("StatisticsPlaceCount" + std::to_string(i));
    EXPECT_EQ(places, c.places);
  }
  // The totals' line holds the finished matches of the filter, oldest first.
  const auto* line = game->named("StatisticsTotals")->get<plat::Chart>();
  ASSERT_EQ(line->series.size(), 1u);
  EXPECT_EQ(line->series[0].values, (std::vector<float>{-10}));
  ASSERT_TRUE(game->press("StatisticsFilter0"));
  EXPECT_EQ(line->series[0].values, (std::vector<float>{52, -10, 41}));
  EXPECT_LE(line->low, -10);
  EXPECT_GE(line->high, 52);

  game->app().back();
  ASSERT_TRUE(game->run_until([&] { return game->pressable("PlayButton"); }, 2));
}

TEST_F(StatisticsScreenTest, WithNoDealScoredSaysSoAlone) {
  open_with({});
  EXPECT_TRUE(showing("StatisticsEmpty"));
  EXPECT_FALSE(showing("StatisticsFigures"));
  EXPECT_EQ(game->text_of("StatisticsEmpty"),
            "No finished match yet. Play a whole match of twelve deals to see your record here.");
}

// A second match given up after two deals: call 4, took 4, scored 40; call 3, took 1, -30.
plat::MatchRecord unfinished_option_off() {
  return {5, hand_made::kStart + 30000, std::nullopt, std::nullopt,
          {hand_made::deal(1, false, 0, 4, 4, 40), hand_made::deal(2, false, 0, 3, 1, -30)}};
}

TEST_F(StatisticsScreenTest, BeforeTheFirstFinishedMatchTheDealFiguresShowAndTheMatchFiguresSaySo) {
  struct Case {
    const char* name;
    plat::MatchHistory history;
    const char* filter;
    const char* deal_figures;  // none: nothing is scored under the filter
    const char* note;
  } cases[] = {
      {"one deal", {hand_made::unfinished_option_on()}, "StatisticsFilter0", "1 -20.0 0% 1.00",
       "No finished match yet (1 started). Finish a match of twelve deals to see your record here."},
      {"two matches", {hand_made::unfinished_option_on(), unfinished_option_off()}, "StatisticsFilter0",
       "3 -3.3 33% 0.33",
       "No finished match yet (2 started). Finish a match of twelve deals to see your record here."},
      {"the other filter", {unfinished_option_off()}, "StatisticsFilter1", "2 5.0 50% 0.00",
       "No finished match yet (1 started). Finish a match of twelve deals to see your record here."},
      {"nothing under the filter", {hand_made::unfinished_option_on()}, "StatisticsFilter1", nullptr,
       "No finished match yet. Play a whole match of twelve deals to see your record here."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_with(c.history);
    ASSERT_TRUE(game->press(c.filter));
    game->step();
    EXPECT_EQ(showing("StatisticsFigures"), c.deal_figures != nullptr);
    EXPECT_FALSE(showing("StatisticsMatchFigures"));
    EXPECT_TRUE(showing("StatisticsEmpty"));
    EXPECT_EQ(game->text_of("StatisticsEmpty"), c.note);
    if (!c.deal_figures) continue;
    EXPECT_TRUE(showing("StatisticsDealFigures"));
    EXPECT_EQ(deal_figures(), c.deal_figures);
    EXPECT_EQ(game->text_of("StatisticsLabel0"), "Deals scored");
    // The note stands under the last of the deal figures.
    EXPECT_LT(game->named("StatisticsEmpty")->world_position().y + 0.36f,
              game->named("StatisticsLabel3")->world_position().y);
    // Alone, the figures and the note stand in the middle of the panel under the filters: the
    // labels' left edge as far left of the middle as the values' right edge is right of it, and as
    // much room over the first row as under the note.
    EXPECT_NEAR(game->named("StatisticsLabel0")->world_position().x, -game->named("StatisticsValue0")->world_position().x,
                0.01f);
    const float room_over = game->named("StatisticsFilter0")->world_position().y - 0.3f -
                            (game->named("StatisticsLabel0")->world_position().y + 0.17f);
    const float room_under = game->named("StatisticsEmpty")->world_position().y - 0.18f -
                             (game->named("StatisticsBackdrop")->world_position().y - 7.45f / 2);
    EXPECT_NEAR(room_over, room_under, 0.3f);
  }
}

TEST_F(StatisticsScreenTest, ResetAsksFirstAndKeepsTheHistory) {
  open_with(hand_made::four_matches());
  ASSERT_TRUE(game->press("StatisticsResetButton"));
  game->step();
  ASSERT_TRUE(showing("StatisticsConfirm"));
  EXPECT_FALSE(game->pressable("StatisticsBackButton")) << "the question covers the screen";
  ASSERT_TRUE(game->press("StatisticsConfirmNo"));
  game->step();
  EXPECT_FALSE(showing("StatisticsConfirm"));
  EXPECT_EQ(value(5), "3");

  // The back key answers the question before it closes the screen.
  ASSERT_TRUE(game->press("StatisticsResetButton"));
  game->app().back();
  game->step();
  EXPECT_FALSE(showing("StatisticsConfirm"));
  EXPECT_TRUE(showing("StatisticsPanel"));

  ASSERT_TRUE(game->press("StatisticsResetButton"));
  ASSERT_TRUE(game->press("StatisticsConfirmYes"));
  game->step();
  EXPECT_TRUE(showing("StatisticsEmpty"));
  EXPECT_EQ(store->history.size(), 4u);
}

}  // namespace
