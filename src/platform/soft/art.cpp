#include "platform/soft/art.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/soft/canvas.h"
#include "platform/soft/fonts.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plat::soft {
namespace {

using Sdf = std::function<float(float, float)>;

const Rgba kRed = rgb(196, 24, 38);
const Rgba kBlack = rgb(22, 22, 30);
const Rgba kGreen = rgb(14, 124, 52);
const Rgba kBlue = rgb(22, 84, 204);
const Rgba kShadow = rgb(0, 0, 0);
const char* const kSuitGlyph[4] = {"\xE2\x99\xA3", "\xE2\x99\xA6", "\xE2\x99\xA5", "\xE2\x99\xA0"};

auto paint(Rgba c) {
  return by_row([c](float) { return c; });
}
template <class Sd>
auto inside(Sd sd) {
  return [sd](float x, float y) { return cover(sd(x, y)); };
}
// The band of width `width` just inside a shape's edge.
template <class Sd>
auto edge(Sd sd, float width) {
  return [sd, width](float x, float y) {
    const float d = sd(x, y);
    return cover(d) - cover(d + width);
  };
}

Mask mask_of(int w, int h, const Sdf& sd) {
  Mask m;
  m.w = w;
  m.h = h;
  m.a.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.a[y * w + x] = cover(sd(x + 0.5f, y + 0.5f));
  return m;
}

// A shape's distances sampled once per pixel of the canvas's box (x0, y0)–(x1, y1), for a shape
// that several fills or layers reuse; outside the box it is far away. Asked at pixel centres.
struct Sampled {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::shared_ptr<std::vector<float>> d;
  float operator()(float x, float y) const {
    const int ix = static_cast<int>(x) - x0, iy = static_cast<int>(y) - y0;
    return ix < 0 || iy < 0 || ix >= w || iy >= h ? 1e9f : (*d)[static_cast<std::size_t>(iy) * w + ix];
  }
};
template <class Sd>
Sampled sampled(const Canvas& c, Sd sd, float x0, float y0, float x1, float y1) {
  // The pixels Canvas::fill visits for that box.
  Sampled s;
  s.x0 = std::max(0, static_cast<int>(std::floor(x0)));
  s.y0 = std::max(0, static_cast<int>(std::floor(y0)));
  s.w = std::max(0, std::min(c.width(), static_cast<int>(std::ceil(x1))) - s.x0);
  s.h = std::max(0, std::min(c.height(), static_cast<int>(std::ceil(y1))) - s.y0);
  s.d = std::make_shared<std::vector<float>>(static_cast<std::size_t>(s.w) * s.h);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      (*s.d)[static_cast<std::size_t>(y) * s.w + x] = sd(s.x0 + x + 0.5f, s.y0 + y + 0.5f);
  return s;
}
template <class Sd>
Sampled sampled(const Canvas& c, Sd sd) {
  return sampled(c, sd, 0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()));
}

RoundBox round_box(P centre, P half, float radius) { return {centre, half, radius}; }
RoundBox circle(P centre, float radius) { return {centre, {radius, radius}, radius}; }
// The same box with its edge moved in by `by` pixels.
RoundBox inset(const RoundBox& b, float by) {
  return {b.centre, {b.half.x - by, b.half.y - by}, std::max(0.0f, b.radius - by)};
}

template <class Paint>
void solid(Canvas& c, const RoundBox& b, Paint p) {
  c.fill_box(b, -0.5f, 0.5f, true, [](float d) { return cover(d); }, p);
}
// The band of width `width` just inside the box's edge.
template <class Paint>
void ring(Canvas& c, const RoundBox& b, float width, Paint p) {
  c.fill_box(b, -width - 0.5f, 0.5f, false, [width](float d) { return cover(d) - cover(d + width); }, p);
}

// A soft shadow dropped by (dx, dy) pixels and spread over about `blur` pixels each side of the
// edge: a falloff on the distance, close to a blurred copy at a fraction of the cost.
void drop_shadow(Canvas& c, RoundBox b, float dx, float dy, float blur, float alpha) {
  b.centre = b.centre + P{dx, dy};
  const float spread = std::max(1.0f, 0.8f * blur);
  c.fill_box(b, -spread, spread, true, [spread](float d) { return 1 - smoothstep(-spread, spread, d); },
             paint(with_alpha(kShadow, alpha)));
}

// Paintings that many pictures start from on a blank canvas: every face and back of one size has
// the same shadowed card under it, and shapes of one size cast the same shadow. The last few
// used are kept, small ones only, and copied in whole instead of painted again.
class Starts {
 public:
  using Key = std::array<float, 12>;
  static constexpr std::size_t kEntries = 8, kBudget = 1536 * 1024, kLargest = 512 * 1024;

  template <class Painting>
  void paint(Canvas& blank, const Key& key, Painting painting) {
    const std::size_t bytes = blank.bytes();
    if (bytes == 0 || bytes > kLargest) {
      painting(blank);
      return;
    }
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      for (std::size_t i = 0; i < kept_.size(); ++i) {
        Entry& e = kept_[i];
        if (e.w != blank.width() || e.h != blank.height() || std::memcmp(e.key.data(), key.data(), sizeof key) != 0)
          continue;
        std::memcpy(blank.data(), e.px.data(), bytes);
        std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i), kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return;
      }
    }
    painting(blank);
    const std::lock_guard<std::mutex> hold(mutex_);
    kept_.insert(kept_.begin(), Entry{key, blank.width(), blank.height(), {blank.data(), blank.data() + bytes}});
    std::size_t total = 0, keep = 0;
    while (keep < kept_.size() && keep < kEntries && total + kept_[keep].px.size() <= kBudget)
      total += kept_[keep++].px.size();
    kept_.resize(keep);
  }

 private:
  struct Entry {
    Key key;
    int w, h;
    std::vector<std::uint8_t> px;
  };
  std::mutex mutex_;
  std::vector<Entry> kept_;  // the latest used first
};
Starts& starts() {
  static Starts s;
  return s;
}

enum StartKind { kCardStart = 1, kShadowStart = 2 };

// drop_shadow on a canvas nothing has been painted on yet.
void first_shadow(Canvas& blank, const RoundBox& b, float dx, float dy, float blur, float alpha) {
  const Starts::Key key{kShadowStart, b.centre.x, b.centre.y, b.half.x, b.half.y, b.radius, dx, dy, blur, alpha, 0, 0};
  starts().paint(blank, key, [&](Canvas& c) { drop_shadow(c, b, dx, dy, blur, alpha); });
}

