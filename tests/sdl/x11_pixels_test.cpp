// The window's pixels shared with an X server: what is drawn in them and shown is what the
// server's window holds, box by box, and after the window changes size. Runs on an X display of
// its own (the x11_window_pixels test, through scripts/on-xvfb); elsewhere it is skipped.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdl/x11_pixels.h"

#ifdef SPADE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

#ifdef SPADE_X11

class X11PixelsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "x11" || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no X display to show on";
    window_ = SDL_CreateWindow("pixels", 40, 40, 64, 48, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    // Shown once the server has mapped it: what is put before then is not kept.
    for (int i = 0; i < 200 && !exposed_; ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      SDL_Delay(5);
    }
  }
  void TearDown() override {
    pixels_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The server's pixel at (x, y) of the window, as 0xRRGGBB.
  std::uint32_t on_server(int x, int y) {
    XImage* image = XGetImage(display_, xwindow_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const std::uint32_t v = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return v;
  }
  static void fill(SDL_Surface* s, const SDL_Rect& box, std::uint32_t rgb) {
    SDL_FillRect(s, &box, SDL_MapRGB(s->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
  }

  SDL_Window* window_ = nullptr;
  Display* display_ = nullptr;
  Window xwindow_ = 0;
  bool exposed_ = false;
  std::unique_ptr<plat::sdl::X11Pixels> pixels_;
};

TEST_F(X11PixelsTest, WhatIsShownIsWhatTheServerHolds) {
  ASSERT_TRUE(exposed_);
  pixels_ = plat::sdl::X11Pixels::open(window_);
  ASSERT_NE(pixels_, nullptr) << "a local X server shares memory";
  SDL_Surface* s = pixels_->pixels(64, 48);
  ASSERT_NE(s, nullptr);
  fill(s, {0, 0, 64, 48}, 0x204060);
  const SDL_Rect all{0, 0, 64, 48};
  pixels_->show(&all, 1);
  // Drawn again once the server has taken the frame; only the box shown changes there.
  s = pixels_->pixels(64, 48);
  ASSERT_NE(s, nullptr);
  fill(s, {10, 8, 20, 12}, 0xC08020);
  fill(s, {40, 30, 10, 10}, 0x10A010);
  const SDL_Rect boxes[] = {{10, 8, 20, 12}, {-5, -5, 2, 2}};  // one of them off the window
  pixels_->show(boxes, 2);
  ASSERT_NE(pixels_->pixels(64, 48), nullptr);
  XSync(display_, False);
  EXPECT_EQ(on_server(0, 0), 0x204060u);
  EXPECT_EQ(on_server(10, 8), 0xC08020u);
  EXPECT_EQ(on_server(29, 19), 0xC08020u);
  EXPECT_EQ(on_server(30, 19), 0x204060u);
  EXPECT_EQ(on_server(45, 35), 0x204060u) << "drawn but not shown";
  EXPECT_EQ(on_server(63, 47), 0x204060u);
}

TEST_F(X11PixelsTest, ANewSizeGetsPixelsOfItsOwn) {
  ASSERT_TRUE(exposed_);
  pixels_ = plat::sdl::X11Pixels::open(window_);
  ASSERT_NE(pixels_, nullptr);
  SDL_SetWindowSize(window_, 80, 60);
  SDL_Surface* s = pixels_->pixels(80, 60);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 80);
  EXPECT_EQ(s->h, 60);
  EXPECT_EQ(pixels_->current(), s);
  fill(s, {0, 0, 80, 60}, 0x8040C0);
  const SDL_Rect all{0, 0, 80, 60};
  pixels_->show(&all, 1);
  ASSERT_NE(pixels_->pixels(80, 60), nullptr);
  XSync(display_, False);
  EXPECT_EQ(on_server(79, 59), 0x8040C0u);
  EXPECT_EQ(pixels_->pixels(0, 0), nullptr) << "no pixels for an empty window";
}

// The server's events (here the one telling a frame copied) are seen and go no further: a loop
// waiting for events sleeps through them, what was queued before the pixels were made stays, and
// an event another thread sends still wakes the wait, once.
TEST_F(X11PixelsTest, TheServersEventsWakeNoWaitAndOthersStillDo) {
  ASSERT_TRUE(exposed_);
  SDL_Event queued{};
  queued.type = SDL_USEREVENT;
  queued.user.code = 7;
  SDL_PushEvent(&queued);
  pixels_ = plat::sdl::X11Pixels::open(window_);
  ASSERT_NE(pixels_, nullptr);
  SDL_Event e;
  ASSERT_EQ(SDL_PollEvent(&e), 1) << "the event queued before was dropped";
  EXPECT_EQ(e.type, SDL_USEREVENT);
  EXPECT_EQ(e.user.code, 7);

  // The window's own events (its focus) come first.
  for (int i = 0; i < 50 && SDL_WaitEventTimeout(&e, 200) == 1; ++i) {
  }

  SDL_Surface* s = pixels_->pixels(64, 48);
  ASSERT_NE(s, nullptr);
  const SDL_Rect all{0, 0, 64, 48};
  pixels_->show(&all, 1);
  XSync(display_, False);  // the server's word that it copied the frame has come
  EXPECT_EQ(SDL_WaitEventTimeout(&e, 300), 0) << "woken by event " << e.type;

  SDL_TimerID timer = SDL_AddTimer(
      50,
      [](Uint32, void*) -> Uint32 {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        wake.user.code = 8;
        SDL_PushEvent(&wake);
        return 0;
      },
      nullptr);
  ASSERT_NE(timer, 0) << SDL_GetError();
  ASSERT_EQ(SDL_WaitEventTimeout(&e, 5000), 1);
  EXPECT_EQ(e.type, SDL_USEREVENT);
  EXPECT_EQ(e.user.code, 8);
  EXPECT_EQ(SDL_WaitEventTimeout(&e, 300), 0) << "woken again by event " << e.type;
}

#else

TEST(X11PixelsTest, BuiltWithoutX11ThereAreNone) { EXPECT_EQ(plat::sdl::X11Pixels::open(nullptr), nullptr); }

#endif

}  // namespace
