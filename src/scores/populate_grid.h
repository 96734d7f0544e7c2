#pragma once
// The score card: one row per finished deal, the totals and the human seat's position.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ui.h"

class GameControllerScript;
class GameOver;
struct MatchState;

namespace scores {
// The seats' colours in the charts, in the order You, West, North, East.
inline constexpr std::array<plat::Color, 4> kSeatColors = {
    plat::Color{255, 221, 51, 255}, plat::Color{240, 96, 96, 255}, plat::Color{110, 180, 255, 255},
    plat::Color{120, 220, 130, 255}};
// The four seats' running totals across the deals, from 0 before the first, on a range rounded
// out to tens that holds zero.
void fill_totals_chart(plat::Chart& chart, const MatchState& state);
}  // namespace scores

class PopulateGrid : public plat::Component {
 public:
  plat::Object* preFab = nullptr;  // template of one cell (a text)
  plat::Object* grid = nullptr;    // the cells' parent, laid out in rows of five
  std::vector<plat::Object*> score_txtx;
  plat::Object* YourPosText = nullptr;
  // The second view: the totals as lines, shown instead of the table by the toggle button.
  plat::Object* tableView = nullptr;
  plat::Object* chartView = nullptr;
  plat::Chart* chart = nullptr;
  plat::Object* chartHigh = nullptr;  // the value axis' top and bottom
  plat::Object* chartLow = nullptr;
  plat::Object* viewToggleLabel = nullptr;
  bool showing_chart = false;
  void toggle_view();
  void start() override;
  GameControllerScript* gameController = nullptr;
  GameOver* gameOver = nullptr;

  void awake() override;
  void show_score();  // the score-card button
  void populate_grid();
  void close_scoreCard();

  // The card opened by its button during the human's turn holds the card input under this name.
  static constexpr std::string_view kHoldReason = "score card";
};