// Suits as plain geometry in a unit box, for a machine without the fonts.
Mask suit_geometry(int suit, int size) {
  const float s = static_cast<float>(size);
  auto at = [s](float u, float v) { return P{(u + 0.5f) * s, (v + 0.5f) * s}; };
  auto heart = [&](P p, bool flip) {
    if (flip) p.y = s - p.y;
    const float r = 0.26f * s;
    const float d = std::min(sd_circle(p, at(-0.24f, -0.16f), r), sd_circle(p, at(0.24f, -0.16f), r));
    return std::min(d, sd_polygon(p, {at(-0.49f, -0.08f), at(0.49f, -0.08f), at(0, 0.48f)}));
  };
  const std::vector<P> stem{at(-0.2f, 0.5f), at(0.2f, 0.5f), at(0, 0.05f)};
  return mask_of(size, size, [&](float x, float y) {
    const P p{x, y};
    switch (suit) {
      case 0: {
        const float r = 0.21f * s;
        float d = std::min({sd_circle(p, at(0, -0.26f), r), sd_circle(p, at(-0.25f, 0.06f), r),
                            sd_circle(p, at(0.25f, 0.06f), r)});
        return std::min(d, sd_polygon(p, stem));
      }
      case 1:
        return sd_polygon(p, {at(0, -0.5f), at(0.38f, 0), at(0, 0.5f), at(-0.38f, 0)});
      case 2:
        return heart(p, false);
      default:
        return std::min(heart({p.x, p.y + 0.1f * s}, true), sd_polygon(p, stem));
    }
  });
}

Mask suit_mask(Fonts& fonts, int suit, float ink_height) {
  if (fonts.ready()) return fonts.ink_mask(kSuitGlyph[suit], false, ink_height);
  return suit_geometry(suit, std::max(4, static_cast<int>(ink_height * 1.2f)));
}

// Stamps a mask at an ink height, narrowed when it would be wider than max_width.
void stamp_fit(Canvas& c, const Mask& m, float cx, float cy, float h, float max_width, Rgba colour,
               bool upside_down = false) {
  float x0, y0, x1, y1;
  if (!m.ink_box(x0, y0, x1, y1)) return;
  const float width = (x1 - x0) * h / (y1 - y0);
  c.stamp(m, cx, cy, h, colour, upside_down, width > max_width ? max_width / width : 1.0f);
}

