#include "platform/sdl/x11_window.h"

#ifdef SPADE_X11

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plat::sdl {
namespace {

// Whether the running window manager says it makes windows fullscreen when asked.
bool manager_does_fullscreen(Display* display) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullscreen == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                                     &format, &count, &left, &data);
  bool found = false;
  if (got == Success && type == XA_ATOM && format == 32 && data) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
  }
  if (data) XFree(data);
  return found;
}

}  // namespace

bool place_unmanaged_window(SDL_Window* window, const SDL_Rect& place) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  if (manager_does_fullscreen(display)) return false;
  XWindowAttributes now{};
  Window child = 0;
  int x = 0, y = 0;
  if (XGetWindowAttributes(display, xwindow, &now) &&
      XTranslateCoordinates(display, xwindow, DefaultRootWindow(display), 0, 0, &x, &y, &child) && x == place.x &&
      y == place.y && now.width == place.w && now.height == place.h)
    return true;
  XMoveResizeWindow(display, xwindow, place.x, place.y, static_cast<unsigned>(place.w), static_cast<unsigned>(place.h));
  // The server's notice of the new size is in before SDL looks for events: the next frame is drawn for it.
  XSync(display, False);
  SDL_PumpEvents();
  return true;
}

}  // namespace plat::sdl

#else  // built without X11: what SDL asked of the window system is done by it

namespace plat::sdl {
bool place_unmanaged_window(SDL_Window*, const SDL_Rect&) { return false; }
}  // namespace plat::sdl

#endif
