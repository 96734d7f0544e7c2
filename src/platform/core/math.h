/*
 * Plain value types for points and 8-bit RGBA colours, compared member by member, with a few
 * opaque named colours.
 */
#pragma once
#include <cstdint>

namespace plat {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
  // Unlike Vec3, which starts at zero, a colour left unset is opaque white.
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color white{255, 255, 255, 255};
inline constexpr Color black{0, 0, 0, 255};
inline constexpr Color yellow{255, 221, 51, 255};
inline constexpr Color blue{64, 128, 255, 255};
inline constexpr Color red{230, 57, 57, 255};
inline constexpr Color green{40, 160, 80, 255};
inline constexpr Color grey{160, 160, 160, 255};
}  // namespace colors

}  // namespace plat
