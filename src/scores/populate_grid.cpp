// The score card: filling it from the score lists, opening it from its button and closing it.
#include "scores/populate_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scores/game_over.h"
#include "table/continue_game.h"
#include "table/last_hand.h"

namespace {
constexpr int kDealsPerMatch = 12;

int sum(const std::vector<int>& list) { return std::accumulate(list.begin(), list.end(), 0); }

// Entry i of a list, or 0 when a list is shorter than the deal count.
int entry(const std::vector<int>& list, int i) {
  return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
}

std::string place_word(int seats_ahead) {
  static const char* const words[] = {"1st", "2nd", "3rd", "4th"};
  return words[seats_ahead];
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
  if (app().prefs().get_int(kViewKey) == 1) toggle_view();
}

void PopulateGrid::toggle_view() {
  showing_chart = !showing_chart;
  if (started()) app().prefs().set_int(kViewKey, showing_chart ? 1 : 0);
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
  // Kept across a second press while open: the input is still owed back from the first.
  took_input = took_input || gameController->input_enabled;
  gameController->input_enabled = false;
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
  for (SeatState& seat : gc.state.seats) {
    seat.total = sum(seat.scores);
    total_row.push_back(add_cell(std::to_string(seat.total)));
  }
  for (plat::Text* t : total_row) {
    if (!t) continue;
    t->color = plat::colors::white;
    t->bold = true;
  }
  if (auto* layout = parent.get<plat::Grid>()) layout->layout();

  int ahead = 0;
  for (const SeatState& other : gc.state.seats)
    if (other.total > gc.state.seats[0].total) ++ahead;
  if (YourPosText)
    if (auto* t = YourPosText->get<plat::Text>()) t->text = "Your Position:" + place_word(ahead);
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
  const int n = gc.state.no_of_games;
  if (gc.scoreCard) scene().tweens().scale(*gc.scoreCard, {0, 0, 0}, 1);

  if (n >= kDealsPerMatch) {
    if (gameOver) gameOver->show_outcome();
    return;
  }

  // The deal waits for the first closing after its end; a later one finds it gone on.
  if (gc.end_game_flag) gc.score_card_closed();

  for (plat::Object* cell : score_txtx) scene().destroy(*cell);
  score_txtx.clear();

  if (took_input) {
    took_input = false;
    // The viewer opened meanwhile holds the input now; its closing gives it back.
    if (LastHand* viewer = scene().find<LastHand>(); viewer && viewer->open)
      viewer->took_input = true;
    else
      gc.input_enabled = true;
  }
}
