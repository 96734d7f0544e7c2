#pragma once
// The continue dialog (resume the saved match or start afresh) and the exit confirmation.
#include <functional>

#include "platform/core/object.h"

class SoundManagerScript;

class ContinueGame : public plat::Component {
 public:
  plat::Object* continueGameDialog = nullptr;
  // Set by the match: called once with whether the saved match is to be continued.
  std::function<void(bool)> on_answer;

  void show_continue_game_dialog();
  void yes_button_pressed();
  void no_button_pressed();

  bool answered = false;  // the match is set up once, whatever is pressed after the first answer

 private:
  void answer(bool continue_match);
};

class ExitConfirmation : public plat::Component {
 public:
  plat::Object* ExitConfMsgBox = nullptr;
  SoundManagerScript* soundManagerScript = nullptr;

  void awake() override;
  void on_back() override { showExitConfirmation(); }
  void showExitConfirmation();
  void yes_btn_pressed();
  void no_btn_pressed();
};
