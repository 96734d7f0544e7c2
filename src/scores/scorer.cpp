/*
 * Scores a finished deal and brings up the score card. update_score takes the calls and tricks
 * from the controller's state, appends a score to each seat's list, then stores the lists and
 * passes the deal to the history. show_score opens the card and has PopulateGrid fill it from
 * those same lists, so the deal has to be scored first.
 */
#include "scores/scorer.h"

#include <algorithm>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "match/history.h"
#include "match/utils.h"
#include "scores/populate_grid.h"
#include "scores/score_rule.h"

void Scorer::awake() {
  gameController = scene().find<GameControllerScript>();
  populateGrid = scene().find<PopulateGrid>();
  utils = scene().find<Utils>();
}

// Call it once per deal: a second call would append another score for each seat and shift the
// entries of later deals.
void Scorer::update_score() {
  if (!gameController || !utils) return;
  GameControllerScript& gc = *gameController;
  const bool neg_on = utils->get_stored_int("NEG_FLAG") == 1;
  int allowance = 0;
  if (neg_on) {
    allowance = utils->get_stored_int("NO_OF_TRICKS_FOR_NEG");
    // A stored 5 is used as 2 and a stored -1 as 0, and the log keeps the original value. With the
    // flag off the setting is not read and the allowance stays 0.
    if (allowance < 0 || allowance > 2) {
      app().log().write("stored NO_OF_TRICKS_FOR_NEG=" + std::to_string(allowance) + " is out of range 0..2; using " +
          std::to_string(std::clamp(allowance, 0, 2)));
      allowance = std::clamp(allowance, 0, 2);
    }
  }
  for (const rules::Seat seat : rules::kSeats)
    gc.state.seat(seat).scores.push_back(
        scores::deal_score(gc.state.deal.call(seat), gc.state.deal.taken(seat), neg_on, allowance));

  utils->store_int(gc.state.turn, GameControllerScript::TURN);
  utils->store_int(gc.state.no_of_games, GameControllerScript::NO_OF_GAMES);
  for (std::size_t i = 0; i < gc.state.seats.size(); ++i)
    utils->store_int_list(gc.state.seats[i].scores, GameControllerScript::score_keys[i]);
  history::SavedDeal deal{gc.state.no_of_games, neg_on, allowance, {}, {}, {}, gc.state.expert};
  for (const rules::Seat seat : rules::kSeats) {
    const auto i = static_cast<std::size_t>(rules::index_of(seat));
    deal.calls[i] = gc.state.deal.call(seat);
    deal.taken[i] = gc.state.deal.taken(seat);
    // A pointer to the live list, not a copy; it already ends with this deal's score because the
    // lists were extended above.
    deal.scores[i] = &gc.state.seats[i].scores;
  }
  history::deal_saved(app().prefs(), deal);
  // Told last, so the observer finds the scores already stored. It may be null.
  if (GameControllerScript::observer) GameControllerScript::observer->on_deal_scored();
}

void Scorer::show_score() {
  if (gameController && gameController->scoreCard) plat::open_panel(*gameController->scoreCard, {1, 1, 0}, 1);
  if (populateGrid) populateGrid->populate_grid();
}
