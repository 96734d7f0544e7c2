// The software copies on tiny rasters, pixel for pixel: the blend's rounding, where a copy lands,
// what a stretch and a turn sample, and that nothing outside the clip or the raster is touched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/soft/blit.h"

namespace {

using plat::soft::Bitmap;
using plat::soft::Paint;
using plat::soft::Raster;
using u32 = std::uint32_t;

constexpr u32 kBack = 0xFF204060u;
constexpr u32 kGuard = 0x5A5A5A5Au;  // the words past each row's end, never to be written
constexpr int kPad = 3;

// A raster with a few spare words after each row, so that a write past a row's end shows.
struct Surface {
  std::vector<u32> px;
  Raster r;
  Surface(int w, int h, u32 fill = kBack) : px(static_cast<std::size_t>((w + kPad) * h), kGuard) {
    r.pixels = px.data();
    r.pitch = w + kPad;
    r.width = w;
    r.height = h;
    r.set_clip(nullptr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) at(x, y) = fill;
  }
  u32& at(int x, int y) { return px[static_cast<std::size_t>(y * r.pitch + x)]; }
  bool guards_intact() const {
    for (int y = 0; y < r.height; ++y)
      for (int x = r.width; x < r.pitch; ++x)
        if (px[static_cast<std::size_t>(y * r.pitch + x)] != kGuard) return false;
    return true;
  }
  // Every pixel equal to `fill`.
  bool all(u32 fill) {
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x)
        if (at(x, y) != fill) return false;
    return true;
  }
};

struct Art {
  std::vector<u32> px;
  Bitmap b;
  Art(int w, int h, std::vector<u32> pixels, bool opaque = false) : px(std::move(pixels)) {
    b = Bitmap{px.data(), w, w, h, opaque};
  }
  Art(int w, int h, u32 fill, bool opaque = false) : Art(w, h, std::vector<u32>(static_cast<std::size_t>(w * h), fill), opaque) {}
};

std::string hex(u32 v) {
  char s[16];
  std::snprintf(s, sizeof s, "%08X", v);
  return s;
}

int red(u32 p) { return static_cast<int>((p >> 16) & 255); }

// ---- The blend ----

struct BlendCase {
  const char* name;
  u32 src;
  Paint paint;
  u32 expected;  // over kBack
};

// Worked by hand from out = (C*A + D*(255-A)) / 255 rounded, A and C first multiplied by the paint.
const BlendCase kBlends[] = {
    {"clear leaves the pixel", 0x00FFFFFFu, Paint{}, kBack},
    {"opaque writes the art", 0xFF102030u, Paint{}, 0xFF102030u},
    {"half alpha", 0x80FF0000u, Paint{}, 0xFF902030u},
    {"paint alpha halves an opaque pixel", 0xFFFF0000u, Paint{255, 255, 255, 128, true}, 0xFF902030u},
    {"paint colour", 0xFF808080u, Paint{255, 128, 0, 255, true}, 0xFF804000u},
    {"paint colour and alpha together", 0xC84080C0u, Paint{255, 128, 0, 100, true}, 0xFF2A4043u},
    {"low alpha", 0x40FFFFFFu, Paint{}, 0xFF587088u},
    {"paint alpha zero", 0xFFFFFFFFu, Paint{255, 255, 255, 0, true}, kBack},
    {"unblended writes the colour, alpha ignored", 0x00123456u, Paint{255, 255, 255, 255, false}, 0xFF123456u},
    {"unblended with paint colour", 0x00808080u, Paint{128, 255, 255, 255, false}, 0xFF408080u},
};

// Each case as a row of 17 pixels: the first eight mixed with one other alpha, the next eight all
// alike, and one left over, so that every way through a row gives the same pixel.
TEST(Blit, BlendMathsIsExactAlongAWholeRow) {
  for (const BlendCase& c : kBlends) {
    SCOPED_TRACE(c.name);
    std::vector<u32> row(17, c.src);
    row[1] = 0x80000000u;
    Art art(17, 1, row);
    Surface s(20, 1);
    plat::soft::blit(s.r, art.b, plat::soft::FRect{1, 0, 17, 1}, c.paint);
    EXPECT_EQ(hex(s.at(0, 0)), hex(kBack));
    for (int x = 0; x < 17; ++x) {
      if (x == 1) continue;
      EXPECT_EQ(hex(s.at(1 + x, 0)), hex(c.expected)) << "at " << x;
    }
    EXPECT_EQ(hex(s.at(18, 0)), hex(kBack));
    EXPECT_TRUE(s.guards_intact());
  }
}