std::vector<P> star(P c, float outer, float inner, int points, float turn = 0) {
  std::vector<P> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = turn + static_cast<float>(i) * 3.14159265f / points - 3.14159265f / 2;
    const float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

// ---- cards ----

struct CardBox {
  float pad, w, h;
  P centre() const { return {pad + w / 2, pad + h / 2}; }
  float radius() const { return std::max(2.0f, 0.065f * w); }
  float x(float f) const { return pad + f * w; }
  float y(float f) const { return pad + f * h; }
  RoundBox shape() const { return round_box(centre(), {w / 2, h / 2}, radius()); }
};

// The card, white on a grey edge over its shadow, on a canvas nothing has been painted on yet.
void card_base(Canvas& blank, const CardBox& box) {
  const Starts::Key key{kCardStart, box.pad, box.w, box.h, 0, 0, 0, 0, 0, 0, 0, 0};
  starts().paint(blank, key, [&](Canvas& c) {
    const RoundBox card = box.shape();
    drop_shadow(c, card, 0, 0.012f * box.h, 0.04f * box.h, 0.45f);
    solid(c, card, paint(rgb(150, 150, 158)));
    const float top = box.pad, h = box.h;
    solid(c, inset(card, std::max(1.0f, 0.012f * box.w)),
          by_row([&](float y) { return mix(rgb(255, 255, 255), rgb(243, 241, 236), (y - top) / h); }));
  });
}

const char* rank_text(int value) {
  static const char* const names[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  return names[value - 2];
}

// Pip places for 2..10 as (column, row) fractions of the card; lower-half pips stand upside down.
const std::vector<P>& pip_layout(int value) {
  constexpr float L = 0.335f, C = 0.5f, R = 0.665f;
  constexpr float top = 0.21f, bottom = 0.79f, mid = 0.5f;
  constexpr float q1 = 0.403f, q3 = 0.597f;
  static const std::array<std::vector<P>, 9> layouts{{
      {{C, top}, {C, bottom}},
      {{C, top}, {C, mid}, {C, bottom}},
      {{L, top}, {R, top}, {L, bottom}, {R, bottom}},
      {{L, top}, {R, top}, {C, mid}, {L, bottom}, {R, bottom}},
      {{L, top}, {R, top}, {L, mid}, {R, mid}, {L, bottom}, {R, bottom}},
      {{L, top}, {R, top}, {C, 0.35f}, {L, mid}, {R, mid}, {L, bottom}, {R, bottom}},
      {{L, top}, {R, top}, {C, 0.35f}, {L, mid}, {R, mid}, {C, 0.65f}, {L, bottom}, {R, bottom}},
      {{L, top}, {R, top}, {L, q1}, {R, q1}, {C, mid}, {L, q3}, {R, q3}, {L, bottom}, {R, bottom}},
      {{L, top}, {R, top}, {C, 0.306f}, {L, q1}, {R, q1}, {L, q3}, {R, q3}, {C, 0.694f}, {L, bottom}, {R, bottom}},
  }};
  return layouts[value - 2];
}

// A suit's ink: red and black, or with the four-colour deck green clubs and blue diamonds, so
// that no two suits share one.
Rgba suit_ink(int suit, const PictureStyle& style) {
  if (style.four_colour && suit == 0) return kGreen;
  if (style.four_colour && suit == 1) return kBlue;
  return suit == 1 || suit == 2 ? kRed : kBlack;
}

// A court card's headpiece in a box of w by h pixels centred at c: the king's crown of three
// points, the queen's coronet of round arches under a jewel, the jack's plumed cap. Different
// outlines, so that the rank shows even where the letter is too small to read.
float sd_headpiece(int value, P p, P c, float w, float h) {
  auto at = [&](float u, float v) { return P{c.x + u * w, c.y + v * h}; };
  const float r = 0.09f * h;
  if (value == 13) {
    const float band = sd_round_box(p, at(0, 0.32f), {0.42f * w, 0.15f * h}, 0.05f * h);
    const float points = sd_polygon(p, {at(-0.42f, 0.25f), at(-0.42f, -0.22f), at(-0.2f, 0.06f), at(0, -0.36f),
                                        at(0.2f, 0.06f), at(0.42f, -0.22f), at(0.42f, 0.25f)});
    const float balls = std::min({sd_circle(p, at(-0.42f, -0.28f), r), sd_circle(p, at(0, -0.42f), r),
                                  sd_circle(p, at(0.42f, -0.28f), r)});
    return std::min({band, points, balls});
  }
  if (value == 12) {
    const float band = sd_round_box(p, at(0, 0.34f), {0.4f * w, 0.13f * h}, 0.06f * h);
    float arches = 1e9f;
    for (float u : {-0.26f, 0.0f, 0.26f}) arches = std::min(arches, sd_circle(p, at(u, 0.12f), 0.16f * w));
    const float jewel = sd_circle(p, at(0, -0.32f), 1.2f * r);
    return std::min({band, arches, jewel});
  }
  // The cap: a dome on a brim, and a feather sweeping up and back from it.
  const float dome = std::max(sd_ellipse(p, at(-0.06f, 0.3f), {0.34f * w, 0.62f * h}), p.y - at(0, 0.3f).y);
  const float brim = sd_round_box(p, at(-0.04f, 0.34f), {0.46f * w, 0.09f * h}, 0.08f * h);
  const P root = at(0.14f, 0.14f), ab = at(0.5f, -0.5f) - root;
  const float t = clamp01(dot(p - root, ab) / dot(ab, ab));
  const float feather = len(p - (root + ab * t)) - (0.11f - 0.08f * t) * w;  // narrowing to its tip
  return std::min({dome, brim, feather});
}

// own_ink: the suit has an ink of its own in the four-colour deck, and the frame a tint of it.
void paint_court(Canvas& c, const CardBox& box, int suit, int value, Rgba ink, bool own_ink, Fonts& fonts) {
  const P centre{box.x(0.5f), box.y(0.5f)}, half{0.25f * box.w, 0.4f * box.h};
  const float r = 0.05f * box.w;
  const RoundBox frame = round_box(centre, half, r);
  const float top = centre.y - half.y, height = 2 * half.y;
  const bool red = suit == 1 || suit == 2;
  const Rgba warm = own_ink ? mix(rgb(255, 255, 255), ink, 0.08f) : red ? rgb(253, 236, 226) : rgb(236, 240, 250);
  const Rgba deep = own_ink ? mix(rgb(255, 255, 255), ink, 0.2f) : red ? rgb(246, 212, 196) : rgb(210, 220, 240);
  solid(c, frame, by_row([&](float y) {
    const float t = std::fabs((y - top) / height - 0.5f) * 2;  // pale in the middle, deeper at the ends
    return mix(warm, deep, t * t);
  }));
  ring(c, frame, std::max(1.0f, 0.018f * box.w), paint(ink));
  const float in = 0.035f * box.w;
  ring(c, round_box(centre, {half.x - in, half.y - in}, r * 0.6f), std::max(1.0f, 0.01f * box.w),
       paint(with_alpha(ink, 0.45f)));

  // Headpiece, in gold outlined in the suit's ink.
  const P crown_at{box.x(0.5f), box.y(0.22f)};
  const float crown_w = 0.4f * box.w, crown_h = 0.15f * box.h;
  const float cx0 = crown_at.x - crown_w, cx1 = crown_at.x + crown_w;
  const float cy0 = crown_at.y - crown_h, cy1 = crown_at.y + crown_h;
  const Sampled crown = sampled(
      c, [&](float x, float y) { return sd_headpiece(value, {x, y}, crown_at, crown_w, crown_h); }, cx0, cy0, cx1, cy1);
  c.fill(inside(crown), [&](float, float y) {
    return mix(rgb(255, 226, 120), rgb(214, 150, 30), clamp01((y - cy0) / (cy1 - cy0)));
  }, cx0, cy0, cx1, cy1);
  c.fill(edge(crown, std::max(1.0f, 0.014f * box.w)), paint(ink), cx0, cy0, cx1, cy1);

  // The monogram: the rank's letter, bold, in a box of the suit's ink.
  const P mono_at{box.x(0.5f), box.y(0.425f)};
  const RoundBox mono = round_box(mono_at, {0.15f * box.w, 0.095f * box.h}, 0.03f * box.w);
  solid(c, mono, paint(rgb(255, 255, 255)));
  ring(c, mono, std::max(1.0f, 0.02f * box.w), paint(ink));
  if (fonts.ready()) {
    const char letter[2] = {rank_text(value)[0], 0};
    const float letter_h = 0.13f * box.h;
    stamp_fit(c, fonts.ink_mask(letter, true, letter_h), mono_at.x, mono_at.y, letter_h, 0.22f * box.w, ink);
  }
  // A large suit under it, the first thing seen of the card.
  const float pip_h = 0.27f * box.h;
  const Mask pip = suit_mask(fonts, suit, pip_h);
  stamp_fit(c, pip, box.x(0.5f), box.y(0.68f), pip_h, 0.44f * box.w, ink);
}

void paint_face(Canvas& c, const CardBox& box, int index, Fonts& fonts, const PictureStyle& style) {
  const int suit = index / 13, value = index % 13 + 2;
  const Rgba ink = suit_ink(suit, style);
  card_base(c, box);

  // Corner index, and the same turned half round in the opposite corner.
  const float rank_h = 0.12f * box.h, suit_h = 0.088f * box.h;
  const float cx = box.x(0.11f), rank_y = box.y(0.045f) + rank_h / 2;
  const float suit_y = rank_y + rank_h / 2 + 0.03f * box.h + suit_h / 2;
  const Mask corner_suit = suit_mask(fonts, suit, suit_h);
  auto mirror_x = [&](float x) { return 2 * box.pad + box.w - x; };
  auto mirror_y = [&](float y) { return 2 * box.pad + box.h - y; };
  if (fonts.ready()) {
    const Mask rank = fonts.ink_mask(rank_text(value), true, rank_h);
    stamp_fit(c, rank, cx, rank_y, rank_h, 0.17f * box.w, ink);
    stamp_fit(c, rank, mirror_x(cx), mirror_y(rank_y), rank_h, 0.17f * box.w, ink, true);
  }
  c.stamp(corner_suit, cx, suit_y, suit_h, ink);
  c.stamp(corner_suit, mirror_x(cx), mirror_y(suit_y), suit_h, ink, true);

  if (value <= 10) {
    const float pip_h = (value >= 9 ? 0.125f : 0.135f) * box.h;
    const Mask pip = suit_mask(fonts, suit, pip_h);
    for (const P& p : pip_layout(value)) c.stamp(pip, box.x(p.x), box.y(p.y), pip_h, ink, p.y > 0.5f);
  } else if (value == 14) {
    const float ace_h = (suit == 3 ? 0.42f : 0.34f) * box.h;
    c.stamp(suit_mask(fonts, suit, ace_h), box.x(0.5f), box.y(0.5f), ace_h, ink);
  } else {
    paint_court(c, box, suit, value, ink, style.four_colour && suit < 2, fonts);
  }
}

void paint_back(Canvas& c, const CardBox& box, Fonts& fonts) {
  card_base(c, box);
  const float inset = 0.07f * box.w;
  const P centre = box.centre(), half{box.w / 2 - inset, box.h / 2 - inset};
  const float r = 0.045f * box.w;
  const RoundBox field = round_box(centre, half, r);
  const float reach = len(half);
  solid(c, field, [&](float x, float y) {
    return mix(rgb(34, 70, 150), rgb(14, 32, 86), smoothstep(0.1f, 1.0f, len(P{x, y} - centre) / reach));
  });
  // Two crossing sets of diagonal lines, and a finer set between them.
  const float spacing = std::max(4.0f, 0.11f * box.w), line = std::max(0.8f, 0.018f * box.w);
  auto lattice = [&](float x, float y, float offset, float width) {
    auto dist = [&](float u) { return std::fabs(u - std::floor(u) - 0.5f) * spacing / 1.41421f; };
    const float u = (x - centre.x + y - centre.y) / spacing + offset, v = (x - centre.x - y + centre.y) / spacing + offset;
    return std::max(cover(dist(u) - width / 2), cover(dist(v) - width / 2));
  };
  // The pattern rides in the paint's alpha, so the box fill keeps it inside the field.
  solid(c, field, [&](float x, float y) { return rgb(110, 150, 230, 0.55f * lattice(x, y, 0, line)); });
  solid(c, field, [&](float x, float y) { return rgb(110, 150, 230, 0.22f * lattice(x, y, 0.5f, line * 0.5f)); });
  ring(c, round_box(centre, {half.x - 0.045f * box.w, half.y - 0.045f * box.w}, r * 0.7f),
       std::max(1.0f, 0.014f * box.w), paint(rgb(205, 218, 255, 0.85f)));
  // The emblem: a spade in an oval medallion.
  const P radii{0.23f * box.w, 0.15f * box.h};
  const float ox0 = centre.x - radii.x - 2, ox1 = centre.x + radii.x + 2;
  const float oy0 = centre.y - radii.y - 2, oy1 = centre.y + radii.y + 2;
  const Sampled oval = sampled(c, [&](float x, float y) { return sd_ellipse({x, y}, centre, radii); }, ox0, oy0, ox1, oy1);
  c.fill(inside(oval), [&](float x, float y) {
    return mix(rgb(22, 48, 118), rgb(10, 24, 70), clamp01(len(P{x, y} - centre) / radii.x));
  }, ox0, oy0, ox1, oy1);
  c.fill(edge(oval, std::max(1.0f, 0.016f * box.w)), paint(rgb(205, 218, 255, 0.9f)), ox0, oy0, ox1, oy1);
  const float spade_h = 0.14f * box.h;
  c.stamp(suit_mask(fonts, 3, spade_h), centre.x, centre.y, spade_h, rgb(205, 218, 255));
}

// ---- table and dialog pictures ----

}  // namespace

namespace {

// The cloth's shade at each x of a row: mix(centre, rim, smoothstep(0.1, 1.45, distance)), where
// ny2 is the row's share of the distance squared. Four at a time where the processor can, by the
// very same operations.
void felt_shades(const float* xs, int count, float mid_x, float ny2, Rgba centre, Rgba rim, float* r, float* g,
                 float* b) {
  constexpr float e0 = 0.1f, e1 = 1.45f;
  int i = 0;
#ifdef __SSE2__
  const __m128 vmid = _mm_set1_ps(mid_x), vny2 = _mm_set1_ps(ny2), k85 = _mm_set1_ps(0.85f);
  const __m128 ve0 = _mm_set1_ps(e0), vspan = _mm_set1_ps(e1 - e0), zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
  const __m128 three = _mm_set1_ps(3), two = _mm_set1_ps(2);
  for (; i + 4 <= count; i += 4) {
    const __m128 nx = _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(xs + i), vmid), vmid);
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(nx, nx), k85), vny2));
    const __m128 t = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(d, ve0), vspan), zero), one);
    const __m128 k = _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(three, _mm_mul_ps(two, t)));
    auto channel = [&](float from, float to, float* out) {
      _mm_storeu_ps(out + i, _mm_add_ps(_mm_set1_ps(from), _mm_mul_ps(_mm_set1_ps(to - from), k)));
    };
    channel(centre.r, rim.r, r);
    channel(centre.g, rim.g, g);
    channel(centre.b, rim.b, b);
  }
