// Scoring a finished deal and saving the match.
#include <algorithm>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/utils.h"
#include "scores/history.h"
#include "scores/populate_grid.h"
#include "scores/score_rule.h"

// Scores the deal from the controller's own counters: the pit_cnt values are the calls, the
// got_pit_cnt values the tricks taken. Appending comes before saving because the stored lists and
// the history must both include the new score. Each run appends again, so call it once per
// finished deal.
void GameControllerScript::update_score() {
  const bool neg_on = utils->get_stored_int("NEG_FLAG") == 1;
  int allowance = 0;
  if (neg_on) {
    allowance = utils->get_stored_int("NO_OF_TRICKS_FOR_NEG");
    if (allowance < 0 || allowance > 2) {
      log("stored NO_OF_TRICKS_FOR_NEG=" + std::to_string(allowance) + " is out of range 0..2; using " +
          std::to_string(std::clamp(allowance, 0, 2)));
      // A stored 7 is logged and then scored as 2.
      allowance = std::clamp(allowance, 0, 2);
    }
  }
  // Call 4 with 5 taken gives 41, or -40 when neg_on is set and the allowance is 0.
  YourScoreList.push_back(scores::deal_score(pit_cnt_yours, your_got_pit_cnt, neg_on, allowance));
  WestScoreList.push_back(scores::deal_score(pit_cnt_west, west_got_pit_cnt, neg_on, allowance));
  NorthScoreList.push_back(scores::deal_score(pit_cnt_north, north_got_pit_cnt, neg_on, allowance));
  EastScoreList.push_back(scores::deal_score(pit_cnt_east, east_got_pit_cnt, neg_on, allowance));

  utils->store_int(turn, TURN);
  utils->store_int(no_of_games, NO_OF_GAMES);
  utils->store_int_list(YourScoreList, YOUR_SCORE);
  utils->store_int_list(WestScoreList, WEST_SCORE);
  utils->store_int_list(NorthScoreList, NORTH_SCORE);
  utils->store_int_list(EastScoreList, EAST_SCORE);
  // All three groups list the seats as You, West, North, East; a different order in one would mix
  // up the seats.
  history::deal_saved(app().prefs(), {no_of_games, neg_on, allowance,
                                      {pit_cnt_yours, pit_cnt_west, pit_cnt_north, pit_cnt_east},
                                      {your_got_pit_cnt, west_got_pit_cnt, north_got_pit_cnt, east_got_pit_cnt},
                                      {&YourScoreList, &WestScoreList, &NorthScoreList, &EastScoreList}});
  if (observer) observer->on_deal_scored();
}

// The grid is filled even when there is no card to scale.
void GameControllerScript::show_score() {
  if (scoreCard) scene().tweens().scale(*scoreCard, {1, 1, 0}, 1);
  if (populateGrid) populateGrid->populate_grid();
}
