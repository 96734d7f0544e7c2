#pragma once
// The player's record, a screen of the main menu: the figures of the store's history, its charts,
// the three filters and the reset. The back key and Back return to the menu.
#include "platform/core/scene.h"

namespace scenes {

void build_statistics_screen(plat::Scene& s);

}  // namespace scenes
