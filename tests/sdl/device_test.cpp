// The software device's own ways of keeping pictures: whatever it keeps, a copy must land as the
// picture kept whole would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/device.h"
#include "platform/sdl/screen.h"

namespace {

constexpr int kW = 64, kH = 48;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the game opens its display for drawing in software: no input method, and the window's
    // pixels in memory rather than behind a GPU renderer.
    plat::sdl::skip_text_input_setup();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("device test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window_) << SDL_GetError();
    dev_ = plat::sdl::Device::software(window_);
  }
  void TearDown() override {
    dev_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<std::uint8_t> drawn(const plat::sdl::Tex& t, const SDL_FRect& dst, double degrees,
                                  plat::sdl::Paint paint, const SDL_Rect* clip) {
    dev_->draw_on(nullptr);
    dev_->clear({30, 60, 90, 255});
    dev_->set_clip(clip);
    dev_->copy(t, nullptr, dst, degrees, nullptr, SDL_FLIP_NONE, paint);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
    EXPECT_TRUE(dev_->read(rgba.data(), kW, kH));
    return rgba;
  }
  SDL_Window* window_ = nullptr;
  std::unique_ptr<plat::sdl::Device> dev_;
};

// A panel-like picture: its own left and right ends, and 36 alike columns between them whose
// colour and alpha (unless opaque) change from row to row.
SDL_Surface* panel_like(int w, int h, bool opaque = false) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const bool middle = x >= 7 && x < 43;
      const std::uint32_t a = opaque ? 255 : middle ? 120 + 12 * y : (37 * x + 11 * y) % 256;
      const std::uint32_t r = middle ? 200 - 9 * y : (53 * x) % 256, g = middle ? 40 + 5 * y : (29 * y) % 256;
      row[x] = a << 24 | r << 16 | g << 8 | (middle ? 90u : (17u * static_cast<std::uint32_t>(x + y)) % 256);
    }
  }
  return s;
}

TEST_F(DeviceTest, APictureKeptWithOneColumnOfItsMiddleIsCopiedAsTheWholeOne) {
  const int w = 50, h = 10;
  for (const bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque" : "see-through");
    SDL_Surface* picture = panel_like(w, h, opaque);
    plat::sdl::Tex whole = dev_->canvas(w, h);
    ASSERT_TRUE(whole.soft);
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(whole.soft->pixels) + y * whole.soft->pitch,
                  static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch, static_cast<std::size_t>(w) * 4);
    whole.opaque = opaque;
    plat::sdl::Tex kept = dev_->upload(picture);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.mid_n, 36) << "the alike middle is kept once";

    const SDL_Rect clip{10, 5, 30, 30};
    const struct {
      SDL_FRect dst;
      double degrees;
      plat::sdl::Paint paint;
      const SDL_Rect* clip;
      const char* what;
    } cases[] = {
        {{3, 4, w, h}, 0, {}, nullptr, "pixel for pixel"},
        {{3.4f, 4.6f, w, h}, 0, {}, nullptr, "off the pixel grid, rounded"},
        {{-20, 40, w, h}, 0, {}, nullptr, "partly off the window"},
        {{3, 4, w, h}, 0, {}, &clip, "within a clip"},
        {{3, 4, w, h}, 0, {200, 255, 120, 140, true}, nullptr, "tinted and faded"},
        {{3, 4, w, h}, 0, {255, 255, 255, 255, false}, nullptr, "written, not blended"},
        // As a dialog grows: sampled from the kept columns, the middle laid as its one colour.
        {{2, 3, 60, 14}, 0, {}, nullptr, "stretched"},
        {{5.3f, 6.1f, 31.4f, 7.2f}, 0, {}, nullptr, "shrunk"},
        {{-6.5f, 2.2f, 75.1f, 21.7f}, 0, {}, &clip, "stretched within a clip that starts in the middle"},
        {{2, 3, 60, 14}, 0, {200, 255, 120, 140, true}, nullptr, "stretched, tinted and faded"},
        {{2, 3, 60, 14}, 0, {230, 200, 255, 255, false}, nullptr, "stretched and written"},
        {{8, 10, w, h}, 30, {}, nullptr, "turned"},
    };
    for (const auto& c : cases)
      EXPECT_EQ(drawn(kept, c.dst, c.degrees, c.paint, c.clip), drawn(whole, c.dst, c.degrees, c.paint, c.clip))
          << c.what;
  }
}

TEST_F(DeviceTest, APictureWithoutALongAlikeMiddleIsKeptWhole) {
  SDL_Surface* picture = panel_like(50, 10);
  // A mark in the middle breaks the alike stretch into two short ones.
  static_cast<std::uint32_t*>(picture->pixels)[5 * picture->pitch / 4 + 25] = 0xFF000000u;
  plat::sdl::Tex kept = dev_->upload(picture);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.mid_n, 0);
  EXPECT_EQ(kept.soft->w, 50);
}

}  // namespace
