/*
 * Drives the score card through filling, opening, closing and switching between table and chart.
 * Most tests use the small scene from score_table.h: they set the match state directly, then fill
 * or open the card and read back cells, texts and scales. One test plays a real deal instead, to
 * see that closing the card moves the match on. Opening and closing change controller state too,
 * namely card input, the turn and the end of the match, so the order of opening, waiting and
 * pressing matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "human/autoplayer.h"
#include "prefs/keys.h"
#include "score_table.h"

namespace {

using ScoreCardTest = scores_test::ScoreTable;
using Strings = std::vector<std::string>;

TEST_F(ScoreCardTest, FillingMakesARowPerDealInGridOrderThenABoldWhiteTotalsRow) {
  // Scores come in as one list per seat, while the grid runs deal by deal, so the first row takes
  // the first entry of each list: 41, 20, -40, 10. The last row sums each list, such as 41 - 30 =
  // 11.
  scores({{{41, -30}, {20, 52}, {-40, 30}, {10, 11}}});
  card->populate_grid();

  EXPECT_EQ(cell_texts(), (Strings{"1", "41", "20", "-40", "10", "2", "-30", "52", "30", "11", "TOTAL", "11", "72",
                                   "-10", "21"}));

  const plat::Text& template_text = *card->preFab->get<plat::Text>();
  for (std::size_t i = 0; i < card->score_txtx.size(); ++i) {
    SCOPED_TRACE(i);
    const plat::Text& t = *card->score_txtx[i]->get<plat::Text>();
    // Two deals of five cells fill indexes 0 to 9, so the totals row starts at 10.
    const bool totals = i >= 10;
    EXPECT_EQ(t.bold, totals);
    EXPECT_EQ(t.color, totals ? plat::colors::white : template_text.color);
  }
  EXPECT_NE(template_text.color, plat::colors::white);  // else the totals row would not stand out

  // Rows of five: the second row's first cell sits under the first row's, the next cell beside it.
  const plat::Vec3 first = card->score_txtx[0]->transform.position;
  const plat::Vec3 below = card->score_txtx[5]->transform.position;
  const plat::Vec3 beside = card->score_txtx[1]->transform.position;
  EXPECT_FLOAT_EQ(below.x, first.x);
  // A lower row has a smaller y, since y grows upwards.
  EXPECT_LT(below.y, first.y);
  EXPECT_GT(beside.x, first.x);
  EXPECT_FLOAT_EQ(beside.y, first.y);
}

TEST_F(ScoreCardTest, AFullMatchWithItsTotalsFitsInTheViewAboveTheCloseButton) {
  // Twelve deals are the longest match, giving 13 rows with the totals; if these fit, shorter
  // cards do too.
  finished_deals(12, 10, 20, 30, 40);
  gc->show_score();
  game.run_for(1.0);
  // Positions are cell centres, so half a height is added or taken away to test the edges.
  const float cell_half = card->grid->get<plat::Grid>()->cell_height / 2;
  const plat::Object& close = *game.named("ScoreCardCloseButton");
  const float close_top = close.world_position().y + close.get<plat::Button>()->height / 2;
  EXPECT_GT(close.world_position().y - close.get<plat::Button>()->height / 2, plat::Camera::view_bottom);
  for (const plat::Object* cell : card->score_txtx) {
    const plat::Vec3 at = cell->world_position();
    EXPECT_LT(at.y + cell_half, plat::Camera::view_top);
    EXPECT_GT(at.y - cell_half, close_top);
    EXPECT_LT(std::abs(at.x), plat::Camera::view_width / 2);
  }
  EXPECT_GT(card->YourPosText->world_position().y, close_top);
  // The position line has to lie in the gap between the bottom edge of the totals row and the top
  // of the close button.
  EXPECT_LT(card->YourPosText->world_position().y, card->score_txtx.back()->world_position().y - cell_half);
}

TEST_F(ScoreCardTest, WithNoFinishedDealOnlyTheTotalsRowOfZerosAndFirstPlace) {
  card->populate_grid();
  // No deal rows are made, yet the totals row is. All four seats are level at 0, so nobody is
  // ahead and you are first.
  EXPECT_EQ(cell_texts(), (Strings{"TOTAL", "0", "0", "0", "0"}));
  EXPECT_EQ(game.text_of("YourPosText"), "Your Position:1st");
}

TEST_F(ScoreCardTest, ThePositionCountsOnlySeatsStrictlyAheadOfYou) {
  struct Case {
    int you, west, north, east;
    const char* line;
  };
  // In 50, 30, 90, 50 only North is ahead and East's equal 50 does not count, giving 2nd; raising
  // East to 70 gives 3rd.
  for (const Case c : {Case{120, 80, 95, 60, "Your Position:1st"}, Case{90, 40, 90, 20, "Your Position:1st"},
                       Case{50, 50, 50, 50, "Your Position:1st"}, Case{50, 30, 90, 50, "Your Position:2nd"},
                       Case{50, 30, 90, 70, "Your Position:3rd"}, Case{-10, 30, 90, 70, "Your Position:4th"}}) {
    SCOPED_TRACE(testing::Message() << c.you << "/" << c.west << "/" << c.north << "/" << c.east);
    finished_deals(1, c.you, c.west, c.north, c.east);
    card->populate_grid();
    EXPECT_EQ(game.text_of("YourPosText"), c.line);
  }
}

TEST_F(ScoreCardTest, FillingAgainWhileOpenReplacesTheRowsInsteadOfAddingMore) {
  finished_deals(3, 10, 20, 30, 40);
  card->populate_grid();
  card->populate_grid();
  EXPECT_EQ(card->score_txtx.size(), 20u);
  std::size_t live_cells = 0;
  // No frame runs between the two fillings, so destroyed cells may still hang under the grid; they
  // are left out of the count.
  for (const plat::Object* o : card->grid->children())
    if (!o->destroyed()) ++live_cells;
  EXPECT_EQ(live_cells, 20u);
}

// At the real table: the deal is played out by the autoplayer and its card stands open.
TEST(ScoreCardAtTheTable, TheFirstClosingAfterADealGathersTheCardsOnceAndClearsTheRows) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  auto* gc = game.find<GameControllerScript>();
  auto* card = game.find<PopulateGrid>();
  Autoplayer human(8);
  ASSERT_TRUE(game.run_until(
      [&] {
        // The autoplayer stops once the deal has ended, so that it does not act on the open card
        // before the test does.
        if (!gc->end_game_flag) human.act(game.app());
        return gc->end_game_flag && game.pressable("ScoreCardCloseButton");
      },
      300));
  ASSERT_EQ(gc->state.turn, 1);
  ASSERT_EQ(card->score_txtx.size(), 10u);
  // A planted marker: gathering the cards clears this text, so its fate tells whether a gathering
  // took place.
  gc->YourPits->get<plat::Text>()->text = "(3/4)";

  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  // Checked with no frame in between, so the gathering has to begin within the press itself.
  EXPECT_EQ(game.text_of("YourPits"), "");  // the gathering's first step
  EXPECT_TRUE(card->score_txtx.empty());
  EXPECT_TRUE(card->grid->children().empty());
  game.run_for(1.0);
  EXPECT_FLOAT_EQ(game.named("scoreCard")->transform.scale.x, 0);
  EXPECT_EQ(gc->state.turn, 2);  // the next deal, one seat on

  // Opened again by its button before play of the next deal starts: closing must not deal again.
  gc->YourPits->get<plat::Text>()->text = "(3/4)";
  card->show_score();
  game.run_for(1.0);
  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  game.run_for(1.0);
  // The marker survived and the turn is still 2, so this closing only put the card away.
  EXPECT_EQ(game.text_of("YourPits"), "(3/4)");
  EXPECT_EQ(gc->state.turn, 2);
  EXPECT_FLOAT_EQ(game.named("gameOverDialog")->transform.scale.x, 0);
}

TEST_F(ScoreCardTest, ClosingAfterTheTwelfthDealOpensGameOverInsteadOfDealing) {
  finished_deals(12, 90, 30, 20, 10);
  // The end of a twelfth deal is set up by hand; turn 1 and the marker are there to show
  // afterwards that no new deal began.
  gc->state.turn = 1;
  gc->end_game_flag = true;
  gc->YourPits->get<plat::Text>()->text = "(3/4)";
  gc->show_score();
  game.run_for(1.0);
  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  game.run_for(1.0);

  EXPECT_FLOAT_EQ(scale_of("gameOverDialog"), 1);
  EXPECT_EQ(game.text_of("GameOverTitle"), "You are the winner");
  EXPECT_EQ(game.text_of("YourPits"), "(3/4)");
  EXPECT_EQ(gc->state.turn, 1);
  // Thirteen rows of five cells. An ordinary closing clears the rows, but the one that opens the
  // game-over dialog keeps them.
  EXPECT_EQ(card->score_txtx.size(), 65u);  // left as they were
}

TEST_F(ScoreCardTest, ClosingGivesCardInputBackOnlyWhenTheButtonTookItDuringYourTurn) {
  struct Case {
    const char* how;
    bool by_button;
    bool input_at_open;
    bool given_meanwhile;  // the trick loop asks the human seat while the card is open
    bool input_after_close;
  };
  // Input comes back if you had it when the button opened the card, or if your turn came up while
  // it was open. It must not be handed out during another seat's turn or after a deal has ended.
  for (const Case c : {Case{"button, your turn", true, true, false, true},
                       Case{"button, another seat's turn", true, false, false, false},
                       Case{"button, your turn comes while open", true, false, true, true},
                       Case{"end of the deal", false, false, false, false}}) {
    SCOPED_TRACE(c.how);
    finished_deals(3, 10, 20, 30, 40);
    // Sets the starting state: ask() turns card input on as the trick loop would, answered() turns
    // it off.
    if (c.input_at_open) gc->card_input().ask(game.app().frame_count()); else gc->card_input().answered();
    if (c.by_button) {
      // The card's own show_score is the button's way in and takes input away; the controller's is
      // the one used at the end of a deal.
      card->show_score();
      EXPECT_FALSE(gc->input_enabled());
    } else {
      gc->show_score();
    }
    game.run_for(1.0);
    if (c.given_meanwhile) gc->card_input().ask(game.app().frame_count());
    ASSERT_TRUE(game.press("ScoreCardCloseButton"));
    EXPECT_EQ(gc->input_enabled(), c.input_after_close);
    game.run_for(1.0);
  }
}

TEST_F(ScoreCardTest, PressingTheButtonTwiceDuringYourTurnStillGivesTheInputBack) {
  finished_deals(3, 10, 20, 30, 40);
  gc->card_input().ask(game.app().frame_count());
  card->show_score();
  game.run_for(0.5);
  // By now the input is already off. If this second call noted that as the state to return to,
  // closing would leave you unable to play.
  card->show_score();
  game.run_for(1.0);
  ASSERT_TRUE(game.press("ScoreCardCloseButton"));
  EXPECT_TRUE(gc->input_enabled());
}

}  // namespace

namespace {

// The toggle swaps the table for the running totals, a line per seat from 0 before the first deal.
TEST_F(ScoreCardTest, TheChartToggleShowsTheRunningTotalsInsteadOfTheTable) {
  scores({{{41, -30, 12}, {20, 52, -40}, {-40, 30, 30}, {10, 11, 21}}});
  gc->show_score();
  game.run_for(1.0);
  EXPECT_TRUE(game.pressable("ScoreCardCloseButton"));
  EXPECT_TRUE(plat::Scene::shown(*game.named("ScoreHeadingYou")));
  EXPECT_FALSE(plat::Scene::shown(*game.named("ScoreChart")));

  ASSERT_TRUE(game.press("ScoreChartToggle"));
  game.step();
  EXPECT_FALSE(plat::Scene::shown(*game.named("ScoreHeadingYou")));
  EXPECT_FALSE(plat::Scene::shown(*card->score_txtx.front()));
  ASSERT_TRUE(plat::Scene::shown(*game.named("ScoreChart")));
  EXPECT_EQ(game.text_of("ScoreChartToggleLabel"), "Table");
  const plat::Chart& chart = *game.named("ScoreChart")->get<plat::Chart>();
  ASSERT_EQ(chart.series.size(), 4u);
  // Running sums with a 0 in front, so three deals give four points. For the first seat: 0, 41, 41
  // - 30 = 11, 11 + 12 = 23.
  const std::vector<std::vector<float>> lines = {{0, 41, 11, 23}, {0, 20, 72, 32}, {0, -40, -10, 20}, {0, 10, 21, 42}};
  for (std::size_t seat = 0; seat < 4; ++seat) {
    EXPECT_EQ(chart.series[seat].values, lines[seat]) << "seat " << seat;
    EXPECT_EQ(chart.series[seat].color, scores::kSeatColors[seat]);
  }
  EXPECT_EQ(chart.low, -40);
  // The highest running total is 72, so the upper bound of 80 leaves room above it, while the
  // lower bound of -40 is a total that is reached.
  EXPECT_EQ(chart.high, 80);
  EXPECT_EQ(game.text_of("ScoreChartHigh"), "80");
  EXPECT_EQ(game.text_of("ScoreChartLow"), "-40");
  EXPECT_EQ(game.text_of("ScoreChartLegendNorth"), "North");
  // The chosen view is stored at the press, 1 for the chart and 0 for the table.
  EXPECT_EQ(std::get<int>(game.stored().values.at(pref::kScoreCardView.name)), 1);

  ASSERT_TRUE(game.press("ScoreChartToggle"));
  game.step();
  EXPECT_TRUE(plat::Scene::shown(*game.named("ScoreHeadingYou")));
  // The second press must undo the first in full: headings back, chart hidden, label and stored
  // value returned.
  EXPECT_FALSE(plat::Scene::shown(*game.named("ScoreChart")));
  EXPECT_EQ(game.text_of("ScoreChartToggleLabel"), "Chart");
  EXPECT_EQ(std::get<int>(game.stored().values.at(pref::kScoreCardView.name)), 0);
}

TEST_F(ScoreCardTest, TheCardOpensInTheViewLastChosen) {
  game.preset({{pref::kScoreCardView.name, 1}});
  // The fixture has already loaded the scene once, before the value was stored. Loading again runs
  // its builder, which points card and gc at the new scene's objects.
  game.app().load(scenes::kGame);
  game.step();
  EXPECT_TRUE(card->showing_chart);
  EXPECT_EQ(game.text_of("ScoreChartToggleLabel"), "Table");
  EXPECT_EQ(card->tableView->transform.scale.x, 0);
}

TEST_F(ScoreCardTest, TheGameOverDialogShowsTheSameChartSmall) {
  finished_deals(12, 10, 20, 30, 40);
  card->populate_grid();
  gc->show_outcome();
  game.run_for(1.0);
  const plat::Object& small = *game.named("GameOverChart");
  ASSERT_TRUE(plat::Scene::shown(small));
  const plat::Chart& chart = *small.get<plat::Chart>();
  ASSERT_EQ(chart.series.size(), 4u);
  // Twelve deals and the starting 0 make 13 points. The fixture puts a seat's whole total into the
  // first deal, so the line stays at 40 to its end.
  EXPECT_EQ(chart.series[3].values.size(), 13u);
  EXPECT_EQ(chart.series[3].values.back(), 40);
  EXPECT_LT(small.get<plat::Image>()->width, game.named("ScoreChart")->get<plat::Image>()->width);
}

}  // namespace
