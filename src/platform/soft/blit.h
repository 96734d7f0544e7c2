#pragma once
// The copies a frame is made of in software, straight into the window's pixels. A general
// library's blitters took most of a frame: a general path for every modulated copy, a new picture
// for each scaled or turned one. These handle just the formats the game draws with, in place.
#include <cstdint>

#include "platform/soft/geometry.h"

namespace plat::soft {

// Pixels being drawn on: 0x??RRGGBB words, the top byte neither read nor kept meaningful.
struct Raster {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;  // in words
  int width = 0, height = 0;
  Rect clip{0, 0, 0, 0};  // nothing outside it is touched; set_clip keeps it within the raster
  void set_clip(const Rect* box);  // null: the whole raster
};

// Art to copy: 0xAARRGGBB words with straight (not premultiplied) alpha. `opaque`: every alpha is
// 255, so a copy at full strength is plain memory.
struct Bitmap {
  const std::uint32_t* pixels = nullptr;
  int pitch = 0;  // in words
  int width = 0, height = 0;
  bool opaque = false;
};

// Coverage to lay a colour through: a byte a pixel, how much of the pixel the shape covers (text,
// kept so at a quarter of a colour picture's bytes).
struct Coverage {
  const std::uint8_t* pixels = nullptr;
  int pitch = 0;  // in bytes
  int width = 0, height = 0;
};

// How a copy lays its art down: each colour multiplied by r, g, b / 255, the alpha by a / 255;
// `blend` false writes the art's colours as they are (its alpha ignored).
struct Paint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool blend = true;
};

// `dst` in pixels; its corners are rounded to whole pixels. Where its size differs from the art's
// the art is stretched with a bilinear filter (colours weighted by their alpha, so edges do not
// darken).
void blit(Raster& to, const Bitmap& art, const FRect& dst, Paint paint);
// The same from a part of the art (`src` within it).
void blit_part(Raster& to, const Bitmap& art, const Rect& src, const FRect& dst, Paint paint);
// A picture kept narrowed, stretched over `dst` as the whole picture would be: the whole one's
// columns [mid_x, mid_x + mid_n) are all alike, and `art` keeps one of them (it is mid_n - 1
// columns narrower). Always filtered, so for a copy at the picture's own size use blit_part.
void blit_stretched_narrowed(Raster& to, const Bitmap& art, int mid_x, int mid_n, const FRect& dst, Paint paint);
// Turned `degrees` clockwise about `pivot` (relative to dst's corner), mirrored first if asked;
// sampled bilinearly, so turned edges are soft as the art's own are.
void blit_turned(Raster& to, const Bitmap& art, const FRect& dst, double degrees, FPoint pivot,
                 bool mirror_x, bool mirror_y, Paint paint);
// The colour paint.r, g, b laid through the coverage at whole pixel (x, y), pixel for pixel, its
// alpha the coverage times paint.a / 255: what a copy of the same art in that colour would give.
void blit_coverage(Raster& to, const Coverage& art, int x, int y, Paint paint);
// The whole pixels whose centres lie in `box`: those a stretched copy covers.
Rect pixel_centres(const FRect& box);
// A box of one colour, blended by its alpha or written as it is.
void fill(Raster& to, const Rect& box, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
          bool blend);
// A convex quadrilateral of one colour, blended (pixels whose centre lies inside).
void fill_quad(Raster& to, const FPoint corner[4], std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a);

}  // namespace plat::soft
