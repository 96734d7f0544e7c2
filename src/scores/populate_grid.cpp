// The score card: filling it from the score lists, opening it from its button and closing it.
#include "scores/populate_grid.h"

#include <numeric>
#include <string>

#include "match/game_controller.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scores/game_over.h"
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

void PopulateGrid::awake() {
  gameController = scene().find<GameControllerScript>();
  gameOver = scene().find<GameOver>();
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

  for (int i = 0; i < gc.no_of_games; ++i) {
    add_cell(std::to_string(i + 1));
    for (const std::vector<int>* list : {&gc.YourScoreList, &gc.WestScoreList, &gc.NorthScoreList, &gc.EastScoreList})
      add_cell(std::to_string(entry(*list, i)));
  }

  const int totals[] = {sum(gc.YourScoreList), sum(gc.WestScoreList), sum(gc.NorthScoreList), sum(gc.EastScoreList)};
  std::vector<plat::Text*> total_row = {add_cell("TOTAL")};
  for (int total : totals) total_row.push_back(add_cell(std::to_string(total)));
  for (plat::Text* t : total_row) {
    if (!t) continue;
    t->color = plat::colors::white;
    t->bold = true;
  }
  if (auto* layout = parent.get<plat::Grid>()) layout->layout();

  gc.tot_score_your = totals[0];
  gc.tot_score_west = totals[1];
  gc.tot_score_north = totals[2];
  gc.tot_score_east = totals[3];

  int ahead = 0;
  for (int other : {gc.tot_score_west, gc.tot_score_east, gc.tot_score_north})
    if (other > gc.tot_score_your) ++ahead;
  if (YourPosText)
    if (auto* t = YourPosText->get<plat::Text>()) t->text = "Your Position:" + place_word(ahead);
}

void PopulateGrid::close_scoreCard() {
  if (!gameController) return;
  GameControllerScript& gc = *gameController;
  const int n = gc.no_of_games;
  if (gc.scoreCard) scene().tweens().scale(*gc.scoreCard, {0, 0, 0}, 1);

  if (n >= kDealsPerMatch) {
    if (gameOver) gameOver->show_outcome();
    return;
  }

  // end_game_flag stays set until the next deal's play starts; the deal count tells a second
  // closing of the same end-of-deal card from the first.
  if (gc.end_game_flag && gathered_after_deal != n) {
    gathered_after_deal = n;
    gc.start_sequence(gc.cards_to_center());
  }

  for (plat::Object* cell : score_txtx) scene().destroy(*cell);
  score_txtx.clear();

  if (took_input) {
    took_input = false;
    // The viewer opened meanwhile holds the input now; its closing gives it back.
    if (LastHand* viewer = scene().find<LastHand>(); viewer && gc.wait_flag)
      viewer->took_input = true;
    else
      gc.input_enabled = true;
  }
}
