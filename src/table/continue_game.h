#pragma once
// The continue dialog (resume the saved match or start afresh) and the exit confirmation.
#include "platform/core/object.h"

class CallingTricks;
class GameControllerScript;
class GameOver;
class LastHand;
class MsgBox;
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
  // The back key answers the top-most open dialog as its own way out does: this box's No, the
  // message's OK, the last-trick viewer's Back; the continue dialog must be answered. Over the
  // bare table, the score card, the call dialog and the game-over dialog it opens this box.
  void on_back() override;
  void showExitConfirmation();
  void yes_btn_pressed();
  void no_btn_pressed();
};
