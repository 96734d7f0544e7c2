// The end of a deal: its scores, the saved match, the score card.
#include <algorithm>
#include <numeric>

#include "match/game_controller.h"
#include "match/history.h"
#include "match/utils.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "rules/score.h"

void GameControllerScript::end_game() {
  show_Score_btn();
  if (hooks.show_interstitial) hooks.show_interstitial();
  ++state.no_of_games;
  hide_lastHand_button();
  update_score();
  update_total_texts();
  set_text(TrickText, "");
  open_when_table_free([this] { show_score(); });
  end_game_flag = true;
}

void GameControllerScript::update_score() {
  const bool neg_on = utils->get_stored_int("NEG_FLAG") == 1;
  int allowance = 0;
  if (neg_on) {
    allowance = utils->get_stored_int("NO_OF_TRICKS_FOR_NEG");
    if (allowance < 0 || allowance > 2) {
      log("stored NO_OF_TRICKS_FOR_NEG=" + std::to_string(allowance) + " is out of range 0..2; using " +
          std::to_string(std::clamp(allowance, 0, 2)));
      allowance = std::clamp(allowance, 0, 2);
    }
  }
  for (const rules::Seat seat : rules::kSeats) {
    SeatState& s = state.seat(seat);
    s.scores.push_back(rules::deal_score(state.deal.call(seat), state.deal.taken(seat), neg_on, allowance));
    s.total = std::accumulate(s.scores.begin(), s.scores.end(), 0);
  }

  utils->store_int(state.turn, TURN);
  utils->store_int(state.no_of_games, NO_OF_GAMES);
  for (std::size_t i = 0; i < state.seats.size(); ++i) utils->store_int_list(state.seats[i].scores, score_keys[i]);
  history::SavedDeal deal{state.no_of_games, neg_on, allowance, {}, {}, {}, state.expert};
  for (const rules::Seat seat : rules::kSeats) {
    const auto i = static_cast<std::size_t>(rules::index_of(seat));
    deal.calls[i] = state.deal.call(seat);
    deal.taken[i] = state.deal.taken(seat);
    deal.scores[i] = &state.seats[i].scores;
  }
  history::deal_saved(app().prefs(), deal);
  if (observer) observer->on_deal_scored();
}

void GameControllerScript::show_score() {
  if (scoreCard) plat::open_panel(*scoreCard, {1, 1, 0}, 1);
  if (hooks.populate_grid) hooks.populate_grid();
}
