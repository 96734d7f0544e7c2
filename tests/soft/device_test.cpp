// The software device's own ways of keeping pictures: whatever it keeps, a copy must land as the
// picture kept whole would.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/soft/device.h"

namespace {

constexpr int kW = 64, kH = 48;

// A window that is pixels in memory alone.
class MemoryWindow final : public plat::soft::PixelWindow {
 public:
  void output_size(int& w, int& h) const override {
    w = kW;
    h = kH;
  }
  plat::soft::Raster frame(bool& /*lost*/) override { return {pixels_.data(), kW, kW, kH, {}}; }
  void show(const std::vector<plat::soft::Rect>&, bool) override {}

 private:
  std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(kW * kH);
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { dev_ = plat::soft::software_device(std::make_unique<MemoryWindow>()); }
  std::vector<std::uint8_t> drawn(const plat::soft::Tex& t, const plat::soft::FRect& dst, double degrees,
                                  plat::soft::Paint paint, const plat::soft::Rect* clip) {
    dev_->draw_on(nullptr);
    dev_->clear({30, 60, 90, 255});
    dev_->set_clip(clip);
    dev_->copy(t, nullptr, dst, degrees, nullptr, plat::soft::kNoFlip, paint);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW * kH * 4));
    EXPECT_TRUE(dev_->read(rgba.data(), kW, kH));
    return rgba;
  }
  std::unique_ptr<plat::soft::Device> dev_;
};

// A panel-like picture: its own left and right ends, and 36 alike columns between them whose
// colour and alpha (unless opaque) change from row to row.
plat::soft::Surface panel_like(int w, int h, bool opaque = false) {
  plat::soft::Surface s(w, h);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = s.row(y);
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
    plat::soft::Surface picture = panel_like(w, h, opaque);
    plat::soft::Tex whole = dev_->canvas(w, h);
    ASSERT_TRUE(whole.soft);
    for (int y = 0; y < h; ++y)
      std::memcpy(whole.soft.row(y), picture.row(y), static_cast<std::size_t>(w) * 4);
    whole.opaque = opaque;
    plat::soft::Tex kept = dev_->upload(std::move(picture));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.mid_n, 36) << "the alike middle is kept once";

    const plat::soft::Rect clip{10, 5, 30, 30};
    const struct {
      plat::soft::FRect dst;
      double degrees;
      plat::soft::Paint paint;
      const plat::soft::Rect* clip;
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
  plat::soft::Surface picture = panel_like(50, 10);
  // A mark in the middle breaks the alike stretch into two short ones.
  picture.row(5)[25] = 0xFF000000u;
  plat::soft::Tex kept = dev_->upload(std::move(picture));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.mid_n, 0);
  EXPECT_EQ(kept.soft.width(), 50);
}

}  // namespace
