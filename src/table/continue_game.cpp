// The continue dialog and the exit confirmation.
#include "table/continue_game.h"

#include <algorithm>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "shell/scene_ids.h"
#include "shell/sound_manager.h"
#include "shell/store_notice.h"
#include "table/last_hand.h"

namespace {
constexpr double kDialogTween = 0.5;

// Shown, and not on its way to closing.
bool is_open(const plat::Object* panel) {
  if (!plat::Scene::shown(*panel)) return false;
  const plat::Vec3 s = panel->scene().tweens().resting(*panel, plat::TweenKind::scale);
  return s.x != 0 && s.y != 0;
}
}  // namespace

void ContinueGame::show_continue_game_dialog() {
  if (continueGameDialog) plat::open_panel(*continueGameDialog, {1, 1, 0}, kDialogTween);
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

void ExitConfirmation::on_back() {
  const std::vector<plat::Object*> stack = scene().ui_stack();
  const auto top = std::find_if(stack.rbegin(), stack.rend(), is_open);
  const plat::Object* front = top == stack.rend() ? nullptr : *top;
  if (!front) return showExitConfirmation();
  if (front == ExitConfMsgBox) return no_btn_pressed();
  for (const auto& [panel, close] : back_answers_)
    if (front == panel) return close();
  if (auto* viewer = scene().find<LastHand>(); viewer && front == viewer->lhObject) return viewer->close_last_hand();
  // No would drop the saved match: only a press answers it.
  if (auto* resume = scene().find<ContinueGame>(); resume && front == resume->continueGameDialog) return;
  showExitConfirmation();
}

void ExitConfirmation::answer_back_for(const plat::Object* panel, std::function<void()> close) {
  back_answers_.emplace_back(panel, std::move(close));
}

void ExitConfirmation::showExitConfirmation() {
  if (unsaved_note) unsaved_note->text = app().prefs().deals_unsaved() ? store_notice::kDealsNotSaved : "";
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
