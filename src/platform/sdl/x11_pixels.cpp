#include "platform/sdl/x11_pixels.h"

#ifdef SPADE_X11

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <vector>

namespace plat::sdl {

namespace {
// Xlib reports a refused attach through its error handler, on the round trip after it.
int attach_refused = 0;
int note_refusal(Display*, XErrorEvent*) {
  attach_refused = 1;
  return 0;
}

// SDL empties its queue when the filter changes: what was queued is put back.
void set_filter_keeping_queue(SDL_EventFilter filter, void* data) {
  std::vector<SDL_Event> queued;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) queued.push_back(e);
  SDL_SetEventFilter(filter, data);
  if (!queued.empty()) SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()), SDL_ADDEVENT, 0, 0);
}
}  // namespace

struct X11Pixels::Impl {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  int completion = 0;  // the event type the server sends when it has copied a frame
  XShmSegmentInfo shm{};
  XImage* image = nullptr;
  SDL_Surface* surface = nullptr;
  unsigned long last_put = 0;  // the request of the frame shown last, until it is told done; 0 after

  bool filtering = false;  // our filter is SDL's, in place of this earlier one
  SDL_EventFilter earlier_filter = nullptr;
  void* earlier_data = nullptr;

  ~Impl() {
    if (filtering) set_filter_keeping_queue(earlier_filter, earlier_data);
    drop();
    if (gc) XFreeGC(display, gc);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  }

  // Sees every event SDL takes in, the server's among them, as it takes them. The server's own go
  // no further: queued, each would wake the loop, and SDL answers an event queued while the loop
  // waits by sending itself a wake-up through the server, which comes back as the server's next
  // event. Whenever the server is slower to answer than the loop is to wait again (a busy
  // machine), the loop would keep waking itself, thousands of times a second.
  static int SDLCALL filter(void* self, SDL_Event* e) {
    auto* me = static_cast<Impl*>(self);
    if (e->type != SDL_SYSWMEVENT) return me->earlier_filter ? me->earlier_filter(me->earlier_data, e) : 1;
    if (!e->syswm.msg || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = e->syswm.msg->msg.x11.event;
    if (x.type == me->completion && me->last_put != 0 &&
        reinterpret_cast<const XShmCompletionEvent&>(x).serial >= me->last_put)
      me->last_put = 0;
    return 0;
  }

  // Returns once the server has copied the last frame out of the pixels: mostly it told so while
  // the game slept between frames; else a round trip makes sure.
  void wait_shown() {
    if (last_put == 0) return;
    SDL_PumpEvents();
    if (last_put == 0) return;
    XSync(display, False);
    last_put = 0;
  }

  bool make(int w, int h) {
    drop();
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &shm,
                            static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!image) return false;
    if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) return drop(), false;
    // Only this user may read the window's pixels.
    shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
    if (shm.shmid < 0) return drop(), false;
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    if (shm.shmaddr == reinterpret_cast<char*>(-1)) {
      shm.shmaddr = image->data = nullptr;
      shmctl(shm.shmid, IPC_RMID, nullptr);
      return drop(), false;
    }
    shm.readOnly = False;
    attach_refused = 0;
    XErrorHandler before = XSetErrorHandler(note_refusal);
    const bool attached = XShmAttach(display, &shm) && (XSync(display, False), !attach_refused);
    XSetErrorHandler(before);
    // Freed by the system once both sides let go of it.
    shmctl(shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
      shmdt(shm.shmaddr);
      shm.shmaddr = image->data = nullptr;
      return drop(), false;
    }
    surface = SDL_CreateRGBSurfaceWithFormatFrom(image->data, w, h, 32, image->bytes_per_line,
                                                 SDL_PIXELFORMAT_XRGB8888);
    if (!surface) return drop(), false;
    return true;
  }

  void drop() {
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    if (!image) return;
    if (shm.shmaddr) {
      wait_shown();
      XShmDetach(display, &shm);
      shmdt(shm.shmaddr);
    }
    image->data = nullptr;  // not Xlib's to free
    XDestroyImage(image);
    image = nullptr;
    shm = {};
  }
};

std::unique_ptr<X11Pixels> X11Pixels::open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->display = info.info.x11.display;
  impl->window = info.info.x11.window;
  int major = 0, minor = 0;
  Bool shared_pixmaps = False;
  if (!XShmQueryVersion(impl->display, &major, &minor, &shared_pixmaps)) return nullptr;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(impl->display, impl->window, &a) || !a.visual) return nullptr;
  const Visual& v = *a.visual;
  if (v.red_mask != 0xFF0000 || v.green_mask != 0xFF00 || v.blue_mask != 0xFF) return nullptr;
  impl->visual = a.visual;
  impl->depth = a.depth;
  impl->gc = XCreateGC(impl->display, impl->window, 0, nullptr);
  if (!impl->gc) return nullptr;
  impl->completion = XShmGetEventBase(impl->display) + ShmCompletion;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  // Made now, at the window's size, to find out whether the server takes it at all.
  if (w <= 0 || h <= 0 || !impl->make(w, h)) return nullptr;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_GetEventFilter(&impl->earlier_filter, &impl->earlier_data);
  set_filter_keeping_queue(&Impl::filter, impl.get());
  impl->filtering = true;
  return std::unique_ptr<X11Pixels>(new X11Pixels(std::move(impl)));
}

X11Pixels::X11Pixels(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Pixels::~X11Pixels() = default;

SDL_Surface* X11Pixels::pixels(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  if (!impl_->surface || impl_->surface->w != w || impl_->surface->h != h) {
    if (!impl_->make(w, h)) return nullptr;
  }
  impl_->wait_shown();
  return impl_->surface;
}

SDL_Surface* X11Pixels::current() const { return impl_->surface; }

void X11Pixels::show(const SDL_Rect* boxes, int count) {
  Impl& m = *impl_;
  if (!m.surface) return;
  const SDL_Rect whole{0, 0, m.surface->w, m.surface->h};
  std::vector<SDL_Rect> inside;
  for (int i = 0; i < count; ++i)
    if (SDL_Rect b; SDL_IntersectRect(&boxes[i], &whole, &b)) inside.push_back(b);
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const SDL_Rect& b = inside[i];
    // The last box alone asks to be told when it is done: the server takes them in order.
    const bool last = i + 1 == inside.size();
    if (last) m.last_put = NextRequest(m.display);
    XShmPutImage(m.display, m.window, m.gc, m.image, b.x, b.y, b.x, b.y, static_cast<unsigned>(b.w),
                 static_cast<unsigned>(b.h), last ? True : False);
  }
  if (!inside.empty()) XFlush(m.display);
}

}  // namespace plat::sdl

#else  // built without X11: SDL's own window pixels serve everywhere

namespace plat::sdl {
struct X11Pixels::Impl {};
std::unique_ptr<X11Pixels> X11Pixels::open(SDL_Window*) { return nullptr; }
X11Pixels::X11Pixels(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Pixels::~X11Pixels() = default;
SDL_Surface* X11Pixels::pixels(int, int) { return nullptr; }
SDL_Surface* X11Pixels::current() const { return nullptr; }
void X11Pixels::show(const SDL_Rect*, int) {}
}  // namespace plat::sdl

#endif