TEST(Blit, OpaqueArtIsCopiedAsItIs) {
  std::vector<u32> px(4 * 3);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<u32>(i * 0x010203u);
  Art art(4, 3, px, true);
  Surface s(6, 5);
  plat::soft::blit(s.r, art.b, plat::soft::FRect{1, 2, 4, 3}, Paint{});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool in = x >= 1 && x < 5 && y >= 2;
      EXPECT_EQ(hex(s.at(x, y)), hex(in ? px[static_cast<std::size_t>((y - 2) * 4 + x - 1)] : kBack)) << x << "," << y;
    }
}

// ---- Where copies land ----

struct Placement {
  float x, y, w, h;
  int left, top;  // where the art's first pixel lands
};

TEST(Blit, UnscaledCopiesLandOnTheRoundedCorner) {
  const Placement cases[] = {
      {2, 3, 2, 2, 2, 3},        {1.4f, 2.6f, 2, 2, 1, 3},   {1.6f, 2.4f, 2, 2, 2, 2},
      {-0.6f, 0, 2, 2, -1, 0},   {2, 2, 2.4f, 1.6f, 2, 2},  // sizes within half a pixel are unscaled
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    Art art(2, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u}, true);
    Surface s(8, 8);
    plat::soft::blit(s.r, art.b, plat::soft::FRect{c.x, c.y, c.w, c.h}, Paint{});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int ax = x - c.left, ay = y - c.top;
        const bool in = ax >= 0 && ax < 2 && ay >= 0 && ay < 2;
        EXPECT_EQ(hex(s.at(x, y)), hex(in ? 0xFF000001u + static_cast<u32>(ay * 2 + ax) : kBack)) << x << "," << y;
      }
    EXPECT_TRUE(s.guards_intact());
  }
}

// A card turning over changes its width alone: its rows land on whole pixels as at rest, each one
// row of the art, unmixed with the next; the same for columns when only the height changes.
TEST(Blit, ASideAtTheArtsOwnSizeLandsOnWholePixels) {
  struct Case {
    const char* what;
    plat::soft::FRect dst;
    bool rows_kept;
    int first;  // the first screen row (or column) the art covers
  };
  const Case cases[] = {
      {"narrowed, a fraction below its height", {1.3f, 2.6f, 2.2f, 2.8f}, true, 3},
      {"widened, a fraction above its row", {0.2f, 1.4f, 6.5f, 3.3f}, true, 1},
      {"made taller, its width kept", {1.6f, 1.2f, 4.3f, 6}, false, 2},
  };
  // Green tells the art's row, blue its column.
  std::vector<u32> px;
  for (u32 y = 0; y < 3; ++y)
    for (u32 x = 0; x < 4; ++x) px.push_back(0xFF000000u | (y * 60 + 30) << 8 | (x * 60 + 30));
  for (bool opaque : {true, false}) {
    Art art(4, 3, px, opaque);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (opaque ? ", opaque" : ", with alpha"));
      Surface s(10, 10);
      plat::soft::blit(s.r, art.b, c.dst, Paint{});
      const int kept = c.rows_kept ? 3 : 4;
      std::vector<bool> shown(static_cast<std::size_t>(kept), false);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
          const u32 got = s.at(x, y);
          const int along = c.rows_kept ? y : x, index = along - c.first;
          if (index < 0 || index >= kept) {
            EXPECT_EQ(hex(got), hex(kBack)) << x << "," << y;
            continue;
          }
          if (got == kBack) continue;  // beyond the changed side's ends
          shown[static_cast<std::size_t>(index)] = true;
          const u32 level = c.rows_kept ? (got >> 8 & 0xFF) : (got & 0xFF);
          EXPECT_EQ(level, static_cast<u32>(index * 60 + 30)) << x << "," << y << " " << hex(got);
        }
      for (int i = 0; i < kept; ++i) EXPECT_TRUE(shown[static_cast<std::size_t>(i)]) << "nothing of " << i;
    }
  }
}

TEST(Blit, DoubledArtIsFilteredBilinearly) {
  // Red only: 0 200 over 100 40. Centres of the doubled pixels fall a quarter and three quarters
  // between the art's, the outer ones on its edge pixels.
  Art art(2, 2, {0xFF000000u, 0xFFC80000u, 0xFF640000u, 0xFF280000u}, true);
  const int expected[4][4] = {{0, 50, 150, 200}, {25, 59, 126, 160}, {75, 76, 79, 80}, {100, 85, 55, 40}};
  for (bool opaque : {true, false}) {
    SCOPED_TRACE(opaque ? "opaque art" : "art with alpha");
    art.b.opaque = opaque;
    Surface s(6, 6);
    plat::soft::blit(s.r, art.b, plat::soft::FRect{1, 1, 4, 4}, Paint{});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(hex(s.at(1 + x, 1 + y)), hex(0xFF000000u | static_cast<u32>(expected[y][x]) << 16));
    EXPECT_EQ(s.at(0, 0), kBack);
    EXPECT_EQ(s.at(5, 5), kBack);
  }
}

