// The score card: filling it from the score lists, opening it from its button and closing it.
#include "scores/populate_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "match/game_controller.h"
#include "match/history.h"
#include "platform/core/app.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "prefs/keys.h"
#include "scores/game_over.h"
#include "table/continue_game.h"
#include "table/last_hand.h"

namespace {
// Entry i of a list, or 0 when a list is shorter than the deal count.
int entry(const std::vector<int>& list, int i) {
  return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
}

std::string place_word(int position) {
  static const char* const words[] = {"1st", "2nd", "3rd", "4th"};
  return words[position - 1];
}
}  // namespace

void scores::fill_totals_chart(plat::Chart& chart, const MatchState& state) {
  chart.series.clear();
  float low = 0, high = 0;
  for (std::size_t i = 0; i < state.seats.size(); ++i) {
    plat::Chart::Series line{{0.0f}, kSeatColors[i], false};
    int total = 0;
    for (int score : state.seats[i].scores) {
      total += score;
      line.values.push_back(static_cast<float>(total));
      low = std::min(low, static_cast<float>(total));
      high = std::max(high, static_cast<float>(total));
    }
    chart.series.push_back(std::move(line));
  }
  chart.low = std::floor(low / 10.0f) * 10.0f;
  chart.high = std::max(chart.low + 10.0f, std::ceil(high / 10.0f) * 10.0f);
}

void PopulateGrid::start() {
  // The view last chosen, kept for the next match and the next start.
  if (pref::read(app().prefs(), pref::kScoreCardView)) toggle_view();
}

void PopulateGrid::toggle_view() {
  showing_chart = !showing_chart;
  if (started()) pref::write(app().prefs(), pref::kScoreCardView, showing_chart);
  if (tableView) tableView->transform.scale = showing_chart ? plat::Vec3{0, 0, 0} : plat::Vec3{1, 1, 1};
  if (chartView) chartView->transform.scale = showing_chart ? plat::Vec3{1, 1, 1} : plat::Vec3{0, 0, 0};
  if (viewToggleLabel)
    if (auto* t = viewToggleLabel->get<plat::Text>()) t->text = showing_chart ? "Table" : "Chart";
}

void PopulateGrid::awake() {
  gameController = scene().find<GameControllerScript>();
  gameOver = scene().find<GameOver>();
  // The back key closes the card as its Close does, at a deal's end as in the middle of one.
  if (auto* exit = scene().find<ExitConfirmation>()) exit->answer_back_for(&object(), [this] { close_scoreCard(); });
}

void PopulateGrid::show_score() {
  if (!gameController) return;
  if (gameController->scoreCard) plat::open_panel(*gameController->scoreCard, {1, 1, 0}, 1);
  // Pressed again while open, it keeps what the first press took.
  gameController->card_input().take(kHoldReason);
  populate_grid();
}

void PopulateGrid::populate_grid() {
  if (!gameController || !preFab) return;
  GameControllerScript& gc = *gameController;
  // A card filled again while open (its button pressed twice) must not stack a second set of rows.
  for (plat::Object* cell : score_txtx) scene().destroy(*cell);
  score_txtx.clear();
  plat::Object& parent = grid ? *grid : object();
  auto add_cell = [&](const std::string& text) -> plat::Text* {
    plat::Object& cell = scene().clone(*preFab, {0, 0, 0});
    cell.set_parent(&parent);
    score_txtx.push_back(&cell);
    plat::Text* t = cell.get<plat::Text>();
    if (t) t->text = text;
    return t;
  };

  for (int i = 0; i < gc.state.no_of_games; ++i) {
    add_cell(std::to_string(i + 1));
    for (const SeatState& seat : gc.state.seats) add_cell(std::to_string(entry(seat.scores, i)));
  }

  std::vector<plat::Text*> total_row = {add_cell("TOTAL")};
  for (const SeatState& seat : gc.state.seats) total_row.push_back(add_cell(std::to_string(seat.total)));
  for (plat::Text* t : total_row) {
    if (!t) continue;
    t->color = plat::colors::white;
    t->bold = true;
  }
  if (auto* layout = parent.get<plat::Grid>()) layout->layout();

  if (YourPosText)
    if (auto* t = YourPosText->get<plat::Text>())
      t->text = "Your Position:" + place_word(history::final_position(gc.state.totals()));
  if (chart) {
    scores::fill_totals_chart(*chart, gc.state);
    if (chartHigh)
      if (auto* t = chartHigh->get<plat::Text>()) t->text = std::to_string(static_cast<int>(chart->high));
    if (chartLow)
      if (auto* t = chartLow->get<plat::Text>()) t->text = std::to_string(static_cast<int>(chart->low));
  }
}

void PopulateGrid::close_scoreCard() {
  if (!gameController) return;
  GameControllerScript& gc = *gameController;
  if (gc.scoreCard) scene().tweens().scale(*gc.scoreCard, {0, 0, 0}, 1);
  // The match goes on, to the next deal or to game over, if it was waiting for this.
  gc.score_card_closed();
  // Over the game-over dialog the card keeps its rows and the input stays as it is.
  if (gc.match_over()) return;

  for (plat::Object* cell : score_txtx) scene().destroy(*cell);
  score_txtx.clear();

  // The viewer opened meanwhile holds the input now; its closing gives it back.
  if (LastHand* viewer = scene().find<LastHand>(); viewer && viewer->open)
    gc.card_input().pass(kHoldReason, LastHand::kHoldReason);
  else
    gc.card_input().give_back(kHoldReason, app().frame_count());
}
