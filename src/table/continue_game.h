#pragma once
// The continue dialog (resume the saved match or start afresh) and the exit confirmation.
#include "platform/core/object.h"

class GameControllerScript;
class SoundManagerScript;

class ContinueGame : public plat::Component {
 public:
  plat::Object* continueGameDialog = nullptr;
  plat::Object* yesButton = nullptr;
  plat::Object* noButton = nullptr;
  GameControllerScript* gameController = nullptr;

  void awake() override;
  void show_continue_game_dialog();
  void yes_button_pressed();
  void no_button_pressed();

  bool answered = false;  // the match is set up once, whatever is pressed after the first answer
};

class ExitConfirmation : public plat::Component {
 public:
  plat::Object* ExitConfMsgBox = nullptr;
  SoundManagerScript* soundManagerScript = nullptr;
  GameControllerScript* gameController = nullptr;

  void awake() override;
  void on_back() override { showExitConfirmation(); }
  void showExitConfirmation();
  void yes_btn_pressed();
  void no_btn_pressed();
};