// Three times as wide: a third of a pixel per step is no whole number in 16.16, and every third
// screen pixel must still land on an art pixel's centre and take it alone.
TEST(Blit, StretchByAThirdMeetsTheArtsCentres) {
  Art art(3, 1, {0xFF0A0000u, 0xFFFA0000u, 0xFF280000u}, true);
  Surface s(9, 1);
  plat::soft::blit(s.r, art.b, plat::soft::FRect{0, 0, 9, 1}, Paint{});
  const int expected[9] = {10, 10, 90, 170, 250, 180, 110, 40, 40};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(red(s.at(x, 0)), expected[x]) << x;
}

TEST(Blit, StretchedPixelsAreThoseWhoseCentresLieInside) {
  Art art(1, 1, 0xFFFFFFFFu, true);
  Surface s(8, 1);
  // 1.4 to 5.6: centres 1.5 to 5.5, so pixels 1 to 5.
  plat::soft::blit(s.r, art.b, plat::soft::FRect{1.4f, -0.3f, 4.2f, 1.6f}, Paint{});
  for (int x = 0; x < 8; ++x) EXPECT_EQ(s.at(x, 0) == 0xFFFFFFFFu, x >= 1 && x <= 5) << x;
}

// White fading to clear, its clear pixels black as image editors save them: stretched over white it
// must stay white, since black was never shown.
TEST(Blit, StretchedSoftEdgesDoNotDarken) {
  Art art(4, 2, {0xFFFFFFFFu, 0xAAFFFFFFu, 0x55FFFFFFu, 0x00000000u, 0xFFFFFFFFu, 0x80FFFFFFu, 0x20FFFFFFu, 0x00000000u});
  Surface white(11, 5, 0xFFFFFFFFu);
  plat::soft::blit(white.r, art.b, plat::soft::FRect{0, 0, 11, 5}, Paint{});
  EXPECT_TRUE(white.all(0xFFFFFFFFu));
  // Over black the same copy shows, fading left to right.
  Surface black(11, 5, 0xFF000000u);
  plat::soft::blit(black.r, art.b, plat::soft::FRect{0, 0, 11, 5}, Paint{});
  EXPECT_EQ(black.at(0, 0), 0xFFFFFFFFu);
  EXPECT_GT(red(black.at(5, 2)), 40);
  EXPECT_EQ(black.at(10, 2), 0xFF000000u);
  for (int x = 1; x < 11; ++x) EXPECT_LE(red(black.at(x, 2)), red(black.at(x - 1, 2))) << x;
}

TEST(Blit, PartOfTheArtTakesNothingFromBeyondIt) {
  // Red on the left half, blue on the right.
  const u32 R = 0xFFFF0000u, B = 0xFF0000FFu;
  Art art(4, 2, {R, R, B, B, R, R, B, B}, true);
  for (int turn = 0; turn < 2; ++turn) {
    const u32 want = turn == 0 ? R : B;
    Surface s(9, 9);
    plat::soft::blit_part(s.r, art.b, plat::soft::Rect{turn * 2, 0, 2, 2}, plat::soft::FRect{0.3f, 0.3f, 8, 8}, Paint{});
    for (int y = 1; y < 8; ++y)
      for (int x = 1; x < 8; ++x) EXPECT_EQ(hex(s.at(x, y)), hex(want)) << x << "," << y;
  }
  // Unscaled, a part is cut exactly.
  Surface s(4, 4);
  plat::soft::blit_part(s.r, art.b, plat::soft::Rect{1, 0, 2, 2}, plat::soft::FRect{1, 1, 2, 2}, Paint{});
  EXPECT_EQ(s.at(1, 1), R);
  EXPECT_EQ(s.at(2, 2), B);
  EXPECT_EQ(s.at(0, 1), kBack);
  EXPECT_EQ(s.at(3, 1), kBack);
}

// ---- Turns ----

// a b c over d e f, as six colours.
const u32 A = 0xFF0000A0u, B = 0xFF0000B0u, C = 0xFF0000C0u, D = 0xFF0000D0u, E = 0xFF0000E0u, F = 0xFF0000F0u;

struct Quarter {
  double degrees;
  bool mirror_x, mirror_y;
  int left, top, w, h;
  std::vector<u32> expected;  // rows of the turned art
};

