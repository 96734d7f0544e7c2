// Pictures that start from a kept painting (a card's shadowed base, a shape's shadow) must be
// the very pixels of painting them afresh, whatever was painted before them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/soft/art.h"
#include "platform/soft/canvas.h"
#include "platform/soft/fonts.h"

namespace {

using plat::soft::Art;

std::vector<std::uint8_t> bytes_of(const plat::soft::Surface& s) {
  std::vector<std::uint8_t> out;
  if (!s) return out;
  out.push_back(static_cast<std::uint8_t>(s.width()));
  out.push_back(static_cast<std::uint8_t>(s.height()));
  for (int y = 0; y < s.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(s.row(y));
    out.insert(out.end(), row, row + s.width() * 4);
  }
  return out;
}

struct Pixels {
  std::vector<std::uint8_t> under, body, over;
  int pad = 0;
  bool operator==(const Pixels&) const = default;
};

Pixels taken(const Art& a) {
  return {bytes_of(a.under), bytes_of(a.body), bytes_of(a.over), a.pad};
}

// Paints enough other pictures and shapes, each of a size of its own, that nothing kept from
// before is left.
void crowd_out() {
  plat::soft::NoFonts none;
  for (int i = 0; i < 12; ++i) {
    taken(plat::soft::paint_shape("button", 301 + i, 31, 40));
    taken(plat::soft::paint_picture("back", 51 + i, 71, 40, none));
  }
}

struct Case {
  const char* what;
  std::function<Art()> first, second;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class KeptStart : public ::testing::TestWithParam<Case> {};

TEST_P(KeptStart, IsThePaintingAfresh) {
  const Case& c = GetParam();
  crowd_out();
  const Pixels fresh = taken(c.second());
  crowd_out();
  taken(c.first());
  EXPECT_TRUE(taken(c.second()) == fresh);
}

plat::soft::Fonts& no_fonts() {
  static plat::soft::NoFonts f;
  return f;
}
std::function<Art()> picture(std::string name, int w, int h, float unit) {
  return [=] { return plat::soft::paint_picture(name, w, h, unit, no_fonts()); };
}
std::function<Art()> shape(std::string name, int w, int h, float unit) {
  return [=] { return plat::soft::paint_shape(name, w, h, unit); };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptStart,
    ::testing::Values(
        Case{"a face on the base of a back", picture("back", 76, 104, 60), picture("face:0", 76, 104, 60)},
        Case{"the same face again", picture("face:50", 98, 136, 70), picture("face:50", 98, 136, 70)},
        // 76x104 with a margin of 3 and 78x106 with one of 2: the same canvas, another card.
        Case{"a larger card in the same canvas", picture("face:3", 76, 104, 60), picture("face:3", 78, 106, 40)},
        Case{"a button after one of another size", shape("button", 230, 40, 70), shape("button", 231, 40, 70)},
        // Margins of 5 both: the same canvas, a shadow dropped further.
        Case{"a button at another unit", shape("button", 230, 40, 70), shape("button", 230, 40, 74)},
        Case{"a field after a box of its size", shape("@box", 120, 30, 70), shape("@field", 120, 30, 70)},
        Case{"a list's deeper shadow", shape("@box", 120, 30, 70), shape("@list", 120, 30, 70)},
        Case{"a knob after a button", shape("button", 40, 40, 70), shape("@knob", 40, 40, 70)}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A panel asked for in one piece is its three layers laid over one another, the body tinted
// first: the same to a level or two of rounding.
TEST(PanelInOnePiece, IsItsLayersLaidWithTheBodyTinted) {
  const int w = 160, h = 90;
  const float unit = 60;
  const plat::soft::Rgba tint = plat::soft::rgb(14, 36, 26);
  Art layered = plat::soft::paint_shape("panel", w, h, unit);
  Art one = plat::soft::paint_shape("panel", w, h, unit, &tint);
  ASSERT_TRUE(layered.under && layered.body && layered.over && one.body);
  EXPECT_TRUE(one.tinted);
  EXPECT_FALSE(one.under || one.over);
  ASSERT_EQ(one.body.width(), layered.body.width());
  ASSERT_EQ(one.body.height(), layered.body.height());
  const float k[3] = {tint.b, tint.g, tint.r};  // ARGB words: blue, green, red from the low byte
  int worst = 0;
  for (int y = 0; y < one.body.height(); ++y)
    for (int x = 0; x < one.body.width(); ++x) {
      auto at = [&](const plat::soft::Surface& s) { return s.row(y)[x]; };
      // Straight-alpha source-over, in floats.
      float c[3] = {0, 0, 0}, a = 0;
      for (int layer = 0; layer < 3; ++layer) {
        const plat::soft::Surface& from = layer == 0 ? layered.under : layer == 1 ? layered.body : layered.over;
        const std::uint32_t p = at(from);
        const float sa = (p >> 24) / 255.0f, da = a * (1 - sa), oa = sa + da;
        for (int ch = 0; ch < 3; ++ch) {
          const float v = ((p >> (8 * ch)) & 255) * (layer == 1 ? k[ch] : 1.0f);
          c[ch] = oa > 0 ? (v * sa + c[ch] * da) / oa : 0;
        }
        a = oa;
      }
      const std::uint32_t q = at(one.body);
      worst = std::max(worst, std::abs(static_cast<int>(q >> 24) - static_cast<int>(a * 255 + 0.5f)));
      if (a > 0.05f)
        for (int ch = 0; ch < 3; ++ch)
          worst = std::max(worst, std::abs(static_cast<int>((q >> (8 * ch)) & 255) - static_cast<int>(c[ch] + 0.5f)));
    }
  EXPECT_LE(worst, 2);
}

}  // namespace
