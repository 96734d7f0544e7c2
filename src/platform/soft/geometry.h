#pragma once
// Boxes and points in pixels, for the software renderer and the backends that show its frames.
namespace plat::soft {

// Whole pixels: the corner and the size. Empty when either side is not positive.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};
struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
};
struct FPoint {
  float x = 0, y = 0;
};

// How a copy mirrors its art, before it is turned; the two may be combined.
enum Flip : int { kNoFlip = 0, kFlipX = 1, kFlipY = 2 };

inline bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// The part both boxes hold, in *out (which may be either of them); false when it is empty. With
// an empty box `out` is left empty; else it holds the overlap's corner and a size that may not be
// positive.
inline bool intersect(const Rect& a, const Rect& b, Rect* out) {
  if (empty(a) || empty(b)) {
    out->w = out->h = 0;
    return false;
  }
  const int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
  const int x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w;
  const int y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
  *out = {x0, y0, x1 - x0, y1 - y0};
  return !empty(*out);
}

// The smallest box holding both; an empty one adds nothing.
inline Rect unite(const Rect& a, const Rect& b) {
  if (empty(a)) return empty(b) ? Rect{} : b;
  if (empty(b)) return a;
  const int x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
  const int x1 = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
  const int y1 = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace plat::soft
