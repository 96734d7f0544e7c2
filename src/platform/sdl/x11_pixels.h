// The window's pixels on an X display, shared with the server: a frame is shown by asking the
// server to copy the boxes it changed, and told done by the server's event, where SDL's own
// window surface waits for a round trip to the server after every frame.
#pragma once

#include <SDL.h>

#include <memory>

namespace plat::sdl {

class X11Pixels {
 public:
  // Null where the window is not on an X display (or the game was built without X11), or the display cannot share memory with us
  // (a remote one) or takes pixels in another layout than four bytes of red, green and blue.
  static std::unique_ptr<X11Pixels> open(SDL_Window* window);
  ~X11Pixels();
  X11Pixels(const X11Pixels&) = delete;
  X11Pixels& operator=(const X11Pixels&) = delete;

  // The pixels to draw in, w by h, once the server has taken the last frame shown from them;
  // made afresh when the size changes. Null when they cannot be made.
  SDL_Surface* pixels(int w, int h);
  SDL_Surface* current() const;  // the pixels as they are, without waiting
  // Asks the server to show these boxes of the pixels in the window.
  void show(const SDL_Rect* boxes, int count);

  struct Impl;

 private:
  explicit X11Pixels(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::sdl
