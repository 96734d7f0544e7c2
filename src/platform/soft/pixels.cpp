/*
 * Reads single pixels of a frame, and compares two frames byte by byte into a count and a box that
 * describe() puts into words.
 */
#include "platform/soft/pixels.h"

#include <algorithm>
#include <cstring>

namespace plat::soft {

plat::Color Pixels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

PixelDifference difference(const Pixels& a, const Pixels& b) {
  PixelDifference d;
  // The byte counts are compared too, since the loop below reads both buffers at offsets worked
  // out from a's size alone.
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
    d.sizes_differ = true;
    return d;
  }
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4;
      if (std::memcmp(&a.rgba[at], &b.rgba[at], 3) == 0) continue;
      if (d.pixels++ == 0) d.box = {x, y, 1, 1};
      const int x0 = std::min(d.box.x, x), y0 = std::min(d.box.y, y);
      // The far edges come from the old box: {5, 2, 1, 1} widened by a pixel at (3, 4) becomes {3,
      // 2, 3, 3}.
      d.box = {x0, y0, std::max(d.box.x + d.box.w, x + 1) - x0, std::max(d.box.y + d.box.h, y + 1) - y0};
    }
  return d;
}

std::string PixelDifference::describe() const {
  if (sizes_differ) return "the two pictures differ in size";
  if (pixels == 0) return "the same pixels";
  return std::to_string(pixels) + " pixels differ within " + std::to_string(box.w) + "x" + std::to_string(box.h) +
         " at (" + std::to_string(box.x) + ", " + std::to_string(box.y) + ")";
}

}  // namespace plat::soft
