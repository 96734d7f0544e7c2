#include "platform/sdl/screen.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/device.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/x11_window.h"
#include "platform/soft/art.h"
#include "platform/soft/painter.h"

namespace plat::sdl {

namespace {

constexpr plat::Color kBars{10, 11, 13, 255};

// Drivers that show nothing: GL there can only be a software rasteriser, which spreads every
// frame over all cores, while SDL's own software renderer draws on this thread alone.
bool unseen_driver() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && (SDL_strcmp(d, "offscreen") == 0 || SDL_strcmp(d, "dummy") == 0);
}

// Without a DRI device GL can only be a software rasteriser, and merely finding that out loads
// the whole GL stack (tens of megabytes, a thread per core) for good.
bool gpu_device_present() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// The name of the software rasteriser behind a GL renderer just made (its context is current),
// or empty for real hardware.
std::string gl_software_rasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* raw = get ? get(kGlRenderer) : nullptr;
  const std::string name = raw ? reinterpret_cast<const char*>(raw) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (name.find(soft) != std::string::npos) return name;
  return "";
}


}  // namespace

struct Screen::Impl {
  SDL_Window* window = nullptr;
  bool vsync = false;
  bool gl_software = false;  // the GL renderer tried ran on a software rasteriser
  WindowPlace windowed;  // the window's place before it went fullscreen
  std::int64_t presented = 0;
  Fonts fonts;
  std::unique_ptr<soft::Painter> painter;  // before the window goes, and after the fonts come