#endif
  for (; i < count; ++i) {
    const float nx = (xs[i] - mid_x) / mid_x;
    const Rgba c = mix(centre, rim, smoothstep(e0, e1, std::sqrt(nx * nx * 0.85f + ny2)));
    r[i] = c.r;
    g[i] = c.g;
    b[i] = c.b;
  }
}

}  // namespace

// The cloth covers the whole view and is painted before the first frame, so it is painted row by
// row in whole numbers rather than by the general fill. Its shading changes slowly across a row:
// it is worked out every few pixels and stepped in between. Colours are in 1/256 of a level.
void paint_felt(std::uint32_t* pixels, int pitch, int w, int h) { paint_felt_part(pixels, pitch, w, h, 0, 0, w, h); }

void paint_felt_part(std::uint32_t* pixels, int pitch, int w, int h, int part_x, int part_y, int part_w, int part_h) {
  const Rgba centre = rgb(42, 124, 74), rim = rgb(11, 54, 31), line_colour = rgb(150, 220, 170);
  const P mid{w / 2.0f, h / 2.0f}, ring_radii{0.36f * w, 0.36f * h};
  const float line = std::max(1.0f, h * 0.003f);
  constexpr int kStep = 16;
  constexpr float kFixed = 255.0f * 256.0f;
  const int px0 = std::max(0, part_x), py0 = std::max(0, part_y);
  const int px1 = std::min(w, part_x + part_w), py1 = std::min(h, part_y + part_h);
  if (px0 >= px1 || py0 >= py1) return;
  // The shading is set at fixed steps from the cloth's left edge, so a part comes out as the
  // same pixels of the whole.
  const int first_step = px0 / kStep * kStep;
  // A row's shades at the ends of its steps, worked out together before the row is painted.
  const int steps = (px1 - first_step + kStep - 1) / kStep;
  std::vector<float> anchor_x(static_cast<std::size_t>(steps) + 1), ends(3 * anchor_x.size());
  for (int k = 0; k <= steps; ++k) anchor_x[k] = std::min(first_step + k * kStep, w) + 0.5f;
  float* const end_r = ends.data();
  float* const end_g = end_r + anchor_x.size();
  float* const end_b = end_g + anchor_x.size();
  for (int y = py0; y < py1; ++y) {
    const float fy = y + 0.5f, ny = (fy - mid.y) / mid.y;
    // The part's row, indexed by the cloth's x less part_x: only [px0, px1) is written.
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y - part_y) * pitch);
    felt_shades(anchor_x.data(), steps + 1, mid.x, ny * ny, centre, rim, end_r, end_g, end_b);
    for (int k = 0, x0 = first_step; x0 < px1; ++k, x0 += kStep) {
      const int n = std::min(kStep, w - x0);
      auto fixed = [](float v) { return static_cast<int>(v * kFixed); };
      // A whole step divides by a power of two, which a multiply does to the same bits.
      const float per = n == kStep ? 1.0f / kStep : 0;
      auto slope = [&](const float* end) {
        const float rise = end[k + 1] - end[k];
        return fixed(n == kStep ? rise * per : rise / n);
      };
      const int r0 = fixed(end_r[k]), g0 = fixed(end_g[k]), b0 = fixed(end_b[k]);
      const int dr = slope(end_r), dg = slope(end_g), db = slope(end_b);
      // Plain shading: a grain or weave of a level or two cannot be seen, and would make every
      // screenshot several times larger. Between two shades of the cloth every level is in
      // range: no clamping, and whole spans of a fixed length, which the compiler does several
      // pixels at a time.
      auto span = [&](int from_i, int to_i) {
        for (int i = from_i; i < to_i; ++i)
          row[x0 + i - part_x] = 0xFF000000u | static_cast<std::uint32_t>((r0 + dr * i + 128) >> 8) << 16 |
                        static_cast<std::uint32_t>((g0 + dg * i + 128) >> 8) << 8 |
                        static_cast<std::uint32_t>((b0 + db * i + 128) >> 8);
      };
      const int lo = std::max(0, px0 - x0), hi = std::min(n, px1 - x0);
      if (lo == 0 && hi == kStep) {
#ifdef __SSE2__
        // The levels stepped along by adding, four pixels a time.
        __m128i vr = _mm_setr_epi32(r0 + 128, r0 + dr + 128, r0 + 2 * dr + 128, r0 + 3 * dr + 128);
        __m128i vg = _mm_setr_epi32(g0 + 128, g0 + dg + 128, g0 + 2 * dg + 128, g0 + 3 * dg + 128);
        __m128i vb = _mm_setr_epi32(b0 + 128, b0 + db + 128, b0 + 2 * db + 128, b0 + 3 * db + 128);
        const __m128i sr = _mm_set1_epi32(4 * dr), sg = _mm_set1_epi32(4 * dg), sb = _mm_set1_epi32(4 * db);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (int i = 0; i < kStep; i += 4) {
          const __m128i px = _mm_or_si128(
              _mm_or_si128(opaque, _mm_slli_epi32(_mm_srai_epi32(vr, 8), 16)),
              _mm_or_si128(_mm_slli_epi32(_mm_srai_epi32(vg, 8), 8), _mm_srai_epi32(vb, 8)));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x0 + i - part_x), px);
          vr = _mm_add_epi32(vr, sr);
          vg = _mm_add_epi32(vg, sg);
          vb = _mm_add_epi32(vb, sb);
        }
