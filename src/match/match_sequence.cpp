// The match as one sequence: deal after deal until the twelfth, then the game-over dialog.
#include "match/game_controller.h"
#include "match/outcome.h"
#include "prefs/keys.h"

using plat::Sequence;

Sequence GameControllerScript::play_match() {
  // A saved match that holds its twelve deals already shows its card; its closing ends the match.
  if (match_over()) open_when_table_free([this] { show_score(); });
  while (!match_over()) {
    co_await play_deal();
    // After the twelfth deal the closing of its card shows how the match ended.
    if (match_over()) break;
    co_await score_card_closing();
    co_await cards_to_center();
  }
}

Sequence GameControllerScript::play_deal() {
  co_await distribute_cards();
  co_await ask_calls();
  co_await play_tricks();
  end_game();
}

bool GameControllerScript::match_over() const { return state.no_of_games >= pref::kDealsInAMatch; }

void GameControllerScript::score_card_closed() {
  // The match is over: every closing shows its outcome, at once, as the card goes.
  if (match_over()) {
    show_outcome();
    return;
  }
  if (!score_card_closed_.ready()) score_card_closed_.complete(true);
}

Sequence GameControllerScript::score_card_closing() {
  score_card_closed_ = {};
  co_await score_card_closed_;
}

void GameControllerScript::show_outcome() {
  const Outcome outcome = outcome_of(state.totals());
  if (hooks.show_game_over) hooks.show_game_over(outcome.detail, outcome.title, outcome.pic_mrk);
  if (observer) observer->on_game_over(outcome.title, outcome.detail);
}

void GameControllerScript::open_when_table_free(std::function<void()> open) {
  if (hooks.when_table_free) hooks.when_table_free(std::move(open));
  else open();
}
