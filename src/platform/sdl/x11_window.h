// The window's place as the X server holds it. On a display without a window manager nothing
// carries out SDL's fullscreen change, while SDL takes the window for the new size and draws for
// it: there the game moves and sizes the window itself.
#pragma once

#include <SDL.h>

namespace plat::sdl {

// Where no window manager carries out fullscreen requests, moves and sizes the window on the X
// server to `place` (root coordinates), and lets SDL see the change. False where it was left to
// the window manager, or the window is not on an X display.
bool place_unmanaged_window(SDL_Window* window, const SDL_Rect& place);

}  // namespace plat::sdl
