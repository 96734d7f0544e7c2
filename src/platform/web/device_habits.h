#pragma once
// A phone's habits in the page, over the scripts of this folder (back_button.js, wake_lock.js,
// full_screen.js, vibrator.js): full screen where the browser allows it, the screen kept on, a
// vibrator where the device has one, and whether it reports touch.
#include <functional>

#include "platform/core/services.h"

namespace plat::web {

void add_device_habits(Services& services);

// From now on the browser's back is the game's: `answer_back` answers it and says whether the game
// took it (false at the main menu, where the browser goes back past the page).
void take_back_button(std::function<bool()> answer_back);

}  // namespace plat::web
