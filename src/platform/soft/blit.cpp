// The inner loops of a software frame. Colours are kept in 8 bits throughout; every division by
// 255 rounds, so a copy at full strength over anything gives the art back exactly and one at zero
// leaves the pixel as it was.
#include "platform/soft/blit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

// The row loops are written for the vectorizer, which GCC runs fully only at -O3.
#if defined(__GNUC__) && !defined(__clang__)
#define SPADE_HOT __attribute__((optimize("O3")))
#else
#define SPADE_HOT
#endif

namespace plat::soft {

void Raster::set_clip(const Rect* box) {
  Rect whole{0, 0, std::max(width, 0), std::max(height, 0)};
  if (!box) {
    clip = whole;
    return;
  }
  // In 64 bits: a box far off the raster must not wrap round onto it.
  const long long x0 = std::max<long long>(box->x, 0), y0 = std::max<long long>(box->y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(box->x) + std::max(box->w, 0), whole.w);
  const long long y1 = std::min<long long>(static_cast<long long>(box->y) + std::max(box->h, 0), whole.h);
  if (x0 >= x1 || y0 >= y1) {
    clip = Rect{0, 0, 0, 0};
    return;
  }
  clip = Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

namespace {

using u32 = std::uint32_t;
using i64 = long long;
using u16 = std::uint16_t;

constexpr u32 kOpaque = 0xFF000000u;

// x / 255, rounded, exact for x up to 255 * 255.
inline u32 div255(u32 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// A half-open range of whole pixels.
struct Span {
  int lo = 0, hi = 0;
  bool empty() const { return lo >= hi; }
};

// The raster's clip, kept within the raster whatever the caller set.
struct Window {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Window window_of(const Raster& to) {
  Window w;
  if (!to.pixels) return w;
  w.x0 = std::max(to.clip.x, 0);
  w.y0 = std::max(to.clip.y, 0);
  w.x1 = static_cast<int>(std::min<i64>(static_cast<i64>(to.clip.x) + std::max(to.clip.w, 0), to.width));
  w.y1 = static_cast<int>(std::min<i64>(static_cast<i64>(to.clip.y) + std::max(to.clip.h, 0), to.height));
  return w;
}

// The pixels whose centres lie in [from, to), within [lo, hi). Computed in doubles, so that far-off
// or not-a-number edges come out empty rather than as a wrapped integer.
Span centres(double from, double to, int lo, int hi) {
  const double a = std::max(std::ceil(from - 0.5), static_cast<double>(lo));
  const double b = std::min(std::ceil(to - 0.5), static_cast<double>(hi));
  if (!(a < b)) return {};
  return {static_cast<int>(a), static_cast<int>(b)};
}

inline u32 channel(u32 p, int shift) { return (p >> shift) & 255u; }

inline u32 pack(u32 r, u32 g, u32 b) { return kOpaque | r << 16 | g << 8 | b; }

// A colour of alpha `a` over the pixel d.
inline u32 over(u32 d, u32 r, u32 g, u32 b, u32 a) {
  const u32 keep = 255 - a;
  return pack(div255(r * a + channel(d, 16) * keep), div255(g * a + channel(d, 8) * keep),
              div255(b * a + channel(d, 0) * keep));
}

// The paint as multipliers, and whether it changes anything.
struct Tint {
  u32 r, g, b, a;
  bool plain;  // all 255: the art's colours and alpha as they are
  explicit Tint(const Paint& p)
      : r(p.r), g(p.g), b(p.b), a(p.a), plain(p.r == 255 && p.g == 255 && p.b == 255 && p.a == 255) {}
};

// ---- Rows copied pixel for pixel ----

// Four pixels at a time, each channel in a 16-bit lane: every product and sum of the blend fits
// in 16 bits (255 * a + 255 * (255 - a) at most). Plain vector types, so that any target's vector
// unit takes them.
using u16x8 = std::uint16_t __attribute__((vector_size(16)));
using u32x4 = u32 __attribute__((vector_size(16)));
constexpr int kRun = 8;

inline u16x8 div255(u16x8 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline u32x4 load4(const u32* p) {
  u32x4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store4(u32* p, u32x4 v) { std::memcpy(p, &v, sizeof v); }

// Each pixel's alpha in both its halves.
inline u16x8 alphas(u32x4 p) {
  const u32x4 a = p >> 24;
  return reinterpret_cast<u16x8>(a | a << 16);
}

// `Tinted`: colours and alpha multiplied by the tint first. `Covers`: the result is wholly opaque,
// so nothing of the pixel below is kept.
template <bool Tinted, bool Covers = false>
inline void blend4(u32* d, const u32* s, const Tint& t) {
  const u32x4 p = load4(s), q = load4(d);
  // Lanes of blue and red, and of green and alpha, from little-endian words.
  u16x8 br = reinterpret_cast<u16x8>(p) & 255, ga = reinterpret_cast<u16x8>(p) >> 8;
  if (Tinted) {
    const u16x8 tint_br = {u16(t.b), u16(t.r), u16(t.b), u16(t.r), u16(t.b), u16(t.r), u16(t.b), u16(t.r)};
    const u16x8 tint_ga = {u16(t.g), u16(t.a), u16(t.g), u16(t.a), u16(t.g), u16(t.a), u16(t.g), u16(t.a)};
    br = div255(br * tint_br);
    ga = div255(ga * tint_ga);
  }
  if (Covers) {
    store4(d, reinterpret_cast<u32x4>(br) | (reinterpret_cast<u32x4>(ga) & 255) << 8 | kOpaque);
    return;
  }
  const u16x8 a = Tinted ? alphas(reinterpret_cast<u32x4>(ga) << 8) : alphas(p), keep = 255 - a;
  const u16x8 out_br = div255(br * a + (reinterpret_cast<u16x8>(q) & 255) * keep);
  const u16x8 out_g = div255(ga * a + (reinterpret_cast<u16x8>(q) >> 8) * keep);
  store4(d, reinterpret_cast<u32x4>(out_br) | (reinterpret_cast<u32x4>(out_g) & 255) << 8 | kOpaque);
}

// Art is mostly wholly opaque or wholly clear (a card and its corners), so runs of either are
// written or passed over without the sums; at alpha 0 and 255 the sums would give the same.
template <bool Tinted>
SPADE_HOT void blend_row(u32* __restrict d, const u32* __restrict s, int n, const Tint& t) {
  int i = 0;
  for (; i + kRun <= n; i += kRun) {
    const u32x4 lo = load4(s + i), hi = load4(s + i + 4);
    const u32x4 both = lo & hi, either = lo | hi;
    const u32 all = (both[0] & both[1] & both[2] & both[3]) >> 24;
    const u32 any = (either[0] | either[1] | either[2] | either[3]) >> 24;
    if (any == 0 || (Tinted && t.a == 0)) continue;
    if (all == 255 && !Tinted) {
      store4(d + i, lo | kOpaque);
      store4(d + i + 4, hi | kOpaque);
    } else if (all == 255 && t.a == 255) {
      blend4<Tinted, true>(d + i, s + i, t);
      blend4<Tinted, true>(d + i + 4, s + i + 4, t);
    } else {
      blend4<Tinted>(d + i, s + i, t);
      blend4<Tinted>(d + i + 4, s + i + 4, t);
    }
  }
  for (; i < n; ++i) {
    const u32 p = s[i];
    if (Tinted) {
      d[i] = over(d[i], div255(channel(p, 16) * t.r), div255(channel(p, 8) * t.g), div255(channel(p, 0) * t.b),
                  div255((p >> 24) * t.a));
    } else {
      d[i] = over(d[i], channel(p, 16), channel(p, 8), channel(p, 0), p >> 24);
    }
  }
}

SPADE_HOT void write_row(u32* __restrict d, const u32* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | kOpaque;
}

SPADE_HOT void write_row_tinted(u32* __restrict d, const u32* __restrict s, int n, Tint t) {
  for (int i = 0; i < n; ++i) {
    const u32 p = s[i];
    d[i] = pack(div255(channel(p, 16) * t.r), div255(channel(p, 8) * t.g), div255(channel(p, 0) * t.b));
  }
}

// A row of art laid down pixel for pixel with the paint; `opaque`: every alpha in it is 255.
void lay_row(u32* d, const u32* s, int n, const Tint& t, bool blend, bool opaque) {
  if (t.plain && (opaque || !blend)) {
    if (opaque) {
      std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(u32));
    } else {
      write_row(d, s, n);
    }
  } else if (!blend) {
    write_row_tinted(d, s, n, t);
  } else if (t.plain) {
    blend_row<false>(d, s, n, t);
  } else {
    blend_row<true>(d, s, n, t);
  }
}

// The art's part `src` at whole pixel (x, y), clipped.
void copy_unscaled(const Window& w, Raster& to, const Bitmap& art, const Rect& src, i64 x, i64 y, Paint paint) {
  const i64 x0 = std::max<i64>(x, w.x0), x1 = std::min<i64>(x + src.w, w.x1);
  const i64 y0 = std::max<i64>(y, w.y0), y1 = std::min<i64>(y + src.h, w.y1);
  if (x0 >= x1 || y0 >= y1) return;
  const int n = static_cast<int>(x1 - x0);
  const Tint t(paint);
  for (i64 row = y0; row < y1; ++row) {
    const u32* s = art.pixels + (src.y + (row - y)) * static_cast<i64>(art.pitch) + src.x + (x0 - x);
    lay_row(to.pixels + row * to.pitch + x0, s, n, t, paint.blend, art.opaque);
  }
}

// ---- Bilinear sampling ----

// Positions in 16.16 fixed point; weights cut to 8 bits, so that the sums fit in 32 bits.
constexpr int kFrac = 16;
constexpr i64 kOne = i64{1} << kFrac;

// Fixed-point steps start afresh every this many screen columns.
constexpr int kAnchor = 64;
inline i64 fixed(double v) { return static_cast<i64>(std::llround(v * static_cast<double>(kOne))); }

// A colour sampled from the art, straight alpha.
struct Sample {
  u32 r, g, b, a;
};

// The four art pixels about a sampled point, and its place between them in 256ths.
struct Quad {
  u32 p00, p01, p10, p11;  // top left, top right, bottom left, bottom right
  u32 fx, fy;
};

// Where a 16.16 position falls: the pixel before it and the weight of the one after, rounded to
// the nearest 256th, so that a position a hair short of a pixel's centre takes that pixel.
struct Between {
  i64 at;
  u32 f;
  explicit Between(i64 pos) : at((pos + 128) >> kFrac), f(static_cast<u32>(((pos + 128) >> (kFrac - 8)) & 255)) {}
};

// p and q mixed by f / 256, all four channels at once, two to a word (each sum fits 16 bits).
inline u32 lerp(u32 p, u32 q, u32 f) {
  const u32 rb = (((p & 0xFF00FFu) * (256 - f) + (q & 0xFF00FFu) * f + 0x800080u) >> 8) & 0xFF00FFu;
  const u32 ag = (((p >> 8) & 0xFF00FFu) * (256 - f) + ((q >> 8) & 0xFF00FFu) * f + 0x800080u) & 0xFF00FF00u;
  return rb | ag;
}

inline u32 bilerp(const Quad& q) { return lerp(lerp(q.p00, q.p01, q.fx), lerp(q.p10, q.p11, q.fx), q.fy); }

// The four weighed by their alpha as well, so that the colour of clear pixels, never seen, does not
// darken an edge; the straight colour back.
inline Sample mix(const Quad& q) {
  const u32 w[4] = {(256 - q.fx) * (256 - q.fy), q.fx * (256 - q.fy), (256 - q.fx) * q.fy, q.fx * q.fy};
  const u32 p[4] = {q.p00, q.p01, q.p10, q.p11};
  u32 acc_a = 0, acc_r = 0, acc_g = 0, acc_b = 0;
  for (int i = 0; i < 4; ++i) {
    // Below 2^32: 65536 * 255 * 255 at most, the weights summing to 65536.
    const u32 wa = w[i] * (p[i] >> 24);
    acc_a += wa;
    acc_r += wa * channel(p[i], 16);
    acc_g += wa * channel(p[i], 8);
    acc_b += wa * channel(p[i], 0);
  }
  if (acc_a == 0) return {0, 0, 0, 0};
  const u32 half = acc_a / 2;
  return {(acc_r + half) / acc_a, (acc_g + half) / acc_a, (acc_b + half) / acc_a, (acc_a + 32768) >> 16};
}

// A sampled colour put down with the paint.
inline void put(u32& d, Sample s, const Tint& t, bool blend) {
  if (!t.plain) {
    s.r = div255(s.r * t.r);
    s.g = div255(s.g * t.g);
    s.b = div255(s.b * t.b);
    s.a = div255(s.a * t.a);
  }
  if (!blend || s.a == 255) {
    d = pack(s.r, s.g, s.b);
  } else if (s.a != 0) {
    d = over(d, s.r, s.g, s.b, s.a);
  }
}

// A sample put down, the common cases first: inside opaque art (no weighing by alpha) and wholly
// clear. Unblended, the alpha is ignored.
inline void put(u32& d, const Quad& q, const Tint& t, bool blend) {
  if (blend) {
    const u32 all = (q.p00 & q.p01 & q.p10 & q.p11) >> 24, any = (q.p00 | q.p01 | q.p10 | q.p11) >> 24;
    if (any == 0) return;
    if (all != 255) {
      put(d, mix(q), t, true);
      return;
    }
  }
  const u32 c = bilerp(q);
  if (t.plain) {
    d = c | kOpaque;
  } else {
    put(d, Sample{channel(c, 16), channel(c, 8), channel(c, 0), 255}, t, blend);
  }
}

// Four pixels' colours multiplied by their alpha, the alpha kept.
inline u32x4 premultiply4(u32x4 p) {
  const u16x8 a = alphas(p);
  const u16x8 br = div255((reinterpret_cast<u16x8>(p) & 255) * a);
  const u16x8 g = div255((reinterpret_cast<u16x8>(p) >> 8) * a);
  return reinterpret_cast<u32x4>(br) | (reinterpret_cast<u32x4>(g) & 255) << 8 | (p & kOpaque);
}

inline u32 premultiply(u32 p) {
  const u32 a = p >> 24;
  return (p & kOpaque) | div255(channel(p, 16) * a) << 16 | div255(channel(p, 8) * a) << 8 | div255(channel(p, 0) * a);
}

// p and q mixed by f / 256, four pixels at once.
inline u32x4 lerp4(u32x4 p, u32x4 q, u16x8 f) {
  const u16x8 keep = 256 - f;
  const u16x8 br = ((reinterpret_cast<u16x8>(p) & 255) * keep + (reinterpret_cast<u16x8>(q) & 255) * f + 128) >> 8;
  const u16x8 ga = ((reinterpret_cast<u16x8>(p) >> 8) * keep + (reinterpret_cast<u16x8>(q) >> 8) * f + 128) >> 8;
  return reinterpret_cast<u32x4>(br) | reinterpret_cast<u32x4>(ga) << 8;
}

inline u32x4 lerp4(u32x4 p, u32x4 q, u16 f) {
  const u16x8 fs = {f, f, f, f, f, f, f, f};
  return lerp4(p, q, fs);
}

// Four premultiplied colours over four pixels. Branch-free: at alpha 0 the colour is 0 and the
// pixel stays, at 255 nothing of it is kept.
inline u32x4 over4(u32x4 c, u32x4 d) {
  const u16x8 keep = 255 - alphas(c);
  const u16x8 br = (reinterpret_cast<u16x8>(c) & 255) + div255((reinterpret_cast<u16x8>(d) & 255) * keep);
  const u16x8 g = (reinterpret_cast<u16x8>(c) >> 8) + div255((reinterpret_cast<u16x8>(d) >> 8) * keep);
  return reinterpret_cast<u32x4>(br) | (reinterpret_cast<u32x4>(g) & 255) << 8 | kOpaque;
}

// Two rows of art mixed by f / 256 into `out`; premultiplied first when the alpha counts, so that
// clear pixels' colours, never seen, do not darken the edges next to them.
template <bool Premultiply>
SPADE_HOT void mix_rows(u32* __restrict out, const u32* __restrict top, const u32* __restrict bottom, int n, u32 f) {
  int i = 0;
  if (f == 0) {  // on a row of the art, as where only the width changes: nothing of the next row
    if (!Premultiply) {
      std::memcpy(out, top, static_cast<std::size_t>(n) * sizeof(u32));
      return;
    }
    for (; i + 4 <= n; i += 4) store4(out + i, premultiply4(load4(top + i)));
    for (; i < n; ++i) out[i] = premultiply(top[i]);
    return;
  }
  for (; i + 4 <= n; i += 4) {
    u32x4 p = load4(top + i), q = load4(bottom + i);
    if (Premultiply) p = premultiply4(p), q = premultiply4(q);
    store4(out + i, lerp4(p, q, static_cast<u16>(f)));
  }
  for (; i < n; ++i) out[i] = Premultiply ? lerp(premultiply(top[i]), premultiply(bottom[i]), f) : lerp(top[i], bottom[i], f);
}

// A premultiplied colour put down with the paint.
template <bool Plain>
inline void put_premultiplied(u32& d, u32 c, const Tint& t) {
  u32 a = c >> 24, r = channel(c, 16), g = channel(c, 8), b = channel(c, 0);
  if (!Plain) {
    a = div255(a * t.a);
    r = div255(div255(r * t.r) * t.a);
    g = div255(div255(g * t.g) * t.a);
    b = div255(div255(b * t.b) * t.a);
  }
  if (a == 0) return;
  if (a == 255) {
    d = pack(r, g, b);
    return;
  }
  // Premultiplied colours never pass their alpha, so these stay within 255.
  const u32 keep = 255 - a;
  d = pack(r + div255(channel(d, 16) * keep), g + div255(channel(d, 8) * keep), b + div255(channel(d, 0) * keep));
}

// A row of the art, already mixed between its two nearest rows, sampled across the screen row.
template <bool Blend, bool Plain>
SPADE_HOT void stretch_row(u32* d, const u32* line, int n, i64 u, i64 du, i64 last, const Tint& t) {
  int x = 0;
  if (Plain) {
    // Four at a time: the eight neighbours fetched one by one, then mixed and laid in vectors.
    for (; x + 4 <= n; x += 4) {
      u32x4 p, q;
      u16x8 f;
      for (int k = 0; k < 4; ++k, u += du) {
        const Between h(u);
        p[k] = line[std::clamp<i64>(h.at, 0, last)];
        q[k] = line[std::clamp<i64>(h.at + 1, 0, last)];
        f[2 * k] = f[2 * k + 1] = static_cast<u16>(h.f);
      }
      const u32x4 c = lerp4(p, q, f);
      store4(d + x, Blend ? over4(c, load4(d + x)) : c | kOpaque);
    }
  }
  for (; x < n; ++x, u += du) {
    const Between h(u);
    const i64 c0 = std::clamp<i64>(h.at, 0, last), c1 = std::clamp<i64>(h.at + 1, 0, last);
    const u32 c = lerp(line[c0], line[c1], h.f);
    if (Blend) {
      put_premultiplied<Plain>(d[x], c, t);
    } else if (Plain) {
      d[x] = c | kOpaque;
    } else {
      d[x] = pack(div255(channel(c, 16) * t.r), div255(channel(c, 8) * t.g), div255(channel(c, 0) * t.b));
    }
  }
}

// Calls f.template operator()<Blend, Plain>() for the paint's kind, so that each inner loop is
// made for it.
template <class F>
void by_kind(bool blend, const Tint& t, F&& f) {
  if (blend && t.plain) {
    f.template operator()<true, true>();
  } else if (blend) {
    f.template operator()<true, false>();
  } else if (t.plain) {
    f.template operator()<false, true>();
  } else {
    f.template operator()<false, false>();
  }
}

// A constant colour from a mixed row put down across d[0, n), as stretch_row would put it.
template <bool Blend, bool Plain>
void lay_constant(u32* d, int n, u32 c, const Tint& t) {
  if (Blend) {
    if (Plain && (c >> 24) == 255) {
      std::fill(d, d + n, c | kOpaque);
    } else if (!Plain || (c >> 24) != 0) {
      for (int i = 0; i < n; ++i) put_premultiplied<Plain>(d[i], c, t);
    }
  } else {
    std::fill(d, d + n, Plain ? c | kOpaque : pack(div255(channel(c, 16) * t.r), div255(channel(c, 8) * t.g),
                                                   div255(channel(c, 0) * t.b)));
  }
}

// Stretched in two passes per screen row: the two art rows about it mixed into one, then that one
// sampled across. The mixed row is kept between calls, so a copy allocates nothing once warm.
// With a middle (mid_n > 1), `art` keeps one column for the picture's columns [mid_x, mid_x +
// mid_n), all alike, and `src` is in the whole picture's columns: the middle is mixed once a row,
// and screen pixels sampled from it alone are laid as that one colour, which the filter would give.
void stretch_rows(Raster& to, const Bitmap& art, const Rect& src, const FRect& dst, const Tint& t,
                  bool blend, Span xs, Span ys, int mid_x = 0, int mid_n = 0) {
  static thread_local std::vector<u32> line;
  const double sx = static_cast<double>(src.w) / dst.w, sy = static_cast<double>(src.h) / dst.h;
  const i64 du = fixed(sx);
  const i64 u0 = fixed((xs.lo + 0.5 - dst.x) * sx - 0.5 + src.x);
  // Only the columns the screen row reaches; the art's edge pixels repeat beyond it.
  const i64 left = src.x, right = src.x + src.w - 1, top = src.y, bottom = src.y + src.h - 1;
  // A column to spare either side: the steps start afresh at every block of columns.
  const i64 c_lo = std::clamp(Between(u0).at - 1, left, right);
  const i64 c_hi = std::clamp(Between(u0 + du * (xs.hi - 1 - xs.lo)).at + 2, left, right);
  const int n = static_cast<int>(c_hi - c_lo + 1);
  if (line.size() < static_cast<std::size_t>(n)) line.resize(static_cast<std::size_t>(n));
  const bool premultiply = blend && !art.opaque;
  // Where each block of columns starts its steps, from the screen column alone: a pixel comes out
  // the same whatever box it is drawn within, and the steps drift little.
  const auto u_from = [&](int x) {
    const int block = static_cast<int>(std::floor(x / static_cast<double>(kAnchor))) * kAnchor;
    return fixed((block + 0.5 - dst.x) * sx - 0.5 + src.x) + du * (x - block) - (c_lo << kFrac);
  };
  if (mid_n < 2) mid_x = 0, mid_n = 0;
  const i64 mid_end = mid_x + mid_n;  // the first whole-picture column after the middle
  // The art's column for a whole-picture column.
  const auto column = [&](i64 c) { return !mid_n || c < mid_x ? c : c < mid_end ? mid_x : c - mid_n + 1; };
  // The screen columns whose both samples lie in the middle: [flat_lo, flat_hi).
  int flat_lo = xs.hi, flat_hi = xs.hi;
  if (mid_n) {
    for (int x = xs.lo; x < xs.hi; ++x) {
      const i64 at = Between(u_from(x)).at + c_lo;
      const bool flat = at >= mid_x && at + 1 < mid_end;
      if (flat && flat_lo == xs.hi) flat_lo = x;
      if (!flat && flat_lo != xs.hi) {
        flat_hi = x;
        break;
      }
    }
  }
  for (int y = ys.lo; y < ys.hi; ++y) {
    const Between v(fixed((y + 0.5 - dst.y) * sy - 0.5 + src.y));
    const u32* r0 = art.pixels + std::clamp(v.at, top, bottom) * art.pitch;
    const u32* r1 = art.pixels + std::clamp(v.at + 1, top, bottom) * art.pitch;
    // The mixed row over whole-picture columns [c_lo, c_hi], in up to three stretches.
    const auto mix = [&](i64 from, i64 upto) {  // [from, upto), none in the middle or all of it
      if (from >= upto) return;
      const i64 c = column(from);
      const int count = from >= mid_x && from < mid_end ? 1 : static_cast<int>(upto - from);
      u32* out = line.data() + (from - c_lo);
      if (premultiply) {
        mix_rows<true>(out, r0 + c, r1 + c, count, v.f);
      } else {
        mix_rows<false>(out, r0 + c, r1 + c, count, v.f);
      }
      if (count == 1 && upto - from > 1) std::fill(out + 1, out + (upto - from), out[0]);
    };
    if (mid_n) {
      mix(c_lo, std::min(c_hi + 1, static_cast<i64>(mid_x)));
      mix(std::max(c_lo, static_cast<i64>(mid_x)), std::min(c_hi + 1, mid_end));
      mix(std::max(c_lo, mid_end), c_hi + 1);
    } else {
      mix(c_lo, c_hi + 1);
    }
    const auto sample = [&](int x, int upto) {
      if (x >= upto) return;
      u32* d = to.pixels + static_cast<i64>(y) * to.pitch + x;
      const int m = upto - x;
      const i64 u = u_from(x);
      by_kind(blend, t, [&]<bool Blend, bool Plain>() { stretch_row<Blend, Plain>(d, line.data(), m, u, du, n - 1, t); });
    };
    for (int x = xs.lo; x < xs.hi;) {
      const int upto = std::min<i64>(xs.hi, (static_cast<i64>(std::floor(x / static_cast<double>(kAnchor))) + 1) * kAnchor);
      const int a = std::clamp(flat_lo, x, upto), b = std::clamp(flat_hi, a, upto);
      sample(x, a);
      if (a < b) {
        u32* d = to.pixels + static_cast<i64>(y) * to.pitch + a;
        const u32 c = line[static_cast<std::size_t>(std::max<i64>(mid_x, c_lo) - c_lo)];
        by_kind(blend, t, [&]<bool Blend, bool Plain>() { lay_constant<Blend, Plain>(d, b - a, c, t); });
      }
      sample(b, upto);
      x = upto;
    }
  }
}

bool usable(const Bitmap& art) { return art.pixels && art.width > 0 && art.height > 0 && art.pitch >= art.width; }

bool positive(float w, float h) { return w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h); }

// Whether `dst` is a box that can be drawn at all.
bool drawable(const Window& w, const FRect& dst) {
  return !w.empty() && positive(dst.w, dst.h) && std::isfinite(dst.x) && std::isfinite(dst.y);
}

// The window's pixels a stretched copy over `dst` covers; false when none.
bool stretched_spans(const Window& w, const FRect& dst, Span& xs, Span& ys) {
  xs = centres(dst.x, static_cast<double>(dst.x) + dst.w, w.x0, w.x1);
  ys = centres(dst.y, static_cast<double>(dst.y) + dst.h, w.y0, w.y1);
  return !xs.empty() && !ys.empty();
}

// The art's part `src` laid over the rect `dst`: pixel for pixel when the sizes agree, else stretched.
void place(Raster& to, const Bitmap& art, const Rect& src, const FRect& dst, Paint paint) {
  const Window w = window_of(to);
  if (!drawable(w, dst)) return;
  if (std::fabs(dst.w - src.w) < 0.5f && std::fabs(dst.h - src.h) < 0.5f) {
    // Far-off corners are left out before they are made whole numbers.
    if (std::fabs(dst.x) > 1e9f || std::fabs(dst.y) > 1e9f) return;
    copy_unscaled(w, to, art, src, std::llround(dst.x), std::llround(dst.y), paint);
    return;
  }
  // Where only one side changes (a card turning over, its width alone), the other is laid on whole
  // pixels as the unscaled copy lays it: the card keeps the rows it has at rest, unmixed.
  FRect d = dst;
  if (std::fabs(d.h - src.h) < 0.5f && std::fabs(d.y) < 1e9f) {
    d.y = static_cast<float>(std::llround(d.y));
    d.h = static_cast<float>(src.h);
  } else if (std::fabs(d.w - src.w) < 0.5f && std::fabs(d.x) < 1e9f) {
    d.x = static_cast<float>(std::llround(d.x));
    d.w = static_cast<float>(src.w);
  }
  Span xs, ys;
  if (stretched_spans(w, d, xs, ys)) stretch_rows(to, art, src, d, Tint(paint), paint.blend, xs, ys);
}

// ---- One colour ----

struct Ink {
  u32 colour, r, g, b, keep;
  bool solid;
  Ink(u32 r8, u32 g8, u32 b8, u32 a)
      : colour(pack(r8, g8, b8)), r(r8 * a), g(g8 * a), b(b8 * a), keep(255 - a), solid(a == 255) {}

  SPADE_HOT void lay(u32* __restrict d, int n) const {
    if (solid) {
      std::fill(d, d + n, colour);
      return;
    }
    // Four at a time in 16-bit lanes, as a blended copy.
    const u16x8 add_br = {u16(b), u16(r), u16(b), u16(r), u16(b), u16(r), u16(b), u16(r)};
    const u16x8 add_g = {u16(g), 0, u16(g), 0, u16(g), 0, u16(g), 0};
    const u16 k = static_cast<u16>(keep);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      const u16x8 q = reinterpret_cast<u16x8>(load4(d + i));
      const u16x8 br = div255((q & 255) * k + add_br), gg = div255((q >> 8) * k + add_g);
      store4(d + i, reinterpret_cast<u32x4>(br) | (reinterpret_cast<u32x4>(gg) & 255) << 8 | kOpaque);
    }
    for (; i < n; ++i) {
      const u32 p = d[i];
      d[i] = pack(div255(r + channel(p, 16) * keep), div255(g + channel(p, 8) * keep), div255(b + channel(p, 0) * keep));
    }
  }
};

// ---- Turns ----

// Quarter turns move whole pixels: each is read through the turned index, so nothing blurs.
void turn_quarters(const Window& w, Raster& to, const Bitmap& art, const FRect& dst, double px, double py, int k,
                   bool mirror_x, bool mirror_y, Paint paint) {
  static constexpr int kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
  const int c = kCos[k], s = kSin[k];
  // The turned rect's top left corner, from the extremes of its corners turned about the pivot.
  double left = INFINITY, top = INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    const double qx = static_cast<double>(dst.x) + (corner & 1 ? art.width : 0) - px;
    const double qy = static_cast<double>(dst.y) + (corner & 2 ? art.height : 0) - py;
    left = std::min(left, px + c * qx - s * qy);
    top = std::min(top, py + s * qx + c * qy);
  }
  const bool sideways = k % 2 == 1;
  const i64 ox = std::llround(left), oy = std::llround(top);
  const i64 tw = sideways ? art.height : art.width, th = sideways ? art.width : art.height;
  const i64 x0 = std::max<i64>(ox, w.x0), x1 = std::min<i64>(ox + tw, w.x1);
  const i64 y0 = std::max<i64>(oy, w.y0), y1 = std::min<i64>(oy + th, w.y1);
  if (x0 >= x1 || y0 >= y1) return;
  // The art pixel under the turned rect's first pixel, and the steps in the art for a step right and
  // a step down on screen; a mirror reverses the steps along its axis.
  const i64 W = art.width, H = art.height, pitch = art.pitch;
  i64 ax, ay, rx, ry, dx, dy;  // start, then (x, y) steps for right and for down
  switch (k) {
    case 0: ax = 0, ay = 0, rx = 1, ry = 0, dx = 0, dy = 1; break;
    case 1: ax = 0, ay = H - 1, rx = 0, ry = -1, dx = 1, dy = 0; break;
    case 2: ax = W - 1, ay = H - 1, rx = -1, ry = 0, dx = 0, dy = -1; break;
    default: ax = W - 1, ay = 0, rx = 0, ry = 1, dx = -1, dy = 0; break;
  }
  if (mirror_x) ax = W - 1 - ax, rx = -rx, dx = -dx;
  if (mirror_y) ay = H - 1 - ay, ry = -ry, dy = -dy;
  const i64 right = rx + ry * pitch, down = dx + dy * pitch;
  const Tint t(paint);
  // Each screen row is gathered from the art's column (or reversed row) into one line, then laid
  // down as an unturned copy's row is.
  static thread_local std::vector<u32> line;
  const int n = static_cast<int>(x1 - x0);
  if (line.size() < static_cast<std::size_t>(n)) line.resize(static_cast<std::size_t>(n));
  for (i64 y = y0; y < y1; ++y) {
    const u32* s = art.pixels + ay * pitch + ax + (y - oy) * down + (x0 - ox) * right;
    if (right != 1) {
      for (int i = 0; i < n; ++i, s += right) line[static_cast<std::size_t>(i)] = *s;
      s = line.data();
    }
    lay_row(to.pixels + y * to.pitch + x0, s, n, t, paint.blend, art.opaque);
  }
}

// The range of x where a + b * x lies strictly within (lo, hi), as doubles.
void narrow(double a, double b, double lo, double hi, double& from, double& to) {
  if (std::fabs(b) < 1e-12) {
    if (!(a > lo && a < hi)) from = INFINITY;
    return;
  }
  double e0 = (lo - a) / b, e1 = (hi - a) / b;
  if (e0 > e1) std::swap(e0, e1);
  from = std::max(from, e0);
  to = std::min(to, e1);
}

template <bool Blend>
SPADE_HOT void turn_rows(Raster& to, const Bitmap& art, Span xs, Span ys, double u_at[3], double v_at[3], const Tint& t) {
  // u = u_at[0] * X + u_at[1] * Y + u_at[2] at the screen point (X, Y); likewise v.
  const i64 W = art.width, H = art.height, pitch = art.pitch;
  const i64 du = fixed(u_at[0]), dv = fixed(v_at[0]);
  // Soft edges sample anything with a neighbour inside; hard ones only centres inside.
  const double lo = Blend ? -1.0 : -0.5, hi_u = Blend ? W : W - 0.5, hi_v = Blend ? H : H - 0.5;
  for (int y = ys.lo; y < ys.hi; ++y) {
    const double yc = y + 0.5;
    const double ua = u_at[1] * yc + u_at[2], va = v_at[1] * yc + v_at[2];
    double from = -INFINITY, upto = INFINITY;  // in screen X
    narrow(ua, u_at[0], lo, hi_u, from, upto);
    narrow(va, v_at[0], lo, hi_v, from, upto);
    // A pixel's margin either way: the per-pixel test below is the exact one.
    const Span run = centres(from - 1, upto + 1, xs.lo, xs.hi);
    if (run.empty()) continue;
    // Each block of columns starts its steps from the screen column alone: a pixel comes out the
    // same whatever box it is drawn within, and the steps drift little.
    const auto start = [&](int x, i64& u, i64& v) {
      const int block = static_cast<int>(std::floor(x / static_cast<double>(kAnchor))) * kAnchor;
      u = fixed(ua + u_at[0] * (block + 0.5)) + du * (x - block);
      v = fixed(va + v_at[0] * (block + 0.5)) + dv * (x - block);
    };
    i64 u, v;
    start(run.lo, u, v);
    u32* d = to.pixels + static_cast<i64>(y) * to.pitch;
    for (int x = run.lo; x < run.hi; ++x, u += du, v += dv) {
      if (x % kAnchor == 0) start(x, u, v);
      // Untinted, four at a time where all four lie inside opaque art (most of a card), by the
      // same sums as one at a time.
      if (Blend && t.plain && x + 4 <= run.hi && x % kAnchor + 4 <= kAnchor) {
        u32x4 p00, p01, p10, p11;
        u16x8 fx, fy;
        i64 uu = u, vv = v;
        int k = 0;
        for (; k < 4; ++k, uu += du, vv += dv) {
          const Between hk(uu), gk(vv);
          if (static_cast<std::uint64_t>(hk.at) >= static_cast<std::uint64_t>(W - 1) ||
              static_cast<std::uint64_t>(gk.at) >= static_cast<std::uint64_t>(H - 1))
            break;
          const u32* r0 = art.pixels + gk.at * pitch + hk.at;
          p00[k] = r0[0], p01[k] = r0[1], p10[k] = r0[pitch], p11[k] = r0[pitch + 1];
          if (((p00[k] & p01[k] & p10[k] & p11[k]) >> 24) != 255) break;
          fx[2 * k] = fx[2 * k + 1] = static_cast<u16>(hk.f);
          fy[2 * k] = fy[2 * k + 1] = static_cast<u16>(gk.f);
        }
        if (k == 4) {
          store4(d + x, lerp4(lerp4(p00, p01, fx), lerp4(p10, p11, fx), fy) | kOpaque);
          x += 3;
          u = uu - du, v = vv - dv;
          continue;
        }
      }
      const Between h(u), g(v);
      if (Blend) {
        // Unsigned compares: inside with all four neighbours, the common case; else beyond the
        // art is clear.
        Quad q{0, 0, 0, 0, h.f, g.f};
        if (static_cast<std::uint64_t>(h.at) < static_cast<std::uint64_t>(W - 1) &&
            static_cast<std::uint64_t>(g.at) < static_cast<std::uint64_t>(H - 1)) {
          const u32* r0 = art.pixels + g.at * pitch + h.at;
          q.p00 = r0[0], q.p01 = r0[1], q.p10 = r0[pitch], q.p11 = r0[pitch + 1];
        } else {
          if (h.at < -1 || h.at >= W || g.at < -1 || g.at >= H) continue;
          const auto pixel = [&](i64 ix, i64 iy) {
            return ix >= 0 && ix < W && iy >= 0 && iy < H ? art.pixels[iy * pitch + ix] : 0u;
          };
          q.p00 = pixel(h.at, g.at), q.p01 = pixel(h.at + 1, g.at);
          q.p10 = pixel(h.at, g.at + 1), q.p11 = pixel(h.at + 1, g.at + 1);
        }
        put(d[x], q, t, true);
      } else {
        if (((u + kOne / 2) >> kFrac) < 0 || ((u + kOne / 2) >> kFrac) >= W || ((v + kOne / 2) >> kFrac) < 0 ||
            ((v + kOne / 2) >> kFrac) >= H)
          continue;
        const i64 c0 = std::clamp<i64>(h.at, 0, W - 1), c1 = std::clamp<i64>(h.at + 1, 0, W - 1);
        const u32* r0 = art.pixels + std::clamp<i64>(g.at, 0, H - 1) * pitch;
        const u32* r1 = art.pixels + std::clamp<i64>(g.at + 1, 0, H - 1) * pitch;
        put(d[x], Quad{r0[c0], r0[c1], r1[c0], r1[c1], h.f, g.f}, t, false);
      }
    }
  }
}

void turn_any(const Window& w, Raster& to, const Bitmap& art, const FRect& dst, double px, double py,
              double degrees, bool mirror_x, bool mirror_y, Paint paint) {
  const double rad = degrees * (std::numbers::pi / 180.0), c = std::cos(rad), s = std::sin(rad);
  // The bounding box of the turned rect: (x, y) goes to the pivot plus (c*qx - s*qy, s*qx + c*qy).
  double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    const double qx = static_cast<double>(dst.x) + (corner & 1 ? dst.w : 0.0f) - px;
    const double qy = static_cast<double>(dst.y) + (corner & 2 ? dst.h : 0.0f) - py;
    const double x = px + c * qx - s * qy, y = py + s * qx + c * qy;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  const Span xs = centres(left, right, w.x0, w.x1), ys = centres(top, bottom, w.y0, w.y1);
  if (xs.empty() || ys.empty()) return;
  // A screen point turns back about the pivot to (px + c*X' + s*Y', py - s*X' + c*Y') with X' = X - px
  // and Y' = Y - py, is mirrored within dst and scaled into the art, pixel centres at whole numbers.
  const double fx = (mirror_x ? -1.0 : 1.0) * art.width / dst.w, fy = (mirror_y ? -1.0 : 1.0) * art.height / dst.h;
  const double lx = px - dst.x - c * px - s * py, ly = py - dst.y + s * px - c * py;  // dst-local at (0, 0)
  double u_at[3] = {c * fx, s * fx, (mirror_x ? (lx - dst.w) : lx) * fx - 0.5};
  double v_at[3] = {-s * fy, c * fy, (mirror_y ? (ly - dst.h) : ly) * fy - 0.5};
  const Tint t(paint);
  if (paint.blend) {
    turn_rows<true>(to, art, xs, ys, u_at, v_at, t);
  } else {
    turn_rows<false>(to, art, xs, ys, u_at, v_at, t);
  }
}

}  // namespace

Rect pixel_centres(const FRect& box) {
  const Span xs = centres(box.x, static_cast<double>(box.x) + box.w, INT_MIN / 2, INT_MAX / 2);
  const Span ys = centres(box.y, static_cast<double>(box.y) + box.h, INT_MIN / 2, INT_MAX / 2);
  return {xs.lo, ys.lo, xs.hi - xs.lo, ys.hi - ys.lo};
}

void blit(Raster& to, const Bitmap& art, const FRect& dst, Paint paint) {
  if (!usable(art)) return;
  place(to, art, Rect{0, 0, art.width, art.height}, dst, paint);
}

void blit_part(Raster& to, const Bitmap& art, const Rect& src, const FRect& dst, Paint paint) {
  if (!usable(art) || src.w <= 0 || src.h <= 0) return;
  // A part reaching past the art keeps its scale; only what is really there is drawn.
  const int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
  const int x1 = static_cast<int>(std::min<i64>(static_cast<i64>(src.x) + src.w, art.width));
  const int y1 = static_cast<int>(std::min<i64>(static_cast<i64>(src.y) + src.h, art.height));
  if (x0 >= x1 || y0 >= y1) return;
  const float kx = dst.w / static_cast<float>(src.w), ky = dst.h / static_cast<float>(src.h);
  const FRect inside{dst.x + static_cast<float>(x0 - src.x) * kx, dst.y + static_cast<float>(y0 - src.y) * ky,
                         static_cast<float>(x1 - x0) * kx, static_cast<float>(y1 - y0) * ky};
  place(to, art, Rect{x0, y0, x1 - x0, y1 - y0}, inside, paint);
}

void blit_stretched_narrowed(Raster& to, const Bitmap& art, int mid_x, int mid_n, const FRect& dst, Paint paint) {
  if (!usable(art) || mid_n < 1 || mid_x < 0 || mid_x >= art.width) return;
  const Window w = window_of(to);
  Span xs, ys;
  if (!drawable(w, dst) || !stretched_spans(w, dst, xs, ys)) return;
  stretch_rows(to, art, Rect{0, 0, art.width + mid_n - 1, art.height}, dst, Tint(paint), paint.blend, xs, ys, mid_x,
               mid_n);
}

void blit_turned(Raster& to, const Bitmap& art, const FRect& dst, double degrees, FPoint pivot,
                 bool mirror_x, bool mirror_y, Paint paint) {
  if (!usable(art)) return;
  const Window w = window_of(to);
  if (w.empty() || !positive(dst.w, dst.h) || !std::isfinite(degrees)) return;
  const double px = static_cast<double>(dst.x) + pivot.x, py = static_cast<double>(dst.y) + pivot.y;
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(dst.x) || !std::isfinite(dst.y)) return;
  if (std::fabs(px) > 1e9 || std::fabs(py) > 1e9 || std::fabs(dst.x) > 1e9 || std::fabs(dst.y) > 1e9) return;
  const double quarters = degrees / 90.0;
  const double whole_quarters = std::nearbyint(quarters);
  const bool unscaled = std::fabs(dst.w - art.width) < 0.5f && std::fabs(dst.h - art.height) < 0.5f;
  if (unscaled && std::fabs(quarters - whole_quarters) < 1e-9) {
    const int k = static_cast<int>(std::fmod(whole_quarters, 4.0) + 4) % 4;
    turn_quarters(w, to, art, dst, px, py, k, mirror_x, mirror_y, paint);
  } else {
    turn_any(w, to, art, dst, px, py, degrees, mirror_x, mirror_y, paint);
  }
}

void blit_coverage(Raster& to, const Coverage& art, int x, int y, Paint paint) {
  const Window w = window_of(to);
  const i64 x0 = std::max<i64>(x, w.x0), x1 = std::min<i64>(static_cast<i64>(x) + art.width, w.x1);
  const i64 y0 = std::max<i64>(y, w.y0), y1 = std::min<i64>(static_cast<i64>(y) + art.height, w.y1);
  if (x0 >= x1 || y0 >= y1 || paint.a == 0) return;
  const u32 r = paint.r, g = paint.g, b = paint.b, strength = paint.a, solid = pack(r, g, b);
  for (i64 row = y0; row < y1; ++row) {
    const std::uint8_t* s = art.pixels + (row - y) * static_cast<i64>(art.pitch) + (x0 - x);
    u32* d = to.pixels + row * to.pitch + x0;
    for (i64 i = 0, n = x1 - x0; i < n; ++i) {
      const u32 c = s[i];
      if (c == 0) continue;
      const u32 a = strength == 255 ? c : div255(c * strength);
      d[i] = a == 255 ? solid : over(d[i], r, g, b, a);
    }
  }
}

void fill(Raster& to, const Rect& box, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
          bool blend) {
  const Window w = window_of(to);
  if (w.empty() || box.w <= 0 || box.h <= 0 || (blend && a == 0)) return;
  const int x0 = std::max(box.x, w.x0), y0 = std::max(box.y, w.y0);
  const int x1 = static_cast<int>(std::min<i64>(static_cast<i64>(box.x) + box.w, w.x1));
  const int y1 = static_cast<int>(std::min<i64>(static_cast<i64>(box.y) + box.h, w.y1));
  if (x0 >= x1 || y0 >= y1) return;
  const Ink ink(r, g, b, blend ? a : 255);
  for (int y = y0; y < y1; ++y) ink.lay(to.pixels + static_cast<i64>(y) * to.pitch + x0, x1 - x0);
}

void fill_quad(Raster& to, const FPoint corner[4], std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a) {
  const Window w = window_of(to);
  if (w.empty() || !corner || a == 0) return;
  double top = corner[0].y, bottom = corner[0].y;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(corner[i].x) || !std::isfinite(corner[i].y)) return;
    top = std::min<double>(top, corner[i].y);
    bottom = std::max<double>(bottom, corner[i].y);
  }
  const Span ys = centres(top, bottom, w.y0, w.y1);
  const Ink ink(r, g, b, a);
  for (int y = ys.lo; y < ys.hi; ++y) {
    // Where the row's centre line crosses the edges; a convex outline is crossed twice at most, and
    // each edge counts its upper end but not its lower one, so rows of shared corners are not doubled.
    const double c = y + 0.5;
    double left = INFINITY, right = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      // Taken from its upper end, so that quads sharing an edge find the same crossings on it.
      FPoint p = corner[i], q = corner[(i + 1) % 4];
      if (q.y < p.y) std::swap(p, q);
      if (!(c >= p.y && c < q.y)) continue;
      const double x = p.x + (c - p.y) * (static_cast<double>(q.x) - p.x) / (static_cast<double>(q.y) - p.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    const Span xs = centres(left, right, w.x0, w.x1);
    if (!xs.empty()) ink.lay(to.pixels + static_cast<i64>(y) * to.pitch + xs.lo, xs.hi - xs.lo);
  }
}

}  // namespace plat::soft