TEST(BlitTurned, QuarterTurnsAndMirrorsMoveWholePixels) {
  // The 3x2 art at (2, 2), turned about its point (1, 1), i.e. (3, 3) on screen.
  const Quarter cases[] = {
      {0, false, false, 2, 2, 3, 2, {A, B, C, D, E, F}},
      {90, false, false, 2, 2, 2, 3, {D, A, E, B, F, C}},
      {180, false, false, 1, 2, 3, 2, {F, E, D, C, B, A}},
      {270, false, false, 2, 1, 2, 3, {C, F, B, E, A, D}},
      {-90, false, false, 2, 1, 2, 3, {C, F, B, E, A, D}},
      {450, false, false, 2, 2, 2, 3, {D, A, E, B, F, C}},
      {0, true, false, 2, 2, 3, 2, {C, B, A, F, E, D}},
      {0, false, true, 2, 2, 3, 2, {D, E, F, A, B, C}},
      {0, true, true, 2, 2, 3, 2, {F, E, D, C, B, A}},
      {90, true, false, 2, 2, 2, 3, {F, C, E, B, D, A}},
  };
  Art art(3, 2, {A, B, C, D, E, F}, true);
  for (const Quarter& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << (c.mirror_x ? " mirrored x" : "") << (c.mirror_y ? " mirrored y" : ""));
    Surface s(7, 7);
    plat::soft::blit_turned(s.r, art.b, plat::soft::FRect{2, 2, 3, 2}, c.degrees, plat::soft::FPoint{1, 1}, c.mirror_x, c.mirror_y,
                           Paint{});
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        const int ix = x - c.left, iy = y - c.top;
        const bool in = ix >= 0 && ix < c.w && iy >= 0 && iy < c.h;
        EXPECT_EQ(hex(s.at(x, y)), hex(in ? c.expected[static_cast<std::size_t>(iy * c.w + ix)] : kBack)) << x << "," << y;
      }
  }
}

TEST(BlitTurned, AnyTurnKeepsTheArtsCentreAtThePivot) {
  // 5x5 art, grey but for a distinct centre pixel, turned about its middle: the screen pixel at the
  // pivot samples exactly the art's centre.
  std::vector<u32> px(25, 0xFF808080u);
  px[12] = 0xFF10E020u;
  Art art(5, 5, px);
  std::vector<double> turns{37.0, 123.4, -200.0, 359.0};
  for (double d = 1.3; d < 360; d += 7.7) turns.push_back(d);
  for (double degrees : turns) {
    for (bool mirror : {false, true}) {
      SCOPED_TRACE(testing::Message() << degrees << (mirror ? " mirrored" : ""));
      Surface s(12, 12, 0xFF000000u);
      plat::soft::blit_turned(s.r, art.b, plat::soft::FRect{4, 4, 5, 5}, degrees, plat::soft::FPoint{2.5f, 2.5f}, mirror, !mirror,
                             Paint{});
      EXPECT_EQ(hex(s.at(6, 6)), hex(0xFF10E020u));
      // Grey around it, and the screen's corners, beyond the turned art's reach, untouched.
      EXPECT_EQ(hex(s.at(6, 4)), hex(0xFF808080u));
      EXPECT_EQ(s.at(0, 0), 0xFF000000u);
      EXPECT_EQ(s.at(11, 11), 0xFF000000u);
      EXPECT_TRUE(s.guards_intact());
    }
  }
}

TEST(BlitTurned, TurnedEdgesAreSoftAndOutsideIsLeftAlone) {
  // A white square turned 45 degrees about its middle, over black: a diamond with grey edges.
  Art art(8, 8, 0xFFFFFFFFu, true);
  Surface s(16, 16, 0xFF000000u);
  plat::soft::blit_turned(s.r, art.b, plat::soft::FRect{4, 4, 8, 8}, 45, plat::soft::FPoint{4, 4}, false, false, Paint{});
  EXPECT_EQ(s.at(8, 8), 0xFFFFFFFFu);
  EXPECT_EQ(s.at(4, 4), 0xFF000000u);  // the box's corner lies outside the diamond
  int soft = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int r = red(s.at(x, y));
      soft += r > 0 && r < 255;
    }
  EXPECT_GT(soft, 8);
}

// A turn that is not a quarter, unblended: the art's colours written, with hard edges.
TEST(BlitTurned, UnblendedTurnWritesWholePixels) {
  Art art(6, 6, 0x00FF0000u);
  Surface s(14, 14, 0xFF000000u);
  plat::soft::blit_turned(s.r, art.b, plat::soft::FRect{4, 4, 6, 6}, 30, plat::soft::FPoint{3, 3}, false, false,
                         Paint{255, 255, 255, 255, false});
  int written = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) {
      const u32 p = s.at(x, y);
      EXPECT_TRUE(p == 0xFF000000u || p == 0xFFFF0000u) << x << "," << y << " " << hex(p);
      written += p == 0xFFFF0000u;
    }
  EXPECT_NEAR(written, 36, 6);
}

