#pragma once
// The game-over dialog: shows the outcome of the match it is given, beside the totals chart, and
// returns to the main menu.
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
};
