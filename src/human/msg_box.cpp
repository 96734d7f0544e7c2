#include "human/msg_box.h"

#include "match/game_controller.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "shell/sound_manager.h"

namespace {
void set_text(plat::Object* obj, std::string text) {
  if (!obj) return;
  if (auto* t = obj->get<plat::Text>()) t->text = std::move(text);
}
}  // namespace

void MsgBox::awake() {
  if (!msgBox) msgBox = &object();
  gameController = scene().find<GameControllerScript>();
  soundManagerScript = scene().find<SoundManagerScript>();
}

void MsgBox::show_msg_box(std::string msg_title, std::string msg_detail, int mrk) {
  if (msgBox) plat::open_panel(*msgBox, {1, 1, 0}, 0.5);
  set_text(msgBoxTitle, std::move(msg_title));
  set_text(msgBoxDetail, std::move(msg_detail));
  msg_mrk = mrk;
}

void MsgBox::close_msg_box() {
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (msgBox) scene().tweens().scale(*msgBox, {0, 0, 0}, 0.5);
}
