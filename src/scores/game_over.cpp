// The game-over dialog: the outcome the match names, and the way back to the main menu.
#include "scores/game_over.h"

#include <string>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scores/populate_grid.h"
#include "table/continue_game.h"
#include "match/saved_match.h"
#include "match/utils.h"
#include "shell/scene_ids.h"

namespace {
void set_text(plat::Object* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->get<plat::Text>()) t->text = text;
}

void set_shown(plat::Object* obj, bool shown) {
  if (!obj) return;
  if (auto* p = obj->get<plat::Picture>()) p->visible = shown;
}
}  // namespace

void GameOver::awake() {
  utils = scene().find<Utils>();
  gameController = scene().find<GameControllerScript>();
  // The match is over: the back key leaves as OK does, not with "Leave the table?".
  if (auto* exit = scene().find<ExitConfirmation>()) exit->answer_back_for(gameOverDialog, [this] { ok_btn_press(); });
}

void GameOver::show_game_over(const std::string& detail_msg, const std::string& title_msg, int pic_mrk) {
  if (chart && gameController) scores::fill_totals_chart(*chart, gameController->state);
  if (gameOverDialog) plat::open_panel(*gameOverDialog, {1, 1, 0}, 1);
  set_text(msgBoxTitle, title_msg);
  set_text(msgBoxDetail, detail_msg);
  if (pic_mrk >= 1 && pic_mrk <= 3) {
    set_shown(cupPhoto, pic_mrk == 1);
    set_shown(otherPhoto, pic_mrk == 2);
    set_shown(lostPhoto, pic_mrk == 3);
  }
}

void GameOver::ok_btn_press() {
  if (gameOverDialog) scene().tweens().scale(*gameOverDialog, {0, 0, 0}, 1);
  // The finished match must not be offered for continuation.
  saved_match::forget(app().prefs());
  app().load(scenes::kMainMenu);
}
