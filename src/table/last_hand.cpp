// The last-trick viewer.
#include "table/last_hand.h"

#include <string>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "shell/sound_manager.h"

namespace {
constexpr plat::Vec3 kShownScale{160, 160, 1};

int suit_offset(char suit) {
  switch (suit) {
    case 'S': return 39;
    case 'H': return 26;
    case 'D': return 13;
    default: return 0;
  }
}

int value_index(std::string_view value) {
  int index = 0;
  for (std::size_t i = 0; i < LastHand::values.size(); ++i)
    if (LastHand::values[i] == value) index = static_cast<int>(i);
  return index;
}

plat::Picture* picture_of(plat::Object* obj) { return obj ? obj->get<plat::Picture>() : nullptr; }
}  // namespace

int last_hand_face_index(std::string_view entry, int* seat) {
  if (entry.empty() || entry[0] < '1' || entry[0] > '4') return -1;
  *seat = entry[0] - '0';
  return suit_offset(entry.size() > 1 ? entry[1] : ' ') + value_index(entry.size() > 2 ? entry.substr(2) : "");
}

void LastHand::awake() {
  gameController = scene().find<GameControllerScript>();
  soundManagerScript = scene().find<SoundManagerScript>();
}

void LastHand::show_last_hand() {
  if (!gameController) return;
  GameControllerScript& gc = *gameController;
  gc.wait_flag = true;
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (lhObject) plat::open_panel(*lhObject, kShownScale, 1);
  // Sticky: opened again before the input came back, the panel still owes it to the human seat.
  took_input = took_input || gc.input_enabled;
  ++opened;
  gc.input_enabled = false;
  for (plat::Object* card : {lcardNorth, lcardEast, lcardSelf, lcardWest})
    if (plat::Picture* p = picture_of(card)) p->visible = true;

  plat::Object* const by_seat[] = {lcardSelf, lcardWest, lcardNorth, lcardEast};
  for (const std::string& e : gc.last_hand_cards) {
    int seat = 0;
    const int face = last_hand_face_index(e, &seat);
    if (face < 0) continue;
    if (plat::Picture* p = picture_of(by_seat[seat - 1]); p && face < static_cast<int>(gc.cardfaces.size()))
      p->image = gc.cardfaces[static_cast<std::size_t>(face)];
    if (seat == 1) app().log().write("cd no1=" + std::to_string(face));
  }
}

void LastHand::close_last_hand() {
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (lhObject) scene().tweens().scale(*lhObject, {0, 0, 0}, 1);
  start_sequence(enable_input());
  if (gameController) gameController->wait_flag = false;
}

plat::Sequence LastHand::enable_input() {
  const int opening = opened;
  co_await plat::seconds(1);
  // Opened again meanwhile: that opening keeps the input until its own closing gives it back.
  if (opened != opening || !took_input || !gameController) co_return;
  took_input = false;
  gameController->input_enabled = true;
}