  ~Impl() {
    painter.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

void skip_text_input_setup() {
#ifdef __linux__
  // The game reads keys, never typed text; else X's input method reads and parses the locale's
  // whole compose table, half a megabyte, before the first frame. A table the player named stays.
  SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
  // Nor does it talk to an input method over the session bus. Where no session bus runs, asking
  // for one forks a helper to start one just for us, before the first frame.
  const char* bus = SDL_getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  std::error_code none;
  if ((!bus || !*bus) && !(runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", none)))
    SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
}

bool fits_on(const WindowPlace& window, const std::vector<WindowPlace>& areas) {
  return std::any_of(areas.begin(), areas.end(), [&](const WindowPlace& a) {
    return window.x >= a.x && window.y >= a.y && window.x + window.width <= a.x + a.width &&
           window.y + window.height <= a.y + a.height;
  });
}

namespace {

// The bounds of the display the window is on.
SDL_Rect display_of(SDL_Window* window) {
  SDL_Rect r{0, 0, 0, 0};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &r);
  return r;
}

// Where no window manager carries out a fullscreen change, the window is given the place SDL
// takes it for, so that what is drawn for SDL's size fills the window: the display, or the
// place it had before.
void take_fullscreen_place(SDL_Window* window, bool fullscreen, const WindowPlace& windowed) {
  const SDL_Rect display = display_of(window);
  if (fullscreen) {
    place_unmanaged_window(window, display);
    return;
  }
  SDL_Rect place{windowed.x, windowed.y, windowed.width, windowed.height};
  if (SDL_WINDOWPOS_ISCENTERED(place.x) || SDL_WINDOWPOS_ISUNDEFINED(place.x)) place.x = display.x + (display.w - place.w) / 2;
  if (SDL_WINDOWPOS_ISCENTERED(place.y) || SDL_WINDOWPOS_ISUNDEFINED(place.y)) place.y = display.y + (display.h - place.h) / 2;
  place_unmanaged_window(window, place);
}

WindowPlace first_place(const ScreenOptions& options) {
  WindowPlace p{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
  if (!options.placed) return p;
  std::vector<WindowPlace> usable;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) usable.push_back({r.x, r.y, r.w, r.h});
  }
  if (fits_on({options.x, options.y, options.width, options.height}, usable)) {
    p.x = options.x;
    p.y = options.y;
  }
  return p;
}

}  // namespace

std::unique_ptr<Screen> Screen::open(const ScreenOptions& options, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  skip_text_input_setup();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open a display: ") + SDL_GetError());
  auto impl = std::make_unique<Impl>();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const WindowPlace at = first_place(options);
  impl->window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.width, at.height, flags);
  if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  impl->windowed = at;
  if (!options.fullscreen) SDL_GetWindowPosition(impl->window, &impl->windowed.x, &impl->windowed.y);
  else take_fullscreen_place(impl->window, true, impl->windowed);
  SDL_SetWindowMinimumSize(impl->window, 320, 180);
  impl->fonts.load(options.log);
  SDL_Renderer* renderer = nullptr;
  if (!options.software && !unseen_driver() && gpu_device_present()) {
    renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer && options.log)
      options.log->write(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    const std::string rasteriser = renderer ? gl_software_rasteriser(renderer) : "";
    if (!rasteriser.empty()) {
      if (options.log) options.log->write("the accelerated renderer runs on " + rasteriser + "; drawing in software");
      impl->gl_software = true;
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  std::unique_ptr<soft::Device> device;
  if (renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    device = gpu_device(impl->window, renderer);
    impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  } else {
    // Else SDL would show the window's pixels through a GL texture, which on a software
    // rasteriser costs a thread per core at every present.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    device = software_device(impl->window);
    if (!device) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  if (options.log) options.log->write(std::string("renderer: ") + device->name());
  impl->painter = std::make_unique<soft::Painter>(std::move(device), impl->fonts);
  return std::unique_ptr<Screen>(new Screen(std::move(impl)));
}

Screen::Screen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Screen::~Screen() = default;

void Screen::draw(plat::Scene& scene) { impl_->painter->draw(scene); }

Pixels Screen::draw_whole(plat::Scene& scene) { return impl_->painter->draw_whole(scene); }

void Screen::clear() { impl_->painter->clear(); }

void Screen::present() {
  impl_->painter->present();
  // The icon waits for the first frame to show: it is no reason to show that frame later.
  if (impl_->presented++ == 0) {
    soft::Surface icon = soft::paint_icon(64, impl_->fonts);
    SDL_Surface* view = icon ? SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels(), icon.width(), icon.height(), 32,
                                                                  icon.pitch() * 4, SDL_PIXELFORMAT_ARGB8888)
                             : nullptr;
    if (view) {
      SDL_SetWindowIcon(impl_->window, view);
      SDL_FreeSurface(view);
    }
  }
}

std::int64_t Screen::presented() const { return impl_->presented; }
std::int64_t Screen::paints() const { return impl_->painter->paints(); }
std::int64_t Screen::redrawn() const { return impl_->painter->redrawn(); }
bool Screen::settling() const { return impl_->painter->settling(); }

int Screen::output_width() const {
  int w = 0, h = 0;
  impl_->painter->output_size(w, h);
  return w;
}

int Screen::output_height() const {
  int w = 0, h = 0;
  impl_->painter->output_size(w, h);
  return h;
}

void Screen::sync(plat::Camera& camera) const { impl_->painter->sync(camera); }
void Screen::window_to_output(float wx, float wy, float& px, float& py) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  px = ww > 0 ? wx * output_width() / ww : wx;
  py = wh > 0 ? wy * output_height() / wh : wy;
}

void Screen::toggle_fullscreen() {
  const bool full = fullscreen();
  if (!full) impl_->windowed = windowed_place();
  SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  take_fullscreen_place(impl_->window, !full, impl_->windowed);
}

bool Screen::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

WindowPlace Screen::windowed_place() const {
  if (fullscreen()) return impl_->windowed;
  WindowPlace p;
  SDL_GetWindowPosition(impl_->window, &p.x, &p.y);
  SDL_GetWindowSize(impl_->window, &p.width, &p.height);
  return p;
}

void Screen::forget_textures() { impl_->painter->forget_textures(); }
void Screen::exposed() { impl_->painter->exposed(); }

void Screen::set_size(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
  // The window's pixels follow the new size once SDL has seen the window event.
  SDL_PumpEvents();
}

Pixels Screen::read_pixels() const { return impl_->painter->read_pixels(); }

namespace {

// SDL2_image brings some sixty libraries (every image codec); only screenshots need it, so it is
// loaded the first time one is taken or read, and stays.
struct ImageLibrary {
  SDL_Surface* (*load)(const char*) = nullptr;
  int (*save_png)(SDL_Surface*, const char*) = nullptr;
  std::string error;

  static const ImageLibrary& get() {
    static const ImageLibrary lib = open();
    return lib;
  }

 private:
  static ImageLibrary open() {
    ImageLibrary lib;
#if defined(_WIN32)
    const char* name = "SDL2_image.dll";
#elif defined(__APPLE__)
    const char* name = "libSDL2_image-2.0.0.dylib";
#else
    const char* name = "libSDL2_image-2.0.so.0";
#endif
    void* so = SDL_LoadObject(name);
    if (so) {
      lib.load = reinterpret_cast<SDL_Surface* (*)(const char*)>(SDL_LoadFunction(so, "IMG_Load"));
      lib.save_png = reinterpret_cast<int (*)(SDL_Surface*, const char*)>(SDL_LoadFunction(so, "IMG_SavePNG"));
    }
    if (!lib.load || !lib.save_png) {
      lib.error = std::string("no PNG support (") + name + "): " + SDL_GetError();
      lib.load = nullptr;
      lib.save_png = nullptr;
    }
    return lib;
  }
};

}  // namespace

Pixels read_png(const std::string& path) {
  Pixels p;
  const ImageLibrary& img = ImageLibrary::get();
  SDL_Surface* file = img.load ? img.load(path.c_str()) : nullptr;
  SDL_Surface* rgba = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (rgba) {
    p.width = rgba->w;
    p.height = rgba->h;
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y)
      std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, p.width * 4,
                  &p.rgba[static_cast<std::size_t>(y) * p.width * 4]);
  }
  if (rgba) SDL_FreeSurface(rgba);
  if (file) SDL_FreeSurface(file);
  return p;
}

bool Screen::save_png(const std::string& path, std::string* error) const { return plat::sdl::save_png(read_pixels(), path, error); }

bool save_png(const Pixels& p, const std::string& path, std::string* error) {
  const ImageLibrary& img = ImageLibrary::get();
  if (!img.save_png) {
    if (error) *error = img.error;
    return false;
  }
  SDL_Surface* s = p.width > 0 ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.width, p.height, 32, p.width * 4,
                                                                    SDL_PIXELFORMAT_RGBA32)
                               : nullptr;
  // Without the alpha channel, which is opaque throughout: a smaller file, sooner written.
  SDL_Surface* rgb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  const bool ok = rgb && img.save_png(rgb, path.c_str()) == 0;
  if (!ok && error) *error = SDL_GetError();
  if (rgb) SDL_FreeSurface(rgb);
  if (s) SDL_FreeSurface(s);
  return ok;
}

bool Screen::accelerated() const { return impl_->painter->accelerated(); }
bool Screen::vsync() const { return impl_->vsync; }
bool Screen::gl_software() const { return impl_->gl_software; }

}  // namespace plat::sdl
