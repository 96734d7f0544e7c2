/*
 * Works out how far points lie from simple shapes, blurs and stamps coverage masks, and holds the
 * pixels painting goes into. Masks reach the canvas through fill, which asks for coverage at each
 * pixel centre and blends the colour by it. One pointer names the live pixels, whether a surface
 * or the spare buffer holds them.
 */
#include "platform/soft/canvas.h"


namespace plat::soft {

float sd_ellipse(P p, P c, P radii) {
  // The usual first-order estimate: exact on the outline, close enough for anti-aliasing.
  const P q = p - c;
  // Radii 4 and 2 with p 6 to the right give k0 = 1.5 and k1 = 6/16, so the result is 1.5 * 0.5 /
  // 0.375 = 2.
  const float k0 = len({q.x / radii.x, q.y / radii.y});
  const float k1 = len({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
  // Both lengths vanish at the centre, where the quotient would be 0/0.
  if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
  return k0 * (k0 - 1) / k1;
}

float sd_segment(P p, P a, P b) {
  const P pa = p - a, ba = b - a;
  // The floor keeps a segment of no length from dividing by zero; h is then 0 and the distance is
  // to a.
  const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f));
  return len(pa - ba * h);
}

float sd_polygon(P p, const std::vector<P>& v) {
  // The least distance stays squared until the end, so one root serves all edges. The polygon
  // needs at least one corner.
  float d = dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const P e = v[j] - v[i], w = p - v[i];
    const P b = w - e * clamp01(dot(w, e) / std::max(dot(e, e), 1e-9f));
    d = std::min(d, dot(b, b));
    // Taking one end with >= and the other with < counts a corner level with p once, not twice;
    // each crossing to one side of p flips the sign.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

bool Mask::ink_box(float& x0, float& y0, float& x1, float& y1) const {
  int minx = w, miny = h, maxx = -1, maxy = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a[y * w + x] > 0.02f) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
      }
  if (maxx < 0) return false;
  x0 = static_cast<float>(minx);
  y0 = static_cast<float>(miny);
  // The far edge lies past the last inked pixel: ink in columns 3 to 5 gives 3 and 6.
  x1 = static_cast<float>(maxx + 1);
  y1 = static_cast<float>(maxy + 1);
  return true;
}

Mask blurred(const Mask& m, int radius) {
  if (radius <= 0) return m;
  Mask out = m;
  std::vector<float> tmp(out.a.size());
  const float inv = 1.0f / (2 * radius + 1);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < m.h; ++y) {
      float acc = 0;
      for (int x = -radius; x <= radius; ++x) acc += out.at(x, y);
      for (int x = 0; x < m.w; ++x) {
        tmp[y * m.w + x] = acc * inv;
        // The window slides by one pixel, adding the entering value and dropping the leaving one,
        // so the cost doesn't grow with the radius. Ink spreads up to three radii, and what passes
        // the mask's border is lost.
        acc += out.at(x + radius + 1, y) - out.at(x - radius, y);
      }
    }
    for (int x = 0; x < m.w; ++x) {
      float acc = 0;
      for (int y = -radius; y <= radius; ++y) acc += y >= 0 && y < m.h ? tmp[y * m.w + x] : 0.0f;
      for (int y = 0; y < m.h; ++y) {
        out.a[y * m.w + x] = acc * inv;
        const int in = y + radius + 1, gone = y - radius;
        acc += (in < m.h ? tmp[in * m.w + x] : 0.0f) - (gone >= 0 ? tmp[gone * m.w + x] : 0.0f);
      }
    }
  }
  return out;
}

void Canvas::paint_mask(const Mask& m, float dx, float dy, Rgba colour) {
  fill([&](float x, float y) { return m.sample(x - dx, y - dy); }, [&](float, float) { return colour; }, dx, dy,
       dx + m.w, dy + m.h);
}

void Canvas::stamp(const Mask& m, float cx, float cy, float ink_height, Rgba colour, bool upside_down,
                   float squeeze) {
  float x0, y0, x1, y1;
  if (!m.ink_box(x0, y0, x1, y1)) return;
  const float s = ink_height / (y1 - y0), sx = s * squeeze;
  const float mcx = (x0 + x1) / 2, mcy = (y0 + y1) / 2;
  const float hw = (x1 - x0) / 2 * sx + 1, hh = (y1 - y0) / 2 * s + 1;
  // Negating both axes makes a half turn, not a mirror image.
  const float dir = upside_down ? -1.0f : 1.0f;
  fill(
      [&](float x, float y) {
        // Sampling a larger glyph down keeps it smooth; a wider footprint would blur it.
        return m.sample(mcx + dir * (x - cx) / sx, mcy + dir * (y - cy) / s);
      },
      [&](float, float) { return colour; }, cx - hw, cy - hh, cx + hw, cy + hh);
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), surface_(w, h) {
  // A new surface comes cleared, and its rows hold no padding.
  if (surface_) {
    px_ = reinterpret_cast<std::uint8_t*>(surface_.pixels());
    return;
  }
  // Clamped before multiplying, as a negative size would wrap to a huge one.
  spare_.assign(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4, 0);
  px_ = spare_.data();
}

Canvas::~Canvas() = default;

Surface Canvas::to_surface() const {
  Surface s(w_, h_);
  if (s) std::memcpy(s.pixels(), px_, bytes());
  return s;
}

Surface Canvas::release() {
  if (!surface_) return to_surface();
  Surface s = std::move(surface_);
  spare_.clear();
  // Nothing may be painted after this.
  px_ = nullptr;
  return s;
}

float RoundBox::half_span(float dy, float t) const {
  const float r = std::min(radius, std::min(half.x, half.y));
  const float grown = r + t;
  // Further in than the corner radius, the level set is a plain box with square corners.
  if (grown < 0) return dy <= half.y + t ? half.x + t : -1;
  const float straight = half.y - r, over = dy - straight;
  if (over <= 0) return half.x - r + grown;
  if (over > grown) return -1;
  // With half (10, 6), radius 4, t 0 and dy 3, over is 1 and the span 6 + sqrt(15), about 9.87.
  return half.x - r + std::sqrt(grown * grown - over * over);
}

}  // namespace plat::soft
