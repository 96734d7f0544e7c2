#pragma once
// A small software canvas for the art the game paints itself: shapes are filled by their signed
// distance, so every edge is anti-aliased at whatever pixel size the window asks for.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/soft/surface.h"

namespace plat::soft {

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
  // Bilinear, pixel centres at +0.5.
  float sample(float x, float y) const {
    x -= 0.5f;
    y -= 0.5f;
    // floor, for the small values a mask is sampled at
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    x0 -= x < static_cast<float>(x0);
    y0 -= y < static_cast<float>(y0);
    const float fx = x - x0, fy = y - y0;
    float a00, a10, a01, a11;
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
      const float* p = &a[static_cast<std::size_t>(y0) * w + x0];
      a00 = p[0];
      a10 = p[1];
      a01 = p[w];
      a11 = p[w + 1];
    } else {
      a00 = at(x0, y0);
      a10 = at(x0 + 1, y0);
      a01 = at(x0, y0 + 1);
      a11 = at(x0 + 1, y0 + 1);
    }
    const float top = a00 * (1 - fx) + a10 * fx;
    const float bottom = a01 * (1 - fx) + a11 * fx;
    return top * (1 - fy) + bottom * fy;
  }
  // The bounding box of the ink (coverage above a trace), or an empty box.
  bool ink_box(float& x0, float& y0, float& x1, float& y1) const;
};
// A box blur applied three times: close to a gaussian of about this radius.
Mask blurred(const Mask& m, int radius);

// A rounded box for the fast fills: centre, half size and corner radius, in pixels.
struct RoundBox {
  P centre, half;
  float radius = 0;
  float sd(P p) const { return sd_round_box(p, centre, half, radius); }
  // Half the width of the set {sd <= t} on the row at vertical offset dy, or -1 where the row
  // misses it.
  float half_span(float dy, float t) const;
};

// A paint that is the same all along a row, so fills ask it once a row; it takes only y.
template <class F>
struct RowPaint {
  F f;
  Rgba operator()(float, float y) const { return f(y); }
};
template <class F>
RowPaint<F> by_row(F f) {
  return {f};
}
template <class T>
inline constexpr bool is_row_paint = false;
template <class F>
inline constexpr bool is_row_paint<RowPaint<F>> = true;

class Canvas {
 public:
  // The pixels are painted straight into a surface, which release() then hands over.
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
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