#else
        span(0, kStep);
#endif
      } else {
        span(lo, hi);
      }
    }
    // A faint line marks the playing area. The ellipse lies at least |k - 1| × its short radius
    // from a point at k times its size, so only two short runs of each row can touch it.
    const float ey = (fy - mid.y) / ring_radii.y, band = (line / 2 + 1) / std::min(ring_radii.x, ring_radii.y);
    const float in = std::max(0.0f, 1 - band), lo = in * in - ey * ey, hi = (1 + band) * (1 + band) - ey * ey;
    if (hi <= 0) continue;
    const float inner = std::sqrt(std::max(0.0f, lo)) * ring_radii.x, outer = std::sqrt(hi) * ring_radii.x;
    const int left_from = std::max(0, static_cast<int>(std::floor(mid.x - outer)) - 1);
    const int left_to = std::min(w, static_cast<int>(std::ceil(mid.x - inner)) + 1);
    const int right_from = std::max(left_to, static_cast<int>(std::floor(mid.x + inner)) - 1);
    const int right_to = std::min(w, static_cast<int>(std::ceil(mid.x + outer)) + 1);
    for (const auto& [from_x, to_x] : {std::pair{left_from, left_to}, std::pair{right_from, right_to}}) {
      for (int x = std::max(from_x, px0); x < std::min(to_x, px1); ++x) {
        const float k = cover(std::fabs(sd_ellipse({x + 0.5f, fy}, mid, ring_radii)) - line / 2) * 0.09f;
        if (k <= 0) continue;
        std::uint32_t out = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
          const int shift = 16 - 8 * ch;
          const float was = static_cast<float>((row[x - part_x] >> shift) & 0xFF) / 255.0f;
          const float target = ch == 0 ? line_colour.r : ch == 1 ? line_colour.g : line_colour.b;
          out |= std::uint32_t{Canvas::to_byte(was + (target - was) * k)} << shift;
        }
        row[x - part_x] = out;
      }
    }
  }
}

