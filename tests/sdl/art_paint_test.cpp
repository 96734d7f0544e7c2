// Pictures that start from a kept painting (a card's shadowed base, a shape's shadow) must be
// the very pixels of painting them afresh, whatever was painted before them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/art.h"
#include "platform/sdl/fonts.h"

namespace {

using plat::sdl::Art;

std::vector<std::uint8_t> bytes_of(const SDL_Surface* s) {
  std::vector<std::uint8_t> out;
  if (!s) return out;
  out.push_back(static_cast<std::uint8_t>(s->w));
  out.push_back(static_cast<std::uint8_t>(s->h));
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

struct Pixels {
  std::vector<std::uint8_t> under, body, over;
  int pad = 0;
  bool operator==(const Pixels&) const = default;
};

Pixels taken(Art a) {
  Pixels p{bytes_of(a.under), bytes_of(a.body), bytes_of(a.over), a.pad};
  plat::sdl::free_art(a);
  return p;
}

// Paints enough other pictures and shapes, each of a size of its own, that nothing kept from
// before is left.
void crowd_out() {
  plat::sdl::Fonts none;
  for (int i = 0; i < 12; ++i) {
    taken(plat::sdl::paint_shape("button", 301 + i, 31, 40));
    taken(plat::sdl::paint_picture("back", 51 + i, 71, 40, none));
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

plat::sdl::Fonts& no_fonts() {
  static plat::sdl::Fonts f;
  return f;
}
std::function<Art()> picture(std::string name, int w, int h, float unit) {
  return [=] { return plat::sdl::paint_picture(name, w, h, unit, no_fonts()); };
}
std::function<Art()> shape(std::string name, int w, int h, float unit) {
  return [=] { return plat::sdl::paint_shape(name, w, h, unit); };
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

}  // namespace