// ---- The paint on every path ----

// Art of one colour looks the same in its middle however it is laid down, so every path's paint
// gives the hand-worked pixel of the blend table. A stretch blends premultiplied colours, each
// rounded to 8 bits first: it may be one step off where the alpha is partial.
TEST(Blit, PaintIsTheSameOnEveryPath) {
  const Art art(4, 4, 0xC84080C0u);
  struct Path {
    const char* name;
    int slack;
    std::function<void(Raster&, Paint)> draw;
  };
  const Path paths[] = {
      {"unscaled", 0, [&](Raster& r, Paint p) { plat::soft::blit(r, art.b, plat::soft::FRect{6, 6, 4, 4}, p); }},
      {"stretched", 1, [&](Raster& r, Paint p) { plat::soft::blit(r, art.b, plat::soft::FRect{2, 2, 12, 12}, p); }},
      {"quarter turn", 0, [&](Raster& r, Paint p) {
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{6, 6, 4, 4}, 90, plat::soft::FPoint{2, 2}, false, false, p);
       }},
      {"any turn", 0, [&](Raster& r, Paint p) {
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{6, 6, 4, 4}, 30, plat::soft::FPoint{2, 2}, true, false, p);
       }},
  };
  const std::pair<Paint, u32> paints[] = {
      {Paint{255, 128, 0, 100, true}, 0xFF2A4043u},
      {Paint{128, 255, 255, 255, false}, 0xFF2080C0u},
      {Paint{}, 0xFF3972ABu},
  };
  for (const Path& path : paths) {
    for (const auto& [paint, want] : paints) {
      SCOPED_TRACE(testing::Message() << path.name << (paint.blend ? " blended" : " unblended") << " " << int{paint.a});
      Surface s(16, 16);
      path.draw(s.r, paint);
      const u32 got = s.at(8, 8);
      EXPECT_EQ(got >> 24, 0xFFu);
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((want >> shift) & 255), path.slack)
            << hex(got) << " for " << hex(want);
      EXPECT_EQ(s.at(0, 0), kBack);
    }
  }
}

// ---- One colour ----

TEST(Fill, BoxIsBlendedOrWritten) {
  Surface s(12, 4);
  plat::soft::fill(s.r, plat::soft::Rect{1, 1, 9, 2}, 255, 0, 0, 128, true);
  plat::soft::fill(s.r, plat::soft::Rect{11, 0, 4, 1}, 1, 2, 3, 0, false);  // written though clear, cut at the edge
  plat::soft::fill(s.r, plat::soft::Rect{0, 3, 12, 1}, 9, 9, 9, 0, true);   // clear and blended: nothing
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      u32 want = kBack;
      if (x >= 1 && x < 10 && y >= 1 && y < 3) want = 0xFF902030u;
      if (x == 11 && y == 0) want = 0xFF010203u;
      EXPECT_EQ(hex(s.at(x, y)), hex(want)) << x << "," << y;
    }
  EXPECT_TRUE(s.guards_intact());
}

TEST(Fill, QuadCoversThePixelCentresInside) {
  // The box (1, 1)-(5, 3) as a quad either way round: centres 1.5 to 4.5 across, 1.5 and 2.5 down.
  const plat::soft::FPoint clockwise[4] = {{1, 1}, {5, 1}, {5, 3}, {1, 3}};
  const plat::soft::FPoint anticlockwise[4] = {{1, 1}, {1, 3}, {5, 3}, {5, 1}};
  for (const plat::soft::FPoint* quad : {clockwise, anticlockwise}) {
    Surface s(7, 5);
    plat::soft::fill_quad(s.r, quad, 10, 20, 30, 255);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        EXPECT_EQ(s.at(x, y) == 0xFF0A141Eu, x >= 1 && x <= 4 && y >= 1 && y <= 2) << x << "," << y;
  }
  // A slanted quad, checked against the centres' sides of its four edges.
  const plat::soft::FPoint slant[4] = {{2.2f, 0.3f}, {9.7f, 3.1f}, {7.4f, 9.6f}, {0.4f, 6.2f}};
  Surface s(11, 11);
  plat::soft::fill_quad(s.r, slant, 255, 255, 255, 255);
  int inside = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      bool in = true;
      for (int i = 0; i < 4; ++i) {
        const plat::soft::FPoint p = slant[i], q = slant[(i + 1) % 4];
        const double side = (q.x - p.x) * (y + 0.5 - p.y) - (q.y - p.y) * (x + 0.5 - p.x);
        in = in && side > 0;
      }
      inside += in;
      EXPECT_EQ(s.at(x, y) == 0xFFFFFFFFu, in) << x << "," << y;
    }
  EXPECT_GT(inside, 30);
}