namespace {

// The dialog pictures are drawn in a unit square centred in the box.
struct Square {
  float ox, oy, s;
  P at(float u, float v) const { return {ox + u * s, oy + v * s}; }
  float len(float f) const { return f * s; }
};
Square square_in(const Canvas& c) {
  const float s = static_cast<float>(std::min(c.width(), c.height()));
  return {(c.width() - s) / 2, (c.height() - s) / 2, s};
}

void sparkle(Canvas& c, P at, float size, Rgba colour) {
  const auto v = star(at, size, size * 0.22f, 4);
  c.fill([&](float x, float y) { return cover(sd_polygon({x, y}, v)); }, paint(colour), at.x - size - 1,
         at.y - size - 1, at.x + size + 1, at.y + size + 1);
}

void paint_cup(Canvas& c) {
  const Square q = square_in(c);
  const P mid = q.at(0.5f, 0.5f);
  c.fill([&](float x, float y) { return 1 - smoothstep(0.0f, q.len(0.5f), ::plat::soft::len(P{x, y} - mid)); },
         [&](float x, float y) {
           const float t = 1 - clamp01(::plat::soft::len(P{x, y} - mid) / q.len(0.5f));
           return rgb(255, 214, 90, 0.5f * t * t);
         });
  const Sampled trophy = sampled(c, [&](float x, float y) {
    const P p{x, y};
    const float bowl = std::max(sd_ellipse(p, q.at(0.5f, 0.26f), {q.len(0.2f), q.len(0.27f)}), q.at(0, 0.26f).y - y);
    const float rim = sd_round_box(p, q.at(0.5f, 0.25f), {q.len(0.22f), q.len(0.035f)}, q.len(0.02f));
    auto handle = [&](float cx, bool left) {
      const float ring = std::fabs(sd_circle(p, q.at(cx, 0.36f), q.len(0.1f))) - q.len(0.018f);
      return std::max(ring, left ? x - q.at(cx + 0.02f, 0).x : q.at(cx - 0.02f, 0).x - x);
    };
    // A goblet stem: narrowing under the bowl, flaring onto the base.
    const float stem = sd_polygon(p, {q.at(0.462f, 0.5f), q.at(0.538f, 0.5f), q.at(0.522f, 0.63f), q.at(0.56f, 0.73f),
                                      q.at(0.44f, 0.73f), q.at(0.478f, 0.63f)});
    const float base = sd_round_box(p, q.at(0.5f, 0.74f), {q.len(0.12f), q.len(0.035f)}, q.len(0.012f));
    const float plinth = sd_round_box(p, q.at(0.5f, 0.81f), {q.len(0.18f), q.len(0.04f)}, q.len(0.015f));
    return std::min({bowl, rim, handle(0.3f, true), handle(0.7f, false), stem, base, plinth});
  });
  const Rgba light = rgb(255, 232, 140), gold = rgb(226, 170, 44), dark = rgb(150, 98, 16);
  c.fill(inside(trophy), [&](float x, float y) {
    const float u = (x - q.ox) / q.s, v = (y - q.oy) / q.s;
    const float k = clamp01(1 - std::fabs(u - 0.42f) / 0.3f);
    return mix(mix(dark, gold, clamp01(k * 1.6f)), light, clamp01(k * k * 1.2f - v * 0.4f));
  });
  c.fill(edge(trophy, std::max(1.2f, q.len(0.012f))), paint(rgb(120, 76, 8, 0.9f)));
  // Shine on the bowl, and a star on its face.
  c.fill([&](float x, float y) {
    return cover(sd_segment({x, y}, q.at(0.37f, 0.3f), q.at(0.39f, 0.45f)) - q.len(0.016f)) * cover(trophy(x, y));
  }, paint(rgb(255, 255, 255, 0.55f)));
  const P star_at = q.at(0.5f, 0.37f);
  const auto s = star(star_at, q.len(0.075f), q.len(0.032f), 5);
  const float sx0 = star_at.x - q.len(0.09f), sx1 = star_at.x + q.len(0.09f);
  const float sy0 = star_at.y - q.len(0.09f), sy1 = star_at.y + q.len(0.09f);
  c.fill([&](float x, float y) { return cover(sd_polygon({x, y}, s)); }, paint(rgb(255, 248, 210)), sx0, sy0, sx1, sy1);
  c.fill([&](float x, float y) { return cover(std::fabs(sd_polygon({x, y}, s)) - 0.6f); }, paint(rgb(170, 110, 20, 0.6f)),
         sx0, sy0, sx1, sy1);
  sparkle(c, q.at(0.18f, 0.16f), q.len(0.055f), rgb(255, 255, 235));
  sparkle(c, q.at(0.84f, 0.22f), q.len(0.04f), rgb(255, 255, 235));
  sparkle(c, q.at(0.86f, 0.66f), q.len(0.03f), rgb(255, 255, 235));
}

void paint_loss(Canvas& c) {
  const Square q = square_in(c);
  const P mid = q.at(0.5f, 0.5f);
  const RoundBox disc = circle(mid, q.len(0.42f));
  drop_shadow(c, disc, 0, q.len(0.02f), q.len(0.05f), 0.35f);
  solid(c, disc, [&](float x, float y) {
    return mix(rgb(160, 178, 212), rgb(88, 104, 142), clamp01(::plat::soft::len(P{x, y} - q.at(0.42f, 0.36f)) / q.len(0.55f)));
  });
  ring(c, disc, std::max(1.2f, q.len(0.018f)), paint(rgb(58, 70, 100)));
  // The face's features all lie in its middle.
  const float fx0 = q.at(0.2f, 0).x, fx1 = q.at(0.8f, 0).x, fy0 = q.at(0, 0.2f).y, fy1 = q.at(0, 0.75f).y;
  const Rgba feature = rgb(36, 44, 68);
  for (float ex : {0.37f, 0.63f}) {
    const P e = q.at(ex, 0.44f);
    c.fill([&](float x, float y) { return cover(sd_ellipse({x, y}, e, {q.len(0.038f), q.len(0.055f)})); }, paint(feature),
           fx0, fy0, fx1, fy1);
  }
  auto stroke = [&](P a, P b, float width) {
    c.fill([&](float x, float y) { return cover(sd_segment({x, y}, a, b) - width / 2); }, paint(feature), fx0, fy0, fx1,
           fy1);
  };
  stroke(q.at(0.29f, 0.33f), q.at(0.43f, 0.29f), q.len(0.03f));
  stroke(q.at(0.57f, 0.29f), q.at(0.71f, 0.33f), q.len(0.03f));
  // The frown: the top of a ring below the mouth.
  const P mouth = q.at(0.5f, 0.84f);
  c.fill([&](float x, float y) {
    const float ring = std::fabs(sd_circle({x, y}, mouth, q.len(0.2f))) - q.len(0.02f);
    return cover(std::max(ring, y - q.at(0, 0.7f).y));
  }, paint(feature), fx0, fy0, fx1, fy1);
  const P tear = q.at(0.33f, 0.58f);
  c.fill([&](float x, float y) {
    const float drop = std::min(sd_circle({x, y}, tear, q.len(0.032f)),
                                sd_polygon({x, y}, {q.at(0.302f, 0.575f), q.at(0.33f, 0.51f), q.at(0.358f, 0.575f)}));
    return cover(drop);
  }, paint(rgb(130, 200, 255)), fx0, fy0, fx1, fy1);
}

void paint_other(Canvas& c) {
  const Square q = square_in(c);
  const std::vector<P> left{q.at(0.26f, 0.02f), q.at(0.42f, 0.02f), q.at(0.58f, 0.5f), q.at(0.44f, 0.54f)};
  const std::vector<P> right{q.at(0.58f, 0.02f), q.at(0.74f, 0.02f), q.at(0.56f, 0.54f), q.at(0.42f, 0.5f)};
  const float rx0 = q.at(0.2f, 0).x, rx1 = q.at(0.8f, 0).x, ry0 = q.at(0, 0).y, ry1 = q.at(0, 0.56f).y;
  c.fill([&](float x, float y) { return cover(sd_polygon({x, y}, left)); }, paint(rgb(200, 44, 56)), rx0, ry0, rx1, ry1);
  c.fill([&](float x, float y) { return cover(sd_polygon({x, y}, right)); }, paint(rgb(44, 82, 176)), rx0, ry0, rx1, ry1);
  c.fill([&](float x, float y) { return cover(sd_segment({x, y}, q.at(0.5f, 0.02f), q.at(0.5f, 0.48f)) - 0.8f); },
         paint(rgb(0, 0, 0, 0.25f)), rx0, ry0, rx1, ry1);
  const P mid = q.at(0.5f, 0.64f);
  const RoundBox medal = circle(mid, q.len(0.28f));
  drop_shadow(c, medal, 0, q.len(0.02f), q.len(0.05f), 0.4f);
  solid(c, medal, [&](float x, float y) {
    const float t = clamp01(((x - mid.x) + (y - mid.y)) / q.len(0.56f) + 0.5f);
    return mix(rgb(246, 248, 252), rgb(140, 148, 164), t);
  });
  ring(c, medal, std::max(1.2f, q.len(0.016f)), paint(rgb(100, 106, 124)));
  const float groove = q.len(0.007f);
  ring(c, circle(mid, q.len(0.215f) + groove), 2 * groove, paint(rgb(110, 116, 134, 0.6f)));
  const auto s = star(mid, q.len(0.13f), q.len(0.055f), 5);
  const float sx0 = mid.x - q.len(0.15f), sx1 = mid.x + q.len(0.15f), sy0 = mid.y - q.len(0.15f), sy1 = mid.y + q.len(0.15f);
  c.fill([&](float x, float y) { return cover(sd_polygon({x, y}, s)); }, paint(rgb(255, 255, 255)), sx0, sy0, sx1, sy1);
  c.fill([&](float x, float y) { return cover(std::fabs(sd_polygon({x, y}, s)) - 0.6f); }, paint(rgb(120, 126, 146, 0.7f)),
         sx0, sy0, sx1, sy1);
}

void paint_turn(Canvas& c) {
  const Square q = square_in(c);
  const std::vector<P> chevron{q.at(0.16f, 0.24f), q.at(0.5f, 0.56f), q.at(0.84f, 0.24f),
                               q.at(0.84f, 0.45f), q.at(0.5f, 0.78f), q.at(0.16f, 0.45f)};
  const float round = q.len(0.03f);
  const Sdf sd = [&](float x, float y) { return sd_polygon({x, y}, chevron) - round; };
  const Mask glow = blurred(mask_of(c.width(), c.height(), [&](float x, float y) { return sd(x, y) - q.len(0.03f); }),
                            std::max(1, static_cast<int>(q.len(0.05f))));
  c.paint_mask(glow, 0, 0, rgb(255, 214, 70, 0.9f));
  const float top = q.at(0, 0.2f).y, height = q.len(0.6f);
  c.fill(inside(sd), [&](float, float y) { return mix(rgb(255, 246, 160), rgb(255, 160, 24), clamp01((y - top) / height)); });
  c.fill(edge(sd, std::max(1.2f, q.len(0.015f))), paint(rgb(150, 78, 0, 0.85f)));
}

// ---- interface shapes ----

Canvas layer(int w, int h, int pad) { return Canvas(w + 2 * pad, h + 2 * pad); }

struct Box {
  float pad, w, h;
  RoundBox rounded(float r) const { return round_box({pad + w / 2, pad + h / 2}, {w / 2, h / 2}, r); }
  float down(float y) const { return (y - pad) / h; }  // 0 at the top edge, 1 at the bottom
};

Art finish(Canvas* under, Canvas* body, Canvas* over, int pad) {
  Art a;
  a.pad = pad;
  if (under) a.under = under->release();
  if (body) a.body = body->release();
  if (over) a.over = over->release();
  return a;
}

Art shape_panel(int w, int h, float unit, const Rgba* one_piece) {
  const int pad = std::max(2, static_cast<int>(0.14f * unit));
  const Box b{static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h)};
  const RoundBox box = b.rounded(std::min({0.22f * unit, b.h / 2, b.w / 2}));
  const Rgba tint = one_piece ? *one_piece : Rgba{};
  // Each layer painted over what is there already: given one canvas for all three, they come laid.
  auto paint_layers = [&](Canvas& under, Canvas& body, Canvas& over) {
    first_shadow(under, box, 0, 0.05f * unit, 0.16f * unit, 0.5f);
    solid(body, box, by_row([&](float y) {
            const Rgba c = mix(rgb(255, 255, 255), rgb(226, 226, 226), b.down(y));
            return Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
          }));
    const float line = std::max(1.0f, 0.02f * unit);
    ring(over, box, line, paint(rgb(0, 0, 0, 0.45f)));
    ring(over, inset(box, line), line, by_row([&](float y) { return rgb(255, 255, 255, 0.35f * (1 - clamp01(b.down(y)))); }));
  };
  if (one_piece) {
    Canvas all = layer(w, h, pad);
    paint_layers(all, all, all);
    Art a = finish(nullptr, &all, nullptr, pad);
    a.tinted = true;
    return a;
  }
  Canvas under = layer(w, h, pad), body = layer(w, h, pad), over = layer(w, h, pad);
  paint_layers(under, body, over);
  return finish(&under, &body, &over, pad);
}

