#pragma once
// The player's record from the main menu: a full-screen panel over the menu with the figures of
// the store's history, its charts, the three filters and the reset.
#include "platform/core/scene.h"

namespace scenes {

// Makes the panel, hidden; open_statistics_screen shows it. The back key closes it.
void build_statistics_screen(plat::Scene& s);
void open_statistics_screen(plat::Scene& s);

}  // namespace scenes