// Two quads sharing an edge: every pixel blended once, none twice, none left out. On the diagonal
// the pixel centres lie on the edge itself; a triangle is a quad with a corner twice.
TEST(Fill, QuadsSharingAnEdgeBlendEachPixelOnce) {
  struct Split {
    const char* name;
    plat::soft::FPoint a[4], b[4];
  };
  const Split splits[] = {
      {"slanted", {{0, 0}, {3, 0}, {5, 8}, {0, 8}}, {{3, 0}, {8, 0}, {8, 8}, {5, 8}}},
      {"diagonal", {{0, 0}, {8, 8}, {0, 8}, {0, 0}}, {{0, 0}, {8, 0}, {8, 8}, {8, 8}}},
  };
  for (const Split& split : splits) {
    SCOPED_TRACE(split.name);
    Surface s(8, 8, 0xFF000000u);
    plat::soft::fill_quad(s.r, split.a, 255, 255, 255, 128);
    plat::soft::fill_quad(s.r, split.b, 255, 255, 255, 128);
    EXPECT_TRUE(s.all(0xFF808080u));
  }
}

// ---- The clip, and inputs that draw nothing ----

using Draw = std::function<void(Raster&)>;

// Each covers the whole 8x8 raster when unclipped.
const Art kWhite(2, 2, 0xFFFFFFFFu, true);
const std::pair<const char*, Draw> kCovering[] = {
    {"unscaled", [](Raster& r) {
       static const Art big(8, 8, 0xFFFFFFFFu, true);
       plat::soft::blit(r, big.b, plat::soft::FRect{0, 0, 8, 8}, Paint{});
     }},
    {"unscaled blend", [](Raster& r) {
       static const Art big(8, 8, 0xFFFFFFFFu);
       plat::soft::blit(r, big.b, plat::soft::FRect{0, 0, 8, 8}, Paint{});
     }},
    {"stretched", [](Raster& r) { plat::soft::blit(r, kWhite.b, plat::soft::FRect{0, 0, 8, 8}, Paint{}); }},
    {"turned", [](Raster& r) {
       plat::soft::blit_turned(r, kWhite.b, plat::soft::FRect{-20, -20, 48, 48}, 20, plat::soft::FPoint{24, 24}, false, false, Paint{});
     }},
    {"quarter turned", [](Raster& r) {
       static const Art big(8, 8, 0xFFFFFFFFu);
       plat::soft::blit_turned(r, big.b, plat::soft::FRect{0, 0, 8, 8}, 90, plat::soft::FPoint{4, 4}, false, false, Paint{});
     }},
    {"fill", [](Raster& r) { plat::soft::fill(r, plat::soft::Rect{0, 0, 8, 8}, 255, 255, 255, 255, true); }},
    {"quad", [](Raster& r) {
       const plat::soft::FPoint q[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
       plat::soft::fill_quad(r, q, 255, 255, 255, 255);
     }},
};

TEST(Blit, EverythingKeepsToTheClip) {
  for (const auto& [name, draw] : kCovering) {
    SCOPED_TRACE(name);
    Surface s(8, 8, 0xFF000000u);
    const plat::soft::Rect box{2, 3, 3, 4};
    s.r.set_clip(&box);
    draw(s.r);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool in = x >= 2 && x < 5 && y >= 3 && y < 7;
        EXPECT_EQ(hex(s.at(x, y)), hex(in ? 0xFFFFFFFFu : 0xFF000000u)) << x << "," << y;
      }
    EXPECT_TRUE(s.guards_intact());
  }
}

TEST(Blit, SetClipStaysWithinTheRaster) {
  Surface s(8, 6);
  const plat::soft::Rect over{-3, 4, 20, 20}, away{50, 50, 4, 4}, negative{1, 1, -2, 3};
  s.r.set_clip(&over);
  const plat::soft::Rect cut{0, 4, 8, 2};
  EXPECT_EQ(s.r.clip, cut);
  s.r.set_clip(&away);
  EXPECT_TRUE(plat::soft::empty(s.r.clip));
  s.r.set_clip(&negative);
  EXPECT_TRUE(plat::soft::empty(s.r.clip));
  s.r.set_clip(nullptr);
  const plat::soft::Rect whole{0, 0, 8, 6};
  EXPECT_EQ(s.r.clip, whole);
}

