// The end of a deal: its scores, the saved match, the score card.
#include <numeric>

#include "match/game_controller.h"
#include "match/history.h"
#include "match/saved_match.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "prefs/keys.h"
#include "rules/score.h"

// Closes the deal in a fixed order: the count rises first because update_score saves it and passes
// it on as the deal's number, and the totals are shown after update_score has summed them.
void GameControllerScript::end_game() {
  show_Score_btn();
  if (hooks.show_interstitial) hooks.show_interstitial();
  ++state.no_of_games;
  hide_lastHand_button();
  update_score();
  marks_->show_totals(state.totals());
  marks_->show_trick(std::nullopt);
  // After the twelfth deal match_over is already true here, so closing this card shows the
  // outcome.
  open_when_table_free([this] { show_score(); });
  end_game_flag = true;
}

void GameControllerScript::update_score() {
  plat::Prefs& prefs = app().prefs();
  const bool neg_on = pref::read(prefs, pref::kNegFlag);
  const int allowance = neg_on ? pref::read(prefs, pref::kTricksForNeg) : 0;
  for (const rules::Seat seat : rules::kSeats) {
    SeatState& s = state.seat(seat);
    s.scores.push_back(rules::deal_score(state.deal.call(seat), state.deal.taken(seat), neg_on, allowance));
    s.total = std::accumulate(s.scores.begin(), s.scores.end(), 0);
  }

  saved_match::save(prefs, state);
  history::SavedDeal deal{state.no_of_games, neg_on, allowance, {}, {}, {}, state.expert};
  for (const rules::Seat seat : rules::kSeats) {
    const auto i = static_cast<std::size_t>(rules::index_of(seat));
    deal.calls[i] = state.deal.call(seat);
    deal.taken[i] = state.deal.taken(seat);
    // A pointer to the live list, which already ends with the score pushed above; deal_saved takes
    // that last entry as this deal's score.
    deal.scores[i] = &state.seats[i].scores;
  }
  history::deal_saved(prefs, deal);
  if (observer) observer->on_deal_scored();
}

void GameControllerScript::show_score() {
  if (scoreCard) plat::open_panel(*scoreCard, {1, 1, 0}, 1);
  if (hooks.populate_grid) hooks.populate_grid();
}
