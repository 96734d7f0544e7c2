/*
 * Fills and opens the message panel, and shrinks it away again on close. show_msg_box passes the
 * message through wait_for_table when that is set, and show_now then does the work. The usual
 * heights of the title and detail lines are kept in title_y_ and detail_y_, apart from the lift
 * that a reason line adds, so repeated messages do not push the lines higher and higher.
 */
#include "human/msg_box.h"

#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "shell/arrangement.h"
#include "shell/sound_manager.h"
#include "table/continue_game.h"

namespace {
void set_text(plat::Object* obj, std::string text) {
  if (!obj) return;
  if (auto* t = obj->get<plat::Text>()) t->text = std::move(text);
}
}  // namespace

void MsgBox::awake() {
  if (!msgBox) msgBox = &object();
  soundManagerScript = scene().find<SoundManagerScript>();
  read_places();
  if (auto* a = arrangement::of(scene())) a->follow([this] { read_places(); });
  // The back key closes the message as its OK does.
  if (auto* exit = scene().find<ExitConfirmation>()) exit->answer_back_for(msgBox, [this] { close_msg_box(); });
}

namespace {
constexpr float kTitleLift = 0.08f, kDetailLift = 0.2f;
}  // namespace

void MsgBox::read_places() {
  // The line may be standing lifted when the arrangement changes, so the lift is taken off first:
  // a title at 1.08 with lifted_ set gives a usual height of 1.00.
  if (msgBoxTitle) title_y_ = msgBoxTitle->transform.position.y - (lifted_ ? kTitleLift : 0.0f);
  if (msgBoxDetail) detail_y_ = msgBoxDetail->transform.position.y - (lifted_ ? kDetailLift : 0.0f);
}

void MsgBox::show_msg_box(std::string msg_title, std::string msg_detail, int mrk, std::string reason) {
  if (!wait_for_table) {
    show_now(std::move(msg_title), std::move(msg_detail), mrk, std::move(reason));
    return;
  }
  // The strings are moved into the callback because it may run after this call has returned;
  // mutable lets it move them on into show_now.
  wait_for_table([this, msg_title = std::move(msg_title), msg_detail = std::move(msg_detail), mrk,
                  reason = std::move(reason)]() mutable {
    show_now(std::move(msg_title), std::move(msg_detail), mrk, std::move(reason));
  });
}

void MsgBox::show_now(std::string msg_title, std::string msg_detail, int mrk, std::string reason) {
  if (msgBox) plat::open_panel(*msgBox, {1, 1, 0}, 0.5);
  set_text(msgBoxTitle, std::move(msg_title));
  set_text(msgBoxDetail, std::move(msg_detail));
  // A reason line lifts the two lines above it; a message without one keeps its usual place.
  const bool two_lines = !reason.empty();
  if (msgBoxTitle) msgBoxTitle->transform.position.y = title_y_ + (two_lines ? kTitleLift : 0.0f);
  if (msgBoxDetail) msgBoxDetail->transform.position.y = detail_y_ + (two_lines ? kDetailLift : 0.0f);
  // Has to agree with the positions just set, since read_places uses it to work out the usual
  // heights.
  lifted_ = two_lines;
  set_text(msgBoxReason, std::move(reason));
  msg_mrk = mrk;
}

void MsgBox::close_msg_box() {
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (msgBox) scene().tweens().scale(*msgBox, {0, 0, 0}, 0.5);
}