Art shape_button(int w, int h, float unit) {
  const int pad = std::max(2, static_cast<int>(0.08f * unit));
  const Box b{static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h)};
  const RoundBox box = b.rounded(std::min({0.42f * b.h, 0.28f * unit, b.w / 2}));
  Canvas under = layer(w, h, pad), body = layer(w, h, pad), over = layer(w, h, pad);
  first_shadow(under, box, 0, 0.035f * unit, 0.06f * unit, 0.45f);
  solid(body, box, by_row([&](float y) { return mix(rgb(255, 255, 255), rgb(196, 196, 196), b.down(y)); }));
  const float line = std::max(1.0f, 0.018f * unit);
  // Gloss on the upper half, a light rim at the top and a dark outline.
  solid(over, inset(box, line), by_row([&](float y) { return rgb(255, 255, 255, 0.14f * (1 - smoothstep(0.3f, 0.55f, b.down(y)))); }));
  ring(over, inset(box, line), line, by_row([&](float y) { return rgb(255, 255, 255, 0.45f * (1 - clamp01(b.down(y) / 0.6f))); }));
  ring(over, box, line, paint(rgb(0, 0, 0, 0.5f)));
  return finish(&under, &body, &over, pad);
}

Art shape_bar(int w, int h, float unit) {
  const int pad = 1;
  const Box b{static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h)};
  const RoundBox box = b.rounded(b.h / 2);
  Canvas body = layer(w, h, pad), over = layer(w, h, pad);
  solid(body, box, by_row([&](float y) { return mix(rgb(200, 200, 200), rgb(255, 255, 255), b.down(y)); }));
  ring(over, box, std::max(1.0f, 0.015f * unit), paint(rgb(0, 0, 0, 0.35f)));
  return finish(nullptr, &body, &over, pad);
}

