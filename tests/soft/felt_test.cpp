// The cloth painted a part at a time, as the still table repaints it, must be the cloth itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/soft/art.h"

namespace {

struct Part {
  int x, y, w, h;
};

class FeltPart : public ::testing::TestWithParam<Part> {};

TEST_P(FeltPart, IsThoseVeryPixelsOfTheWholeCloth) {
  constexpr int kW = 301, kH = 190;  // odd sizes, so the shading's steps do not fit evenly
  std::vector<std::uint32_t> whole(kW * kH);
  plat::soft::paint_felt(whole.data(), kW * 4, kW, kH);
  const Part p = GetParam();
  constexpr std::uint32_t kUntouched = 0x12345678u;
  std::vector<std::uint32_t> part(static_cast<std::size_t>(p.w) * p.h, kUntouched);
  plat::soft::paint_felt_part(part.data(), p.w * 4, kW, kH, p.x, p.y, p.w, p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int cx = p.x + x, cy = p.y + y;
      const bool on_cloth = cx >= 0 && cy >= 0 && cx < kW && cy < kH;
      ASSERT_EQ(part[y * p.w + x], on_cloth ? whole[cy * kW + cx] : kUntouched) << "at " << cx << "," << cy;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, FeltPart,
                         ::testing::Values(Part{0, 0, 301, 190},    // all of it
                                           Part{17, 5, 40, 30},     // starting between two steps
                                           Part{48, 90, 16, 1},     // one step of one row
                                           Part{100, 60, 120, 80},  // across the marked line
                                           Part{290, 180, 30, 20},  // over the far corner
                                           Part{-10, -4, 25, 12})); // before the near one

}  // namespace
