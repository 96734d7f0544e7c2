#pragma once
// The game-over dialog: names the winner of the match and returns to the main menu.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ui.h"

class GameControllerScript;
class Utils;

class GameOver : public plat::Component {
 public:
  plat::Object* gameOverDialog = nullptr;
  plat::Object* msgBoxTitle = nullptr;
  plat::Object* msgBoxDetail = nullptr;
  plat::Object* cupPhoto = nullptr;
  plat::Object* lostPhoto = nullptr;
  plat::Object* otherPhoto = nullptr;
  plat::Chart* chart = nullptr;  // the score card's chart, small
  Utils* utils = nullptr;
  GameControllerScript* gameController = nullptr;

  void awake() override;
  void show_game_over(const std::string& detail_msg, const std::string& title_msg, int pic_mrk);
  void ok_btn_press();
  // Chooses the outcome from the totals and opens the dialog.
  void show_outcome();
};
