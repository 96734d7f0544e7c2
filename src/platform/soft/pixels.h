#pragma once
// A drawn frame read back, and how two of them differ: for tests, screenshots and the checks
// that a frame kept from the last one is the frame drawn whole.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace plat::soft {

// The drawn frame as RGBA bytes, row by row.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  plat::Color at(int x, int y) const;
};

// Where two pictures differ in colour (alpha aside): how many pixels, and the box that holds them.
struct PixelDifference {
  bool sizes_differ = false;
  long long pixels = 0;
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  } box;
  bool none() const { return !sizes_differ && pixels == 0; }
  std::string describe() const;
};
PixelDifference difference(const Pixels& a, const Pixels& b);

}  // namespace plat::soft
