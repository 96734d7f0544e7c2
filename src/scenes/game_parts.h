#pragma once
// Pieces of the game scene that the scene builder puts together.
#include "platform/core/object.h"
#include "platform/core/scene.h"

class CallingTricks;
class MsgBox;

// The template the 52 card objects are cloned from.
plat::Object& build_card_template(plat::Scene& s);
// The call dialog, closed (scale 0) in the middle of the view.
CallingTricks& build_call_dialog(plat::Scene& s);
// The message box, hidden (scale 0).
MsgBox& build_msg_box(plat::Scene& s);
// The human seat's card touches.
void add_human_input(plat::Scene& s);
