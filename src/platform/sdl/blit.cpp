/*
 * Paints bitmaps, rectangles and four-cornered shapes into a Raster of 32-bit pixels in software.
 * The drawing functions limit their loops by position or by the clip box, work out a colour for
 * each pixel, and hand it to put, which tints, clips and blends it. Scaled and turned pictures
 * work backwards: for each target pixel, sample reads the matching place in the art. The clip must
 * lie inside the raster, since it is the one bounds check before memory is written.
 */
#include "platform/sdl/blit.h"
#include <algorithm>
#include <cmath>
namespace plat::sdl {
void Raster::set_clip(const SDL_Rect* box) {
  const SDL_Rect all{0, 0, width, height};
  if (!box) { clip = all; return; }
  // A box wholly outside the raster leaves an empty clip, so later drawing changes nothing.
  if (!SDL_IntersectRect(box, &all, &clip)) clip = {0, 0, 0, 0};
}
namespace {
// Divides by 255 with rounding, for x up to 255 * 255. Blending 100 over 200 at alpha 128 gives x
// = 38200, and the result is 150.
inline std::uint32_t d255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
void put(Raster& to, int x, int y, float r, float g, float b, float a, const Paint& p) {
  if (x < to.clip.x || y < to.clip.y || x >= to.clip.x + to.clip.w || y >= to.clip.y + to.clip.h) return;
  std::uint32_t& d = to.pixels[y * to.pitch + x];
  const std::uint32_t R = std::lround(r * p.r / 255), G = std::lround(g * p.g / 255), B = std::lround(b * p.b / 255);
  // Without blending the source alpha is ignored, so even transparent pixels overwrite the target.
  const std::uint32_t A = p.blend ? std::lround(a * p.a / 255) : 255;
  if (A == 0) return;
  if (A == 255) { d = 0xFF000000u | R << 16 | G << 8 | B; return; }
  const std::uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
  d = 0xFF000000u | d255(R * A + dr * (255 - A)) << 16 | d255(G * A + dg * (255 - A)) << 8 | d255(B * A + db * (255 - A));
}
// Bilinear read at (u, v), where whole numbers are texel centres counted from the corner of src.
// Colours are weighted by alpha and divided by it at the end, so the hidden colour of transparent
// texels does not bleed into edges. With clampe the border texels repeat; otherwise texels outside
// src count as transparent and the edge fades.
void sample(const Bitmap& art, const SDL_Rect& src, float u, float v, bool clampe, float& r, float& g, float& b, float& a) {
  const int x0 = (int)std::floor(u), y0 = (int)std::floor(v); const float fx = u - x0, fy = v - y0;
  r = g = b = a = 0;
  for (int j = 0; j < 2; ++j) for (int i = 0; i < 2; ++i) {
    int x = x0 + i, y = y0 + j; float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
    if (clampe) { x = std::clamp(x, 0, src.w - 1); y = std::clamp(y, 0, src.h - 1); }
    else if (x < 0 || y < 0 || x >= src.w || y >= src.h) continue;
    const std::uint32_t px = art.pixels[(y + src.y) * art.pitch + x + src.x];
    const float pa = art.opaque ? 255.f : (float)(px >> 24);
    a += w * pa; r += w * pa * ((px >> 16) & 255); g += w * pa * ((px >> 8) & 255); b += w * pa * (px & 255);
  }
  if (a > 0) { r /= a; g /= a; b /= a; }
}
}  // namespace
void blit_part(Raster& to, const Bitmap& art, const SDL_Rect& src, const SDL_FRect& dst, Paint paint) {
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
  // Nearly equal sizes are copied texel for texel at a rounded origin, which keeps the art sharp.
  if (std::fabs(dst.w - src.w) < 0.5f && std::fabs(dst.h - src.h) < 0.5f) {
    const int ox = std::lround(dst.x), oy = std::lround(dst.y);
    for (int y = 0; y < src.h; ++y) for (int x = 0; x < src.w; ++x) {
      const std::uint32_t px = art.pixels[(y + src.y) * art.pitch + x + src.x];
      put(to, ox + x, oy + y, (px >> 16) & 255, (px >> 8) & 255, px & 255, art.opaque ? 255 : px >> 24, paint);
    }
    return;
  }
  // Covers the pixels whose centres lie in dst: x 10.3 with width 20 gives 10 to 29. Boxes sharing
  // an edge neither overlap nor leave a gap.
  const int x0 = std::max(to.clip.x, (int)std::ceil(dst.x - 0.5f)), x1 = std::min(to.clip.x + to.clip.w, (int)std::ceil(dst.x + dst.w - 0.5f));
  const int y0 = std::max(to.clip.y, (int)std::ceil(dst.y - 0.5f)), y1 = std::min(to.clip.y + to.clip.h, (int)std::ceil(dst.y + dst.h - 0.5f));
  for (int y = y0; y < y1; ++y) for (int x = x0; x < x1; ++x) {
    float r, g, b, a;
    sample(art, src, (x + 0.5f - dst.x) * src.w / dst.w - 0.5f, (y + 0.5f - dst.y) * src.h / dst.h - 0.5f, true, r, g, b, a);
    put(to, x, y, r, g, b, a, paint);
  }
}
void blit(Raster& to, const Bitmap& art, const SDL_FRect& dst, Paint paint) { blit_part(to, art, {0, 0, art.width, art.height}, dst, paint); }
void blit_turned(Raster& to, const Bitmap& art, const SDL_FRect& dst, double degrees, SDL_FPoint pivot, bool mx, bool my, Paint paint) {
  if (dst.w <= 0 || dst.h <= 0) return;
  const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const float px = dst.x + pivot.x, py = dst.y + pivot.y;
  // Distance from the pivot to the farthest corner, plus a pixel, so the loop covers the picture
  // at any angle.
  const float rr = std::hypot(std::max(pivot.x, dst.w - pivot.x), std::max(pivot.y, dst.h - pivot.y)) + 1;
  const int x0 = std::max(to.clip.x, (int)std::floor(px - rr)), x1 = std::min(to.clip.x + to.clip.w, (int)std::ceil(px + rr));
  const int y0 = std::max(to.clip.y, (int)std::floor(py - rr)), y1 = std::min(to.clip.y + to.clip.h, (int)std::ceil(py + rr));
  const SDL_Rect src{0, 0, art.width, art.height};
  for (int y = y0; y < y1; ++y) for (int x = x0; x < x1; ++x) {
    const double dx = x + 0.5 - px, dy = y + 0.5 - py;
    // Turns the pixel centre back by the angle, into the unturned box. Mirroring follows, about
    // the middle of the box rather than the pivot.
    double lx = c * dx + s * dy + pivot.x, ly = -s * dx + c * dy + pivot.y;
    if (mx) { lx = dst.w - lx; }
    if (my) { ly = dst.h - ly; }
    if (lx < -0.5 || ly < -0.5 || lx > dst.w + 0.5 || ly > dst.h + 0.5) continue;
    float r, g, b, al;
    sample(art, src, (float)(lx * art.width / dst.w - 0.5), (float)(ly * art.height / dst.h - 0.5), false, r, g, b, al);
    // Skipping empty samples matters when blending is off, as put would write them as opaque
    // black.
    if (al > 0) put(to, x, y, r, g, b, al, paint);
  }
}
void fill(Raster& to, const SDL_Rect& box, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, bool blend) {
  SDL_Rect o; if (!SDL_IntersectRect(&box, &to.clip, &o)) return;
  Paint p{255, 255, 255, 255, blend};
  for (int y = o.y; y < o.y + o.h; ++y) for (int x = o.x; x < o.x + o.w; ++x) put(to, x, y, r, g, b, a, p);
}
void fill_quad(Raster& to, const SDL_FPoint v[4], std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  float x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) { x0 = std::min(x0, v[i].x); x1 = std::max(x1, v[i].x); y0 = std::min(y0, v[i].y); y1 = std::max(y1, v[i].y); }
  Paint p{};
  for (int y = std::max(to.clip.y, (int)std::floor(y0)); y < std::min(to.clip.y + to.clip.h, (int)std::ceil(y1)); ++y)
    for (int x = std::max(to.clip.x, (int)std::floor(x0)); x < std::min(to.clip.x + to.clip.w, (int)std::ceil(x1)); ++x) {
      const float X = x + 0.5f, Y = y + 0.5f; int pos = 0, neg = 0;
      // The cross product tells which side of each edge the pixel centre is on. Being on one side
      // of all four means inside, whichever way round the corners run; this suits convex shapes
      // with corners in outline order. Zero counts for both signs, so centres on an edge are
      // painted.
      for (int i = 0; i < 4; ++i) { const SDL_FPoint A = v[i], B = v[(i + 1) % 4]; const float cr = (B.x - A.x) * (Y - A.y) - (B.y - A.y) * (X - A.x); pos += cr >= 0; neg += cr <= 0; }
      if (pos == 4 || neg == 4) put(to, x, y, r, g, b, a, p);
    }
}
}  // namespace plat::sdl
