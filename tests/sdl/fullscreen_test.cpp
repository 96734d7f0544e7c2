// Fullscreen on and off, at the start and by toggling, on an X display that no window manager
// runs: the window the server holds has the size the frame is drawn for, and shows all of that
// frame. Runs on an X display of its own (the x11_fullscreen test, through scripts/on-xvfb);
// elsewhere it is skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "platform/sdl/paths.h"
#include "platform/sdl/screen.h"

#ifdef SPADE_X11
// After the game's headers: Xlib's macros would rename their words.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

#ifdef SPADE_X11

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.w << "x" << s.h; }

// The screen's window: the one this process has open.
SDL_Window* only_window() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

class FullscreenTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11" || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no X display to show on";
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    display_size_ = {display.w, display.h};
    // The table's cloth over the whole view: a window of the view's shape shows it to every edge.
    app_.register_scene(0, "felt", [](plat::Scene& s) {
      auto& pic = s.create("Felt").add<plat::Picture>();
      pic.image = "felt";
      pic.width = plat::Camera::view_width;
      pic.height = plat::Camera::view_height;
    });
  }
  void TearDown() override {
    app_.set_renderer(nullptr);
    screen_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void open(bool fullscreen) {
    plat::sdl::ScreenOptions o;
    o.width = kWindowed.w;
    o.height = kWindowed.h;
    o.fullscreen = fullscreen;
    o.software = true;
    o.assets = plat::sdl::find_assets();
    std::string error;
    screen_ = plat::sdl::Screen::open(o, &error);
    ASSERT_TRUE(screen_) << error;
    SDL_Window* window = only_window();
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    app_.set_renderer([this](plat::Scene& s) { screen_->draw(s); });
    app_.load(0);
  }

  // Takes in what the window system has sent, as the desktop loop would, then draws and shows a frame.
  void settle_and_draw() {
    for (int i = 0; i < 30; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) screen_->exposed();
      SDL_Delay(10);
    }
    app_.frame(1.0 / 60);
    drawn_ = screen_->read_pixels();
    screen_->present();
    XSync(display_, False);
  }

  Size on_server() const {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, xwindow_, &a);
    return {a.width, a.height};
  }

  // The server's pixel at (x, y) of the window, as 0xRRGGBB.
  std::uint32_t server_pixel(int x, int y) const {
    XImage* image = XGetImage(display_, xwindow_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const std::uint32_t v = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return v;
  }
  std::uint32_t drawn_pixel(int x, int y) const {
    const plat::Color c = drawn_.at(x, y);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
  }

  // The window the server holds is the one drawn for, and shows the frame to its corners: cloth,
  // not the letterbox nor an edge cut off.
  void expect_drawn_for(Size size, const std::string& step) {
    EXPECT_EQ(on_server(), size) << step;
    EXPECT_EQ((Size{screen_->output_width(), screen_->output_height()}), size) << step;
    EXPECT_EQ((Size{app_.input().camera.screen_width, app_.input().camera.screen_height}), size) << step;
    ASSERT_EQ((Size{drawn_.width, drawn_.height}), size) << step;
    const int right = size.w - 2, bottom = size.h - 2;
    for (const auto& [x, y] : {std::pair{1, 1}, {right, 1}, {1, bottom}, {right, bottom}, {size.w / 2, bottom}}) {
      const plat::Color c = drawn_.at(x, y);
      EXPECT_GT(c.g, c.r + 20) << step << ": cloth at " << x << "," << y;
      EXPECT_EQ(server_pixel(x, y), drawn_pixel(x, y)) << step << ": shown at " << x << "," << y;
    }
  }

  static constexpr Size kWindowed{640, 360};
  plat::App app_;
  std::unique_ptr<plat::sdl::Screen> screen_;
  Display* display_ = nullptr;
  Window xwindow_ = 0;
  Size display_size_;
  plat::sdl::Pixels drawn_;
};

TEST_F(FullscreenTest, TheFrameIsDrawnForTheWindowTheServerHoldsAfterEveryChange) {
  const struct {
    bool start_fullscreen;
    const char* name;
  } cases[] = {{false, "started in a window"}, {true, "started fullscreen"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.start_fullscreen);
    if (HasFatalFailure()) return;
    bool full = c.start_fullscreen;
    for (int step = 0; step < 3; ++step) {
      if (step > 0) {
        screen_->toggle_fullscreen();
        full = !full;
      }
      settle_and_draw();
      EXPECT_EQ(screen_->fullscreen(), full);
      expect_drawn_for(full ? display_size_ : kWindowed, "step " + std::to_string(step));
      if (HasFatalFailure()) return;
    }
    app_.set_renderer(nullptr);
    screen_.reset();
  }
}

#endif

}  // namespace
