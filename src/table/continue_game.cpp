// The continue dialog and the exit confirmation.
#include "table/continue_game.h"

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "shell/scene_ids.h"
#include "shell/sound_manager.h"

namespace {
constexpr double kDialogTween = 0.5;
}

void ContinueGame::show_continue_game_dialog() {
  if (continueGameDialog) scene().tweens().scale(*continueGameDialog, {1, 1, 0}, kDialogTween);
}

void ContinueGame::yes_button_pressed() { answer(true); }

void ContinueGame::no_button_pressed() { answer(false); }

void ContinueGame::answer(bool continue_match) {
  // The buttons stay pressable while the dialog shrinks; the match is set up only once.
  if (answered || !on_answer) return;
  answered = true;
  if (continueGameDialog) scene().tweens().scale(*continueGameDialog, {0, 0, 0}, kDialogTween);
  on_answer(continue_match);
}

void ExitConfirmation::awake() {
  soundManagerScript = scene().find<SoundManagerScript>();
}

void ExitConfirmation::showExitConfirmation() {
  if (ExitConfMsgBox) scene().tweens().scale(*ExitConfMsgBox, {1, 1, 0}, kDialogTween);
}

void ExitConfirmation::yes_btn_pressed() {
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  // The match stays as it was saved after its last finished deal.
  app().load(scenes::kMainMenu);
}

void ExitConfirmation::no_btn_pressed() {
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (ExitConfMsgBox) scene().tweens().scale(*ExitConfMsgBox, {0, 0, 0}, kDialogTween);
}