  // Fills by a rounded box's distance d: cov(d) is asked only where t_lo <= d <= t_hi; deeper
  // inside the coverage is 1 when `solid`, else 0; outside t_hi it is 0. Rows are cut to their
  // spans, so large boxes cost little more than their edges.
  template <class CovOfD, class Paint>
  void fill_box(const RoundBox& box, float t_lo, float t_hi, bool solid, CovOfD cov, Paint paint) {
    const int y0 = std::max(0, static_cast<int>(std::floor(box.centre.y - box.half.y - t_hi - 1)));
    const int y1 = std::min(h_, static_cast<int>(std::ceil(box.centre.y + box.half.y + t_hi + 1)));
    // As sd_round_box takes it.
    const float r = std::min(box.radius, std::min(box.half.x, box.half.y));
    struct Shared {
      int x0 = -1, x1 = 0, in0 = 0, in1 = 0;
      float least_qx = 0;
      std::vector<float> k;  // the edges' coverage, left run then right run
    } shared;
    for (int y = y0; y < y1; ++y) {
      const float fy = y + 0.5f, dy = std::fabs(fy - box.centre.y);
      const float outer = box.half_span(dy, t_hi);
      if (outer < 0) continue;
      const float inner = box.half_span(dy, t_lo);
      const int x0 = std::max(0, static_cast<int>(std::floor(box.centre.x - outer - 1)));
      const int x1 = std::min(w_, static_cast<int>(std::ceil(box.centre.x + outer + 1)));
      if constexpr (is_row_paint<Paint>) {
        // One colour for the whole row: the deep inside is a run of the same four bytes wherever
        // they replace what is there.
        const Rgba c = paint(0, fy);
        const Solid run = solid_of(c);
        auto deep = [&](int x) { return inner >= 0 && std::fabs(x + 0.5f - box.centre.x) < inner - 1; };
        // The deep pixels are one run about the centre; its ends are found by the same test.
        int in0 = x1, in1 = x1;
        if (inner >= 1) {
          in0 = std::clamp(static_cast<int>(box.centre.x - inner + 0.5f), x0, x1);
          while (in0 > x0 && deep(in0 - 1)) --in0;
          while (in0 < x1 && !deep(in0)) ++in0;
          in1 = std::clamp(static_cast<int>(box.centre.x + inner - 0.5f), in0, x1);
          while (in1 < x1 && deep(in1)) ++in1;
          while (in1 > in0 && !deep(in1 - 1)) --in1;
        }
        // Along the box's straight sides a pixel's distance depends on its column alone (the
        // row's qy is no larger than any of the pixels' qx, and not above 0), so such rows share
        // their edges' coverage with the last one worked out.
        const float qy = std::fabs(fy - box.centre.y) - box.half.y + r;
        const bool same = shared.x0 == x0 && shared.x1 == x1 && shared.in0 == in0 && shared.in1 == in1 &&
                          qy <= 0 && qy <= shared.least_qx;
        if (!same) {
          shared.k.clear();
          float least_qx = 1e30f;
          // Likewise along the top and bottom sides the distance is the row's alone (qx no
          // larger than qy, nor than 0): worked out at the first such pixel.
          float flat_k = 0;
          bool flat_known = false;
          auto work_out = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
              const float fx = x + 0.5f, qx = std::fabs(fx - box.centre.x) - box.half.x + r;
              least_qx = std::min(least_qx, qx);
              if (qx <= 0 && qx <= qy) {
                if (!flat_known) flat_k = cov(box.sd({fx, fy}));
                flat_known = true;
                shared.k.push_back(flat_k);
              } else {
                shared.k.push_back(cov(box.sd({fx, fy})));
              }
            }
          };
          work_out(x0, in0);
          work_out(in1, x1);
          if (qy <= 0 && qy <= least_qx) shared = {x0, x1, in0, in1, least_qx, std::move(shared.k)};
          else shared.x0 = -1;
        }
        const float* k = shared.k.data();
        auto edge = [&](int from, int to) {
          for (int x = from; x < to; ++x, ++k)
            if (*k > 0) blend(x, y, c, *k);
        };
        edge(x0, in0);
        if (solid && in1 > in0) put_run(in0, in1, y, c, run);
        edge(in1, x1);
      } else {
        for (int x = x0; x < x1; ++x) {
          const float fx = x + 0.5f;
          if (inner >= 0 && std::fabs(fx - box.centre.x) < inner - 1) {
            if (solid) blend(x, y, paint(fx, fy), 1);
            continue;
          }
          const float k = cov(box.sd({fx, fy}));
          if (k > 0) blend(x, y, paint(fx, fy), k);
        }
      }
    }
  }

  // Paints a mask in one colour; the mask pixel (mx, my) lands at (mx + dx, my + dy).
  void paint_mask(const Mask& m, float dx, float dy, Rgba colour);
  // Paints a glyph mask so that its ink box is centred on (cx, cy) with the given ink height,
  // widths scaled by the same factor times squeeze; upside down turns it half a turn.
  void stamp(const Mask& m, float cx, float cy, float ink_height, Rgba colour, bool upside_down = false,
             float squeeze = 1.0f);

  // Source-over in straight alpha, as the pixels are kept.
  [[gnu::always_inline]] void blend(int x, int y, Rgba c, float coverage) {
    std::uint8_t* d = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    const float sa = std::min(1.0f, c.a * coverage);
    if (sa <= 0) return;
    if (sa >= 0.999f || d[kA] == 0) {
      d[kR] = to_byte(c.r);
      d[kG] = to_byte(c.g);
      d[kB] = to_byte(c.b);
      d[kA] = to_byte(sa);
      return;
    }
    const float da = d[kA] / 255.0f * (1 - sa), oa = sa + da;
    const float ks = sa / oa, kd = da / oa / 255.0f;
    d[kR] = to_byte(c.r * ks + d[kR] * kd);
    d[kG] = to_byte(c.g * ks + d[kG] * kd);
    d[kB] = to_byte(c.b * ks + d[kB] * kd);
    d[kA] = to_byte(oa);
  }
  // A copy of the pixels as 0xAARRGGBB words, the format every device takes without converting.
  Surface to_surface() const;
  // The painted surface itself, without a copy; the canvas is done with.
  Surface release();
  // A row of straight-alpha pixels as ARGB8888 words keep them (bytes at kR, kG, kB, kA), for
  // painting that writes every pixel itself.
  std::uint8_t* row(int y) { return &px_[static_cast<std::size_t>(y) * w_ * 4]; }
  // Where each channel lies in a pixel's four bytes: those of one ARGB8888 word.
  static constexpr int kA = std::endian::native == std::endian::little ? 3 : 0;
  static constexpr int kR = std::endian::native == std::endian::little ? 2 : 1;
  static constexpr int kG = std::endian::native == std::endian::little ? 1 : 2;
  static constexpr int kB = std::endian::native == std::endian::little ? 0 : 3;
  [[gnu::always_inline]] static std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f);
  }
  // All the pixels, rows one after another, for copying a whole painting.
  std::uint8_t* data() { return px_; }
  const std::uint8_t* data() const { return px_; }
  std::size_t bytes() const { return static_cast<std::size_t>(w_) * h_ * 4; }

 private:
  // A colour blended at full coverage, worked out once: its bytes wherever it replaces the pixel.
  struct Solid {
    float sa;
    std::uint8_t bytes[4];
  };
  static Solid solid_of(Rgba c) {
    const float sa = std::min(1.0f, c.a);
    Solid s{sa, {}};
    s.bytes[kR] = to_byte(c.r);
    s.bytes[kG] = to_byte(c.g);
    s.bytes[kB] = to_byte(c.b);
    s.bytes[kA] = to_byte(sa);
    return s;
  }
  // blend(x, y, c, 1) with c's bytes already worked out.
  [[gnu::always_inline]] void put(int x, int y, Rgba c, const Solid& s) {
    std::uint8_t* d = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    if (s.sa <= 0) return;
    if (s.sa >= 0.999f || d[kA] == 0) {
      std::memcpy(d, s.bytes, 4);
      return;
    }
    blend(x, y, c, 1);
  }

  [[gnu::always_inline]] void put_run(int x0, int x1, int y, Rgba c, const Solid& s) {
    if (s.sa <= 0) return;
    std::uint8_t* d = &px_[(static_cast<std::size_t>(y) * w_ + x0) * 4];
    if (s.sa >= 0.999f) {
      std::uint32_t word;
      std::memcpy(&word, s.bytes, 4);
      for (int x = x0; x < x1; ++x, d += 4) std::memcpy(d, &word, 4);
      return;
    }
    // Over nothing yet painted, four pixels at a time.
    std::uint32_t word;
    std::memcpy(&word, s.bytes, 4);
    constexpr std::uint64_t kAlphas = std::uint64_t{0xFF} << (8 * kA) | std::uint64_t{0xFF} << (8 * kA + 32);
    int x = x0;
    for (; x + 4 <= x1; x += 4, d += 16) {
      std::uint64_t two[2];
      std::memcpy(two, d, 16);
      if (((two[0] | two[1]) & kAlphas) != 0) break;
      for (int i = 0; i < 4; ++i) std::memcpy(d + 4 * i, &word, 4);
    }
    for (; x < x1; ++x, d += 4)
      if (d[kA] == 0) std::memcpy(d, s.bytes, 4);
      else blend(x, y, c, 1);
  }

  int w_, h_;
  Surface surface_;
  std::vector<std::uint8_t> spare_;  // the pixels where no surface could be made
  std::uint8_t* px_ = nullptr;       // straight alpha, w_ * 4 bytes a row
};

}  // namespace plat::soft