TEST(Blit, DegenerateInputsDrawNothing) {
  static const Art art(2, 2, 0xFFFFFFFFu, true);
  static const Art empty(0, 0, std::vector<u32>{}, true);
  const float nan = std::nanf("");
  const plat::soft::FPoint point[4] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}};
  const plat::soft::FPoint line[4] = {{1, 1}, {6, 6}, {1, 1}, {6, 6}};
  const std::pair<const char*, Draw> cases[] = {
      {"zero width", [](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{1, 1, 0, 5}, Paint{}); }},
      {"negative height", [](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{1, 1, 4, -3}, Paint{}); }},
      {"negative unscaled", [](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{4, 4, -2, -2}, Paint{}); }},
      {"wholly outside", [](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{-1e6f, 2, 2, 2}, Paint{}); }},
      {"far beyond, stretched", [](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{1e30f, 0, 5, 5}, Paint{}); }},
      {"not a number", [nan](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{nan, 0, 4, 4}, Paint{}); }},
      {"empty art", [](Raster& r) { plat::soft::blit(r, empty.b, plat::soft::FRect{0, 0, 4, 4}, Paint{}); }},
      {"part outside the art", [](Raster& r) { plat::soft::blit_part(r, art.b, plat::soft::Rect{5, 0, 2, 2}, plat::soft::FRect{0, 0, 4, 4}, Paint{}); }},
      {"empty part", [](Raster& r) { plat::soft::blit_part(r, art.b, plat::soft::Rect{0, 0, 0, 2}, plat::soft::FRect{0, 0, 4, 4}, Paint{}); }},
      {"turned by not a number", [nan](Raster& r) {
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{0, 0, 4, 4}, nan, plat::soft::FPoint{2, 2}, false, false, Paint{});
       }},
      {"turned, zero size", [](Raster& r) {
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{2, 2, 0, 0}, 30, plat::soft::FPoint{0, 0}, false, false, Paint{});
       }},
      {"turned far away", [](Raster& r) {
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{-5e5f, -5e5f, 2, 2}, 33, plat::soft::FPoint{1, 1}, false, false, Paint{});
       }},
      {"empty fill", [](Raster& r) { plat::soft::fill(r, plat::soft::Rect{2, 2, 0, 4}, 1, 2, 3, 255, false); }},
      {"fill outside", [](Raster& r) { plat::soft::fill(r, plat::soft::Rect{-10, 2, 10, 4}, 1, 2, 3, 255, false); }},
      {"quad of one point", [point](Raster& r) { plat::soft::fill_quad(r, point, 1, 2, 3, 255); }},
      {"quad of a line", [line](Raster& r) { plat::soft::fill_quad(r, line, 1, 2, 3, 255); }},
      {"zero clip", [](Raster& r) {
         const plat::soft::Rect none{3, 3, 0, 0};
         r.set_clip(&none);
         plat::soft::fill(r, plat::soft::Rect{0, 0, 8, 8}, 1, 2, 3, 255, false);
         plat::soft::blit(r, art.b, plat::soft::FRect{0, 0, 8, 8}, Paint{});
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{0, 0, 8, 8}, 10, plat::soft::FPoint{4, 4}, false, false, Paint{});
       }},
  };
  for (const auto& [name, draw] : cases) {
    SCOPED_TRACE(name);
    Surface s(8, 8);
    draw(s.r);
    EXPECT_TRUE(s.all(kBack));
    EXPECT_TRUE(s.guards_intact());
  }
}

// Copies a million pixels across: only the clipped pixels are visited, so these finish at once
// and cover the raster exactly.
// The screen draws a frame within a few boxes, the still table within others: a copy must come
// out the same in each, wherever the box starts.
TEST(Blit, ACopyDrawnWithinBoxesEqualsItDrawnWhole) {
  // Soft art with a gradient, so that any sampling step shows.
  std::vector<u32> px;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      px.push_back(static_cast<u32>((x * 7 + y * 3) % 256) << 24 | static_cast<u32>(x * 6) << 16 |
                   static_cast<u32>(y * 11) << 8 | 0x40u);
  const Art art(37, 23, px);
  // Opaque inside, clear at its rim: a card's kind of art, which turns four pixels at a time
  // where all it samples is opaque. Boxes start those fours at other columns.
  std::vector<u32> card;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x)
      card.push_back((x == 0 || y == 0 || x == 36 || y == 22 ? 0u : 0xFF000000u) | static_cast<u32>(x * 6) << 16 |
                     static_cast<u32>(y * 11) << 8 | static_cast<u32>((x * y) % 256));
  const Art opaque(37, 23, card);
  const std::pair<const char*, Draw> cases[] = {
      {"stretched", [&](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{3.3f, 2.7f, 151.9f, 40.6f}, Paint{}); }},
      {"opaque, turned", [&](Raster& r) {
         plat::soft::blit_turned(r, opaque.b, plat::soft::FRect{40.4f, 8.6f, 96.3f, 31.2f}, 23, plat::soft::FPoint{48, 15}, false,
                                false, Paint{});
       }},
      {"shrunk", [&](Raster& r) { plat::soft::blit(r, art.b, plat::soft::FRect{5.1f, 4.2f, 21.7f, 13.9f}, Paint{}); }},
      {"turned", [&](Raster& r) {
         plat::soft::blit_turned(r, art.b, plat::soft::FRect{40.4f, 8.6f, 96.3f, 31.2f}, 17, plat::soft::FPoint{48, 15}, false, false,
                                Paint{});
       }},
  };
  for (const auto& [name, draw] : cases) {
    SCOPED_TRACE(name);
    Surface whole(160, 60), boxed(160, 60);
    draw(whole.r);
    for (const plat::soft::Rect& box : {plat::soft::Rect{0, 0, 61, 60}, plat::soft::Rect{61, 0, 50, 33}, plat::soft::Rect{61, 33, 50, 27},
                                plat::soft::Rect{111, 0, 49, 60}}) {
      boxed.r.set_clip(&box);
      draw(boxed.r);
    }
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 160; ++x) ASSERT_EQ(hex(boxed.at(x, y)), hex(whole.at(x, y))) << "at " << x << "," << y;
  }
}

