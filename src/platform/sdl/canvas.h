#pragma once
// A small software canvas for the art the game paints itself: shapes are filled by their signed
// distance, so every edge is anti-aliased at whatever pixel size the window asks for.
#include <algorithm>
#include <cmath>
#include <vector>

struct SDL_Surface;

namespace plat::sdl {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};
inline Rgba rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
inline Rgba mix(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba with_alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

struct P {
  float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
inline float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float len(P a) { return std::sqrt(dot(a, a)); }

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Pixel coverage of a shape at signed distance d (negative inside).
inline float cover(float d) { return clamp01(0.5f - d); }

// Signed distances in pixels, negative inside.
inline float sd_round_box(P p, P c, P half, float r) {
  r = std::min(r, std::min(half.x, half.y));
  const float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float sd_circle(P p, P c, float r) { return len(p - c) - r; }
float sd_ellipse(P p, P center, P radii);
float sd_segment(P p, P a, P b);  // unsigned distance to the segment
float sd_polygon(P p, const std::vector<P>& v);

// Coverage values, one per pixel, for glyphs and soft shadows.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[y * w + x]; }
  float sample(float x, float y) const;  // bilinear, pixel centres at +0.5
  // The bounding box of the ink (coverage above a trace), or an empty box.
  bool ink_box(float& x0, float& y0, float& x1, float& y1) const;
};
// A box blur applied three times: close to a gaussian of about this radius.
Mask blurred(const Mask& m, int radius);

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0.0f) {}
  int width() const { return w_; }
  int height() const { return h_; }

  // Paints paint(x, y) at coverage cov(x, y) over every pixel of the box (x0, y0)–(x1, y1).
  template <class Cov, class Paint>
  void fill(Cov cov, Paint paint, float x0, float y0, float x1, float y1) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1))), iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        const float fx = x + 0.5f, fy = y + 0.5f;
        const float c = cov(fx, fy);
        if (c > 0) blend(x, y, paint(fx, fy), c);
      }
  }
  template <class Cov, class Paint>
  void fill(Cov cov, Paint paint) {
    fill(cov, paint, 0, 0, static_cast<float>(w_), static_cast<float>(h_));
  }

  // Paints a mask in one colour; the mask pixel (mx, my) lands at (mx + dx, my + dy).
  void paint_mask(const Mask& m, float dx, float dy, Rgba colour);
  // Paints a glyph mask so that its ink box is centred on (cx, cy) with the given ink height,
  // widths scaled by the same factor times squeeze; upside down turns it half a turn.
  void stamp(const Mask& m, float cx, float cy, float ink_height, Rgba colour, bool upside_down = false,
             float squeeze = 1.0f);

  void blend(int x, int y, Rgba c, float coverage) {
    float* d = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    const float a = std::min(1.0f, c.a * coverage), keep = 1 - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
  }
  // Straight-alpha RGBA32 pixels; the caller frees the surface.
  SDL_Surface* to_surface() const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied
};

}  // namespace plat::sdl
