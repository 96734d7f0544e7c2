// Scene data of the human seat: the card template, the call dialog, the message box and the
// card touches.
#include <functional>
#include <string>

#include "human/calling_tricks.h"
#include "human/hint.h"
#include "human/msg_box.h"
#include "human/user_input.h"
#include "platform/core/ui.h"
#include "scenes/game_parts.h"
#include "scenes/widgets.h"
#include "table/card_components.h"

namespace {

using namespace scenes::game_ui;

constexpr float kCardWidth = 1.0f, kCardHeight = 1.4f;
// The call dialog is shown at scale 160; its content undoes that, so it is laid out in world units.
constexpr float kCallDialogScale = 160.0f;
// Drawn over the call dialog, which may still be open when a message comes.
constexpr int kMsgBoxOrder = 10;
constexpr float kLabelSize = 0.35f;

}  // namespace

plat::Object& build_card_template(plat::Scene& s) {
  plat::Object& card = s.create_template("CardTemplate");
  auto& pic = card.add<plat::Picture>();
  pic.image = "back";
  pic.width = kCardWidth;
  pic.height = kCardHeight;
  auto& col = card.add<plat::Collider>();
  col.width = kCardWidth;
  col.height = kCardHeight;
  card.add<Selectable>();
  card.add<UpdateSprite>().card_back = "back";
  auto& flipper = card.add<Flipper>();
  // Edge-on at the half-way point, where the face changes.
  const Curve edge_on_midway({{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}});
  flipper.scaleCurve = edge_on_midway;
  flipper.scaleCurve_2 = edge_on_midway;
  flipper.card_back = "back";
  return card;
}

CallingTricks& build_call_dialog(plat::Scene& s) {
  plat::Object& dialog = s.create("CallDialog");
  dialog.ui = true;
  dialog.transform.scale = {0, 0, 0};
  auto& ct = dialog.add<CallingTricks>();

  plat::Object& content = panel(s, "content", &dialog, 7.0f, 4.5f, 0);
  content.transform.scale = {1 / kCallDialogScale, 1 / kCallDialogScale, 1};

  text(s, "CallTitle", content, {0, 1.75f, 0}, "Call your tricks", 0.45f, 1, true);
  const char* seats[] = {"You", "West", "North", "East"};
  plat::Object** counts[] = {&ct.YourTricksCntText, &ct.WestTricksCntText, &ct.NorthTricksCntText,
                             &ct.EastTricksCntText};
  const char* count_names[] = {"YourTricksCntText", "WestTricksCntText", "NorthTricksCntText", "EastTricksCntText"};
  for (int i = 0; i < 4; ++i) {
    const float y = 1.05f - 0.55f * static_cast<float>(i);
    plat::Object& label = text(s, std::string("Call") + seats[i] + "Label", content, {-2.6f, y, 0}, seats[i], 0.38f, 1);
    label.get<plat::Text>()->align = plat::Align::left;
    *counts[i] = &text(s, count_names[i], content, {1.0f, y, 0}, "", 0.38f, 1);
  }
  ct.CallSumText = &text(s, "CallSumText", content, {0, -1.12f, 0}, "", 0.28f, 1);
  CallingTricks* c = &ct;
  button(s, "CallLeftButton", content, {0.3f, 1.05f, 0}, 0.5f, 0.5f, "<", 1, [c] { c->left_btn_pressed(); }, kLabelSize);
  button(s, "CallRightButton", content, {1.7f, 1.05f, 0}, 0.5f, 0.5f, ">", 1, [c] { c->right_btn_pressed(); }, kLabelSize);
  button(s, "CallOkButton", content, {-1.3f, -1.72f, 0}, 1.8f, 0.6f, "OK", 1, [c] { c->ok_btn_pressed(); }, kLabelSize);
  ct.CallCloseButton =
      &button(s, "CallCloseButton", content, {1.3f, -1.72f, 0}, 1.8f, 0.6f, "Play", 1, [c] { c->close(); }, kLabelSize);
  return ct;
}

MsgBox& build_msg_box(plat::Scene& s) {
  // High over the trick, clear of the call dialog's rows and buttons (they stay in use while a
  // message is up) and of the human hand; it covers only the dialog's top edge and North's card tips.
  plat::Object& box = panel(s, "msgBox", nullptr, 6.0f, 2.0f, kMsgBoxOrder);
  box.transform.position = {0, 3.0f, 0};
  box.transform.scale = {0, 0, 0};
  auto& mb = box.add<MsgBox>();
  mb.msgBox = &box;
  mb.msgBoxTitle = &text(s, "msgBoxTitle", box, {0, 0.6f, 0}, "", 0.45f, kMsgBoxOrder + 1, true);
  mb.msgBoxDetail = &text(s, "msgBoxDetail", box, {0, 0.05f, 0}, "", 0.38f, kMsgBoxOrder + 1);
  mb.msgBoxReason = &text(s, "msgBoxReason", box, {0, -0.12f, 0}, "", 0.3f, kMsgBoxOrder + 1);
  MsgBox* m = &mb;
  make_default(button(s, "MsgBoxOkButton", box, {0, -0.55f, 0}, 1.6f, 0.55f, "OK", kMsgBoxOrder + 1, [m] { m->close_msg_box(); },
         kLabelSize));
  return mb;
}

void add_human_input(plat::Scene& s) {
  UserInput& input = s.create("UserInput").add<UserInput>();
  // A cool blue line round the card, unlike the hint's warm glow under one and the lift under the pointer.
  plat::Object& ring = s.create("FocusRing");
  ring.transform.scale = {0, 0, 0};
  for (const char* side : {"FocusRingTop", "FocusRingBottom", "FocusRingLeft", "FocusRingRight"}) {
    auto& line = s.create(side, &ring).add<plat::Image>();
    line.image = "line";  // a plain bar
    line.color = {90, 200, 255, 255};
  }
  input.focus_ring = &ring;
}

Hint& build_hint(plat::Scene& s) {
  plat::Object& root = s.create("Hint");
  Hint& hint = root.add<Hint>();
  hint.button = &scenes::game_ui::table_button(s, "HintButton", "Hint", 4.0f, 4.5f, 0.95f, 0.5f);
  // A warm glow of its own under the hinted card, unlike the lift under the pointer.
  plat::Object& glow = s.create("HintGlow");
  auto& pic = glow.add<plat::Picture>();
  pic.image = "panel";
  pic.tint = {255, 214, 64, 255};
  hint.glow = &glow;
  scenes::TextStyle words;
  words.size = 0.32f;
  words.color = scenes::palette::title;
  words.bold = true;
  words.order = kMsgBoxOrder - 1;  // over the call dialog, under a message
  // Placed where it fits as it shows (Hint::Room).
  hint.reason_text = &scenes::make_text(s, "HintText", "", 0, 3.1f, words);
  return hint;
}
