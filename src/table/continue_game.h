#pragma once
// The continue dialog (resume the saved match or start afresh) and the exit confirmation.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ui.h"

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
  // Tells, while the box shows, that a deal's save has not reached the store.
  plat::Text* unsaved_note = nullptr;

  void awake() override;
  // The back key answers the top-most open dialog as its own way out does: this box's No, the
  // viewer's Back, and what the dialogs above the table name with answer_back_for (the message's
  // OK, the score card's Close, the game-over dialog's OK); the continue dialog must be answered.
  // Over the bare table and the call dialog it opens this box.
  void on_back() override;
  void showExitConfirmation();
  void yes_btn_pressed();
  void no_btn_pressed();
  // A dialog of a subsystem above the table, which the back key answers with `close`.
  void answer_back_for(const plat::Object* panel, std::function<void()> close);

 private:
  std::vector<std::pair<const plat::Object*, std::function<void()>>> back_answers_;
};
