// The continue dialog and the exit confirmation.
#include "table/continue_game.h"

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/scenes.h"
#include "shell/sound_manager.h"

namespace {
constexpr double kDialogTween = 0.5;
}

void ContinueGame::awake() { gameController = scene().find<GameControllerScript>(); }

void ContinueGame::show_continue_game_dialog() {
  if (continueGameDialog) plat::open_panel(*continueGameDialog, {1, 1, 0}, kDialogTween);
}

void ContinueGame::yes_button_pressed() {
  // The buttons stay pressable while the dialog shrinks; the match is set up only once.
  if (answered || !gameController) return;
  answered = true;
  gameController->continue_flag = true;
  if (continueGameDialog) scene().tweens().scale(*continueGameDialog, {0, 0, 0}, kDialogTween);
  gameController->after_continue_game_dialog();
}

void ContinueGame::no_button_pressed() {
  if (answered || !gameController) return;
  answered = true;
  gameController->continue_flag = false;
  if (continueGameDialog) scene().tweens().scale(*continueGameDialog, {0, 0, 0}, kDialogTween);
  gameController->after_continue_game_dialog();
}

void ExitConfirmation::awake() {
  soundManagerScript = scene().find<SoundManagerScript>();
  gameController = scene().find<GameControllerScript>();
}

void ExitConfirmation::showExitConfirmation() {
  if (ExitConfMsgBox) plat::open_panel(*ExitConfMsgBox, {1, 1, 0}, kDialogTween);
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