TEST(Blit, HugeCopiesCoverJustTheRaster) {
  const std::pair<const char*, Draw> cases[] = {
      {"stretched", [](Raster& r) { plat::soft::blit(r, kWhite.b, plat::soft::FRect{-5e5f, -5e5f, 1e6f, 1e6f}, Paint{}); }},
      {"turned", [](Raster& r) {
         plat::soft::blit_turned(r, kWhite.b, plat::soft::FRect{-5e5f, -5e5f, 1e6f, 1e6f}, 30, plat::soft::FPoint{5e5f, 5e5f}, false,
                                false, Paint{});
       }},
      {"fill", [](Raster& r) { plat::soft::fill(r, plat::soft::Rect{-1000000, -1000000, 2000000000, 2000000000}, 255, 255, 255, 255, true); }},
      {"quad", [](Raster& r) {
         const plat::soft::FPoint q[4] = {{-1e6f, -1e6f}, {1e6f, -1e6f}, {1e6f, 1e6f}, {-1e6f, 1e6f}};
         plat::soft::fill_quad(r, q, 255, 255, 255, 255);
       }},
  };
  for (const auto& [name, draw] : cases) {
    SCOPED_TRACE(name);
    Surface s(64, 48, 0xFF000000u);
    draw(s.r);
    EXPECT_TRUE(s.all(0xFFFFFFFFu));
    EXPECT_TRUE(s.guards_intact());
  }
}

}  // namespace

namespace {

// Text is kept as its coverage; laid in a colour it must give what white art of that alpha
// copied with the colour as paint gives, wherever it lands and however strong.
TEST(BlitCoverage, EqualsACopyOfWhiteArtInThatColour) {
  const int w = 7, h = 4;
  std::vector<std::uint8_t> cover(static_cast<std::size_t>(w * h));
  std::vector<u32> white(cover.size());
  for (std::size_t i = 0; i < cover.size(); ++i) {
    cover[i] = static_cast<std::uint8_t>(i * 37 % 256);
    if (i % 5 == 0) cover[i] = 255;
    if (i % 7 == 3) cover[i] = 0;
    white[i] = u32{cover[i]} << 24 | 0xFFFFFFu;
  }
  const Art art(w, h, white);
  const plat::soft::Coverage cov{cover.data(), w, w, h};
  const struct {
    int x, y;
    Paint paint;
    const char* what;
  } cases[] = {
      {2, 1, {250, 200, 40, 255, true}, "yellow at full strength"},
      {2, 1, {255, 255, 255, 128, true}, "white, half faded"},
      {-3, -1, {10, 20, 30, 200, true}, "over the top left edge"},
      {8, 5, {90, 160, 220, 255, true}, "over the bottom right edge"},
      {3, 2, {90, 160, 220, 0, true}, "wholly faded: nothing"},
  };
  for (const auto& c : cases) {
    Surface by_cover(12, 8), by_copy(12, 8);
    plat::soft::Rect clip{1, 0, 10, 8};
    by_cover.r.set_clip(&clip);
    by_copy.r.set_clip(&clip);
    plat::soft::blit_coverage(by_cover.r, cov, c.x, c.y, c.paint);
    plat::soft::blit(by_copy.r, art.b, {static_cast<float>(c.x), static_cast<float>(c.y), w, h}, c.paint);
    EXPECT_EQ(by_cover.px, by_copy.px) << c.what;
    EXPECT_TRUE(by_cover.guards_intact()) << c.what;
  }
}

}  // namespace