Art shape_knob(int w, int h, float unit) {
  const int pad = std::max(2, static_cast<int>(0.06f * unit));
  const float s = static_cast<float>(std::min(w, h));
  const P c{pad + w / 2.0f, pad + h / 2.0f};
  const RoundBox knob = circle(c, s / 2 - 0.5f);
  Canvas under = layer(w, h, pad), body = layer(w, h, pad);
  first_shadow(under, knob, 0, 0.03f * unit, 0.05f * unit, 0.5f);
  solid(body, knob, [&](float x, float y) {
    return mix(rgb(255, 255, 255), rgb(208, 212, 222), clamp01(len(P{x, y} - P{c.x - s * 0.15f, c.y - s * 0.2f}) / s));
  });
  ring(body, knob, std::max(1.0f, 0.015f * unit), paint(rgb(110, 114, 126)));
  return finish(&under, &body, nullptr, pad);
}

Art shape_field(int w, int h, float unit, float radius_units, float shadow) {
  const int pad = std::max(2, static_cast<int>(0.1f * unit));
  const Box b{static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h)};
  const RoundBox box = b.rounded(std::min({radius_units * unit, b.h / 2, b.w / 2}));
  Canvas under = layer(w, h, pad), body = layer(w, h, pad);
  first_shadow(under, box, 0, 0.03f * unit, 0.08f * unit, shadow);
  solid(body, box, by_row([&](float y) { return mix(rgb(250, 250, 252), rgb(236, 238, 242), b.down(y)); }));
  ring(body, box, std::max(1.0f, 0.016f * unit), paint(rgb(128, 134, 148)));
  return finish(&under, &body, nullptr, pad);
}

Art shape_tick(int w, int h, float) {
  const float s = static_cast<float>(std::min(w, h));
  const float ox = (w - s) / 2, oy = (h - s) / 2;
  auto at = [&](float u, float v) { return P{ox + u * s, oy + v * s}; };
  Canvas body(w, h);
  body.fill([&](float x, float y) {
    const float d = std::min(sd_segment({x, y}, at(0.2f, 0.52f), at(0.42f, 0.74f)),
                             sd_segment({x, y}, at(0.42f, 0.74f), at(0.82f, 0.26f)));
    return cover(d - 0.075f * s);
  }, paint(rgb(28, 136, 68)));
  return finish(nullptr, &body, nullptr, 0);
}

Art shape_arrow(int w, int h, float) {
  const float s = static_cast<float>(std::min(w, h));
  const float ox = (w - s) / 2, oy = (h - s) / 2;
  auto at = [&](float u, float v) { return P{ox + u * s, oy + v * s}; };
  Canvas body(w, h);
  const std::vector<P> tri{at(0.12f, 0.28f), at(0.88f, 0.28f), at(0.5f, 0.74f)};
  body.fill([&](float x, float y) { return cover(sd_polygon({x, y}, tri) - 0.04f * s); }, paint(rgb(70, 72, 84)));
  return finish(nullptr, &body, nullptr, 0);
}

}  // namespace

bool is_picture(const std::string& name) {
  if (name.rfind("face:", 0) == 0) {
    const std::string n = name.substr(5);
    if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stoi(n) < 52;
  }
  return name == "back" || name == "felt" || name == "cup" || name == "loss" || name == "other" || name == "turn";
}

int largest_side(const std::string& name) { return name == "felt" ? 960 : 4096; }

int style_key(const std::string& name, const PictureStyle& style) {
  return style.four_colour && name.rfind("face:", 0) == 0 ? 1 : 0;
}

Art paint_picture(const std::string& name, int w, int h, float unit, Fonts& fonts, const PictureStyle& style) {
  if (!is_picture(name) || w < 1 || h < 1) return {};
  if (name == "felt") {
    Art a;
    a.body = Surface(w, h);
    if (a.body) paint_felt(a.body.pixels(), a.body.pitch() * 4, w, h);
    return a;
  }
  if (name == "cup" || name == "loss" || name == "other" || name == "turn") {
    Canvas c(w, h);
    if (name == "cup") paint_cup(c);
    else if (name == "loss") paint_loss(c);
    else if (name == "other") paint_other(c);
    else paint_turn(c);
    return finish(nullptr, &c, nullptr, 0);
  }
  // Cards carry a margin for their shadow.
  const int pad = std::max(2, static_cast<int>(std::lround(kCardShadowMargin * unit)));
  Canvas c(w + 2 * pad, h + 2 * pad);
  const CardBox box{static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h)};
  if (name == "back") paint_back(c, box, fonts);
  else paint_face(c, box, std::stoi(name.substr(5)), fonts, style);
  return finish(nullptr, &c, nullptr, pad);
}

Surface paint_icon(int size, Fonts& fonts) {
  Canvas c(size, size);
  const float s = static_cast<float>(size);
  const RoundBox card = round_box({s / 2, s / 2}, {s * 0.36f, s * 0.46f}, s * 0.08f);
  solid(c, card, paint(rgb(150, 150, 158)));
  solid(c, inset(card, std::max(1.0f, s * 0.02f)), paint(rgb(255, 255, 255)));
  c.stamp(suit_mask(fonts, 3, s * 0.5f), s / 2, s / 2, s * 0.5f, kBlack);
  return c.release();
}

bool is_shape(const std::string& name) {
  return name == "panel" || name == "button" || name == "bar" || name == "@knob" || name == "@box" ||
         name == "@tick" || name == "@field" || name == "@arrow" || name == "@list";
}

Art paint_shape(const std::string& name, int w, int h, float unit, const Rgba* one_piece) {
  if (w < 1 || h < 1) return {};
  if (name == "panel") return shape_panel(w, h, unit, one_piece);
  if (name == "button") return shape_button(w, h, unit);
  if (name == "bar") return shape_bar(w, h, unit);
  if (name == "@knob") return shape_knob(w, h, unit);
  if (name == "@box") return shape_field(w, h, unit, 0.07f, 0.35f);
  if (name == "@field") return shape_field(w, h, unit, 0.12f, 0.35f);
  if (name == "@list") return shape_field(w, h, unit, 0.08f, 0.55f);
  if (name == "@tick") return shape_tick(w, h, unit);
  if (name == "@arrow") return shape_arrow(w, h, unit);
  return {};
}

}  // namespace plat::soft
