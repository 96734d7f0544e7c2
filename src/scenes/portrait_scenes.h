#pragma once
// The portrait arrangement of each scene: the places and sizes its objects take while the view is
// taller than wide (shell/arrangement.h). Sizes are for a finger and an eye on a phone held
// upright: at the narrowest phone (the 9-unit view 360 pixels wide, 40 to the unit) every control
// is at least 1.1 units (44 pixels) in its smaller side and every text at least 0.3 units high.
#include <string>

#include "platform/core/scene.h"

namespace scenes {


// The game scene, its table and every dialog of a match; `felt` is its first object.
void arrange_game_scene(plat::Scene& s, plat::Object& felt);
// The help screen.
void arrange_help_scene(plat::Scene& s, plat::Object& felt);
// The settings screen.
void arrange_settings_scene(plat::Scene& s, plat::Object& felt);
// The main menu.
void arrange_main_menu(plat::Scene& s, plat::Object& felt);
// The statistics screen.
void arrange_statistics_scene(plat::Scene& s, plat::Object& felt);
// A screen whose content fits either view (the loading screen): only its cloth follows.
void arrange_cloth(plat::Scene& s, plat::Object& felt);
// Words laid into lines of at most `width` characters, for a text the game writes as it goes.
std::string in_lines(const std::string& words, std::size_t width);

}  // namespace scenes
