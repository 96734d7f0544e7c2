#pragma once
// The score card: one row per finished deal, the totals and the human seat's position.
#include <vector>

#include "platform/core/object.h"

class GameControllerScript;
class GameOver;

class PopulateGrid : public plat::Component {
 public:
  plat::Object* preFab = nullptr;  // template of one cell (a text)
  plat::Object* grid = nullptr;    // the cells' parent, laid out in rows of five
  std::vector<plat::Object*> score_txtx;
  plat::Object* YourPosText = nullptr;
  GameControllerScript* gameController = nullptr;
  GameOver* gameOver = nullptr;

  void awake() override;
  void show_score();  // the score-card button
  void populate_grid();
  void close_scoreCard();

  // Whether card input was taken from the human seat when the card was opened by its button.
  bool took_input = false;
};
