#include "platform/soft/painter.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/soft/art.h"

namespace plat::soft {

namespace {

constexpr plat::Color kBars{10, 11, 13, 255};
constexpr plat::Color kViewBase{16, 44, 30, 255};  // under the felt, for scenes that have none
constexpr plat::Color kUnknown{160, 160, 160, 255};
constexpr plat::Color kControlText{34, 36, 44, 255};
constexpr plat::Color kDefaultButton{52, 100, 170, 255};
constexpr plat::Color kSliderTrack{18, 28, 24, 200};
constexpr plat::Color kSliderFill{240, 190, 60, 255};
constexpr plat::Color kListHighlight{206, 222, 250, 255};
constexpr int kMaxTexture = 4096;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The scale art is painted for. At rest it is the scale itself, so the art is pixel-exact; while
// the scale changes (a dialog growing) it is rounded up to half-doublings, so a grow repaints a
// handful of times instead of every frame, never smaller than shown.
float paint_scale(float s, bool changing) {
  if (!changing || s <= 0) return s;
  return std::exp2(std::ceil(std::log2(s) * 2 - 1e-4f) / 2);
}

enum Layers { kUnder = 1, kBody = 2, kOver = 4, kAll = 7 };

struct Place {
  float cx = 0, cy = 0;  // screen centre
  float sw = 0, sh = 0;  // screen size of the box
  double angle = 0;      // clockwise degrees
  Flip flip = kNoFlip;
  float q = 1;           // the scale the art is painted for
};

// Multiplies the colours of a picture by a tint, as a colour-modulated copy would.
void tint_surface(Surface& s, plat::Color tint) {
  for (int y = 0; y < s.height(); ++y) {
    std::uint32_t* row = s.row(y);
    for (int x = 0; x < s.width(); ++x) {
      const std::uint32_t v = row[x];
      const std::uint32_t r = ((v >> 16) & 0xFF) * tint.r / 255, g = ((v >> 8) & 0xFF) * tint.g / 255,
                          b = (v & 0xFF) * tint.b / 255;
      row[x] = (v & 0xFF000000u) | r << 16 | g << 8 | b;
    }
  }
}

// Paints `top` over `base` in place, both of one size with straight alpha.
void lay_over(Surface& base, const Surface& top) {
  if (base.width() != top.width() || base.height() != top.height()) return;
  for (int y = 0; y < base.height(); ++y) {
    std::uint32_t* d = base.row(y);
    const std::uint32_t* t = top.row(y);
    for (int x = 0; x < base.width(); ++x) {
      const std::uint32_t sa = t[x] >> 24;
      if (sa == 0) continue;
      const std::uint32_t da = d[x] >> 24;
      if (sa == 255 || da == 0) {
        d[x] = t[x];
        continue;
      }
      // Weights in 1/65025: the top's own, and what shows of the base through it.
      const std::uint32_t ws = sa * 255, wd = da * (255 - sa), oa = ws + wd;
      std::uint32_t out = ((oa + 127) / 255) << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (((t[x] >> shift) & 0xFF) * ws + ((d[x] >> shift) & 0xFF) * wd + oa / 2) / oa;
        out |= c << shift;
      }
      d[x] = out;
    }
  }
}

// The picture turned clockwise by quarter turns.
Surface turned(const Surface& s, int quarters) {
  const bool swap = quarters % 2 != 0;
  Surface out(swap ? s.height() : s.width(), swap ? s.width() : s.height());
  if (!out) return s.copy();
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const int tx = quarters == 1 ? s.height() - 1 - y : quarters == 2 ? s.width() - 1 - x : y;
      const int ty = quarters == 1 ? x : quarters == 2 ? s.height() - 1 - y : s.width() - 1 - x;
      out.row(ty)[tx] = s.row(y)[x];
    }
  return out;
}

}  // namespace

struct Painter::Impl {
  Impl(Device& device, Fonts& fonts, PainterOptions options)
      : dev(&device), accelerated(device.accelerated()), fonts(fonts), options(options) {
    Surface one(1, 1);
    if (one) {
      one.pixels()[0] = 0xFFFFFFFFu;
      white = dev->upload(std::move(one));
    }
    update_size();
  }

  Device* dev;
  bool accelerated;
  Fonts& fonts;
  PainterOptions options;
  plat::Camera camera;
  int cache_w = 0, cache_h = 0;
  Tex white;
  std::int64_t frame = 0;
  std::int64_t paints = 0;
  std::int64_t redrawn = 0;

  struct ArtTex {
    Tex layer[3];
    int w = 0, h = 0, pad = 0;  // before the turn
    int quarters = 0;           // clockwise quarter turns painted in
    bool tinted = false;        // the body carries its tint
    std::int64_t used = 0;
    std::size_t bytes = 0;
    bool passing = true;  // only ever used while a scale changed
  };
  // By name, texture size, quarter turns (and whether its layers are one), the part of the style
  // the picture depends on, the tint painted in (white for none) and the pixels a world unit is
  // painted at: a panel's border, a card's corners and shadow are as wide as units, not as a
  // share of the size, so two scales may paint one size differently.
  std::map<std::tuple<std::string, int, int, int, int, std::uint32_t, float>, ArtTex> art;
  plat::PictureStyle style;  // the scene's app's, as of this frame

  struct TextTex {
    Tex tex;
    int w = 0, h = 0;
    std::int64_t used = 0;
    std::size_t bytes = 0;
    bool passing = true;  // only ever used while a scale changed
  };
  // Text is made white and takes its colour from the copy, so one entry serves every colour.
  using TextKey = std::tuple<std::string, int, bool, int>;
  std::map<TextKey, TextTex, std::less<>> texts;  // looked up by a view of the key: no copy a frame

  struct DeferredList {
    const plat::Dropdown* dropdown;
    plat::Transform world;
  };
  std::vector<DeferredList> open_lists;
  std::vector<plat::DrawItem> draw_items;  // kept, so that a frame makes no new list

  // Each object's drawn scale in the last frame it was drawn, to tell a changing scale from a
  // steady one.
  struct SeenScale {
    float sx, sy;
    std::int64_t frame;
    std::int64_t moved;  // the last frame its scale changed in
    bool changing;
  };
  std::unordered_map<std::uint64_t, SeenScale> seen;
  bool changing = false;  // the scale of the object being drawn changed since the last frame
  bool settling = false;  // this frame drew something as changing that held still: one more is owed

  void begin_object(const plat::Object& o, const plat::Transform& w) {
    const float sx = std::fabs(w.scale.x), sy = std::fabs(w.scale.y);
    auto [it, fresh] = seen.try_emplace(o.id(), SeenScale{sx, sy, frame, -2, false});
    SeenScale& last = it->second;
    if (!fresh && last.frame != frame) {
      // Either way: a card turning over changes its width alone.
      const float tol = 1e-5f * std::max(sx, sy);
      const bool seen_last = last.frame == frame - 1;
      if (seen_last && (std::fabs(last.sx - sx) > tol || std::fabs(last.sy - sy) > tol)) last.moved = frame;
      // An animation stepped at a fixed rate below the screen's leaves a frame out now and then:
      // a scale is at rest once it has held for two frames, not at every such gap, where it would
      // be painted afresh at a passing size.
      last.changing = seen_last && last.moved >= frame - 1;
      settling = settling || (last.changing && last.moved != frame);
      last.sx = sx;
      last.sy = sy;
      last.frame = frame;
    }
    changing = last.changing;
  }
  // Whether the object's scale changed in the frame before this one: held since, it is still
  // drawn as changing (begin_object), and is not yet at rest. The same whether or not this frame
  // has seen it yet.
  bool still_settling(const plat::Object& o) const {
    const auto it = seen.find(o.id());
    return it != seen.end() && it->second.frame >= frame - 1 && it->second.moved == frame - 1;
  }
  void forget_unseen() {
    if (seen.size() < 2048) return;
    for (auto it = seen.begin(); it != seen.end();) it = it->second.frame < frame - 1 ? seen.erase(it) : std::next(it);
  }

  ~Impl() {
    // What the device made goes before it.
    drop_caches();
    white = {};
  }

  void drop_caches() {
    drop_still();
    art.clear();
    texts.clear();
    art_bytes = text_bytes = 0;
    fonts.clear();
  }

  // Pixels kept for painted art and texts. A match passes through many sizes (tweens, hands that
  // close up), and art not seen for a while is cheaper to paint again than to keep.
  static constexpr std::size_t kArtBudget = 10u << 20, kTextBudget = 1u << 20;
  std::size_t art_bytes = 0, text_bytes = 0;
  bool passing_seen = false;  // an entry of either cache was last used while its scale changed

  // Drops what a tween passed through once it has passed, then the least recently used entries,
  // none used in this frame or the last, until the cache is back to three quarters of its budget.
  // `passing_seen`: whether anything in it may be passing; else the caches are not walked.
  // Returns the bytes it freed.
  template <class Cache>
  std::size_t trim(Cache& cache, std::size_t& bytes, std::size_t budget, bool& passing_seen) {
    const std::size_t before = bytes;
    // Every few frames: the walk is of the whole cache, and what passed waits a little longer.
    if (passing_seen && frame % 8 == 0) {
      passing_seen = false;
      for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.passing && it->second.used < frame - 1) {
          bytes -= it->second.bytes;
          it = cache.erase(it);
        } else {
          passing_seen = passing_seen || it->second.passing;
          ++it;
        }
      }
    }
    if (bytes <= budget) return before - bytes;
    std::vector<typename Cache::iterator> old;
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->second.used < frame - 1) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.used < b->second.used; });
    for (auto it : old) {
      if (bytes <= budget / 4 * 3) break;
      bytes -= it->second.bytes;
      cache.erase(it);
    }
    return before - bytes;
  }

  // Freed art goes back to the system once there is this much of it: a tween's few small sizes
  // would only be faulted in again by the next.
  static constexpr std::size_t kGiveBack = 256u << 10;
  std::size_t freed_since_given_back = 0;

  void trim_caches() {
    bool art_passing = passing_seen, text_passing = passing_seen;
    freed_since_given_back += trim(art, art_bytes, kArtBudget, art_passing);
    freed_since_given_back += trim(texts, text_bytes, kTextBudget, text_passing);
    passing_seen = art_passing || text_passing;
    if (freed_since_given_back < kGiveBack) return;
    freed_since_given_back = 0;
#ifdef __GLIBC__
    // Painted art comes in many sizes; what was freed goes back to the system.
    malloc_trim(0);
#endif
  }

  void update_size() {
    int w = 0, h = 0;
    dev->output_size(w, h);
    if (w != cache_w || h != cache_h) {
      // Everything painted was painted for the old size.
      drop_caches();
      cache_w = w;
      cache_h = h;
    }
    camera.screen_width = std::max(1, w);
    camera.screen_height = std::max(1, h);
  }

  // ---- placing boxes ----

  bool place(const plat::Transform& world, plat::Vec3 local, float w, float h, Place& out) const {
    const float ppu = camera.pixels_per_unit();
    const float sx = world.scale.x, sy = world.scale.y;
    const float a = world.rotation_z * kDegToRad, c = std::cos(a), s = std::sin(a);
    const float lx = local.x * sx, ly = local.y * sy;
    const plat::Vec3 centre{world.position.x + c * lx - s * ly, world.position.y + s * lx + c * ly, 0};
    camera.world_to_screen(centre, out.cx, out.cy);
    out.sw = std::fabs(sx) * w * ppu;
    out.sh = std::fabs(sy) * h * ppu;
    out.angle = -world.rotation_z;
    out.flip = static_cast<Flip>((sx < 0 ? kFlipX : 0) | (sy < 0 ? kFlipY : 0));
    out.q = paint_scale(std::max(std::fabs(sx), std::fabs(sy)), changing);
    return out.sw >= 0.25f && out.sh >= 0.25f;
  }

  void copy(const Tex& t, FRect dst, const Place& p, Paint paint, const FPoint* pivot = nullptr) {
    dev->copy(t, nullptr, dst, p.angle, pivot, p.flip, paint);
  }

  // ---- art ----

  // Software drawing pays for every scaled or turned copy on every frame, so there art at rest
  // is made once at its shown size and turn; a copy then is a plain blit.
  int quarters_for(const Place& p) const {
    if (accelerated || p.angle == 0 || p.flip != kNoFlip || changing) return 0;
    const double turns = p.angle / 90.0, whole = std::round(turns);
    if (std::fabs(turns - whole) > 1e-4) return 0;
    return static_cast<int>(((static_cast<long long>(whole) % 4) + 4) % 4);
  }

  // `flat`: all layers wanted, which in software come as one texture. A see-through panel is
  // then faded as one piece: its own shadow does not show through it.
  ArtTex* art_for(const std::string& name, bool picture, const Place& p, float w_units, float h_units,
                  plat::Color tint, bool flat) {
    const float unit = camera.pixels_per_unit() * p.q;
    // At rest a software copy is made at the shown size on each axis, even when the two scales
    // differ, and even for the cloth, which a GPU stretches for free.
    const bool exact = !accelerated && !changing;
    const float tw = exact ? p.sw : w_units * unit, th = exact ? p.sh : h_units * unit;
    const int quarters = quarters_for(p);
    const int side = picture && !exact ? largest_side(name) : kMaxTexture;
    const float shrink = std::min(1.0f, side / std::max({tw, th, 1.0f}));
    const int iw = std::max(1, static_cast<int>(std::lround(tw * shrink)));
    const int ih = std::max(1, static_cast<int>(std::lround(th * shrink)));
    // A software copy that modulates colours takes a slow general path; a tint painted into the
    // body is free to copy. Tints are few, each set once, not animated.
    const bool bake = !accelerated && (tint.r != 255 || tint.g != 255 || tint.b != 255);
    const std::uint32_t rgb = bake ? (std::uint32_t{tint.r} << 16) | (std::uint32_t{tint.g} << 8) | tint.b : 0xFFFFFFu;
    flat = flat && !accelerated;
    auto key = std::make_tuple(name, iw, ih, quarters | (flat ? 4 : 0), picture ? style_key(name, style) : 0, rgb,
                               unit * shrink);
    auto it = art.find(key);
    if (it == art.end()) {
      ++paints;
      const Rgba one_piece = plat::soft::rgb(bake ? tint.r : 255, bake ? tint.g : 255, bake ? tint.b : 255);
      Art painted = picture ? paint_picture(name, iw, ih, unit * shrink, fonts, style)
                            : paint_shape(name, iw, ih, unit * shrink, flat ? &one_piece : nullptr);
      ArtTex t;
      t.w = iw;
      t.h = ih;
      t.pad = painted.pad;
      t.quarters = quarters;
      t.tinted = bake;
      if (bake && painted.body && !painted.tinted) tint_surface(painted.body, tint);
      // One blended copy instead of three, each of them stretched while the art grows.
      if (flat && painted.body && (painted.under || painted.over)) {
        Surface base = std::move(painted.under);
        for (Surface* top : {&painted.body, &painted.over})
          if (*top) {
            if (!base) base = Surface(top->width(), top->height());
            if (base) lay_over(base, *top);
            *top = {};
          }
        painted.body = std::move(base);
      }
      Surface* layers[3] = {&painted.under, &painted.body, &painted.over};
      for (int i = 0; i < 3; ++i) {
        Surface l = *layers[i] && quarters ? turned(*layers[i], quarters) : std::move(*layers[i]);
        t.layer[i] = dev->upload(std::move(l));
      }
      for (int i = 0; i < 3; ++i)
        if (t.layer[i]) t.bytes += static_cast<std::size_t>(t.w + 2 * t.pad) * (t.h + 2 * t.pad) * 4;
      art_bytes += t.bytes;
      it = art.emplace(key, std::move(t)).first;
    }
    it->second.used = frame;
    it->second.passing = it->second.passing && changing;
    passing_seen = passing_seen || it->second.passing;
    return &it->second;
  }

  void draw_art(const ArtTex& t, const Place& p, plat::Color tint, int layers = kAll) {
    const float kx = p.sw / t.w, ky = p.sh / t.h;
    FRect dst{p.cx - p.sw / 2 - t.pad * kx, p.cy - p.sh / 2 - t.pad * ky, p.sw + 2 * t.pad * kx,
                  p.sh + 2 * t.pad * ky};
    Place at = p;
    if (t.quarters % 2) dst = {p.cx - dst.h / 2, p.cy - dst.w / 2, dst.h, dst.w};
    if (t.quarters) at.angle = 0;  // already turned
    if (at.angle == 0 && std::fabs(p.sw - t.w) < 0.51f && std::fabs(p.sh - t.h) < 0.51f) {
      // Drawn pixel for pixel: on whole pixels, so the filter does not soften it, and at the
      // texture's own size, which a software copy then blits without scaling.
      dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
    }
    for (int i = 0; i < 3; ++i) {
      const Tex& l = t.layer[i];
      if (!l || !(layers & (1 << i))) continue;
      const bool tinted = i == 1 && !t.tinted;
      copy(l, dst, at,
           {tinted ? tint.r : std::uint8_t{255}, tinted ? tint.g : std::uint8_t{255}, tinted ? tint.b : std::uint8_t{255},
            tint.a, !(l.opaque && tint.a == 255)});
    }
  }

  void draw_rect(const Place& p, plat::Color colour) {
    copy(white, {p.cx - p.sw / 2, p.cy - p.sh / 2, p.sw, p.sh}, p, {colour.r, colour.g, colour.b, colour.a, true});
  }

  // In software the cloth, as large as the view, is painted where it shows instead of kept as
  // a picture of its own: what the still table does not hold of it is only ever a few boxes.
  bool cloth_in_place(const std::string& name, const Place& p, plat::Color tint) const {
    return !accelerated && name == "felt" && p.angle == 0 && p.flip == kNoFlip && !changing &&
           tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  }
  static Rect cloth_box(const Place& p) {
    return {static_cast<int>(std::lround(p.cx - p.sw / 2)), static_cast<int>(std::lround(p.cy - p.sh / 2)),
            static_cast<int>(std::lround(p.sw)), static_cast<int>(std::lround(p.sh))};
  }
  void paint_cloth(const Place& p) {
    const Rect box = cloth_box(p);
    dev->paint_in_place(box, [&box, threads = options.threads](std::uint32_t* at, int pitch, const Rect& part) {
      // The whole cloth, as in a first frame, is painted in two halves at once: it is most of
      // the time before a window shows anything.
      if (static_cast<long>(part.w) * part.h < 400000) {
        paint_felt_part(at, pitch, box.w, box.h, part.x, part.y, part.w, part.h);
        return;
      }
      if (!threads) {
        paint_felt_part(at, pitch, box.w, box.h, part.x, part.y, part.w, part.h);
        return;
      }
      const int top = part.h / 2;
      std::thread lower([&] {
        paint_felt_part(reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(at) +
                                                         static_cast<std::ptrdiff_t>(top) * pitch),
                        pitch, box.w, box.h, part.x, part.y + top, part.w, part.h - top);
      });
      paint_felt_part(at, pitch, box.w, box.h, part.x, part.y, part.w, top);
      lower.join();
    });
  }

  // A shape or picture in an object's local space, centred at local.
  void draw_named(const std::string& name, bool picture, const plat::Transform& world, plat::Vec3 local, float w,
                  float h, plat::Color tint, int layers = kAll) {
    Place p;
    if (!place(world, local, w, h, p)) return;
    const bool known = picture ? is_picture(name) : is_shape(name);
    if (!known) {
      if (layers & kBody) draw_rect(p, tint);
      return;
    }
    if (picture && cloth_in_place(name, p, tint)) {
      if (layers & kBody) paint_cloth(p);
      return;
    }
    draw_art(*art_for(name, picture, p, w, h, tint, layers == kAll), p, tint, layers);
  }

  // ---- text ----

  TextTex* text_for(const std::string& s, int px, bool bold, plat::Align align) {
    const bool wrapped = s.find('\n') != std::string::npos;
    const int wrap = wrapped ? static_cast<int>(align) : -1;
    auto it = texts.find(std::forward_as_tuple(s, px, bold, wrap));
    if (it == texts.end()) {
      TextTex t;
      ++paints;
      if (fonts.ready()) {
        const TextCoverage c = wrapped ? fonts.render_lines(s, bold, px, align) : fonts.render(s, bold, px);
        if (c.w > 0 && c.h > 0) {
          t.w = c.w;
          t.h = c.h;
          t.tex = dev->upload_white(c);
        }
      }
      t.bytes = static_cast<std::size_t>(t.w) * t.h * (t.tex.cover ? 1 : 4);
      text_bytes += t.bytes;
      it = texts.emplace(TextKey{s, px, bold, wrap}, std::move(t)).first;
    }
    it->second.used = frame;
    it->second.passing = it->second.passing && changing;
    passing_seen = passing_seen || it->second.passing;
    return &it->second;
  }

  // Where a text lands: its texture, box and turn; null when nothing shows.
  TextTex* text_layout(const std::string& s, plat::Color colour, bool bold, float size, plat::Align align,
                       const plat::Transform& world, plat::Vec3 local, FRect& dst, Place& p) {
    if (s.empty() || colour.a == 0) return nullptr;
    const float sx = std::fabs(world.scale.x), sy = std::fabs(world.scale.y);
    const int px = static_cast<int>(std::lround(size * sy * camera.pixels_per_unit()));
    if (px < 2 || sx < 1e-4f) return nullptr;  // too small to read, as while a dialog grows
    // While the scale changes the text is made at a size a grow passes through only now and
    // then, and shrunk to the size shown; at rest it is made at its own size.
    const float q = changing ? paint_scale(sy, true) : sy;
    const int made = changing ? static_cast<int>(std::lround(size * q * camera.pixels_per_unit())) : px;
    TextTex* t = text_for(s, std::min(made, 600), bold, align);
    if (!t->tex) return nullptr;
    place(world, local, 0, 0, p);
    const float k = changing ? sy / q : 1.0f;
    const float sw = t->w * (sx / sy) * k, sh = static_cast<float>(t->h) * k;
    dst = {align == plat::Align::left ? p.cx : align == plat::Align::right ? p.cx - sw : p.cx - sw / 2, p.cy - sh / 2,
           sw, sh};
    if (p.angle == 0 && std::fabs(sx - sy) < 1e-4f && !changing) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
    }
    return t;
  }

  void draw_text(const std::string& s, plat::Color colour, bool bold, float size, plat::Align align,
                 const plat::Transform& world, plat::Vec3 local) {
    FRect dst;
    Place p;
    TextTex* t = text_layout(s, colour, bold, size, align, world, local, dst, p);
    if (!t) return;
    const FPoint pivot{p.cx - dst.x, p.cy - dst.y};
    copy(t->tex, dst, p, {colour.r, colour.g, colour.b, colour.a, true}, &pivot);
  }

  // ---- controls ----

  void draw_button(const plat::Object& o, const plat::Button& b, const plat::Transform& w) {
    const plat::Image* img = o.get<plat::Image>();
    const bool own_look = !img;
    if (img && !img->visible) return;  // a hidden face hides the pressed look too
    if (own_look) draw_named("button", false, w, {}, b.width, b.height, kDefaultButton);
    const std::string shape = own_look ? "button" : img->image;
    const float bw = own_look ? b.width : img->width, bh = own_look ? b.height : img->height;
    if (b.held && b.interactable) draw_named(shape, false, w, {}, bw, bh, {0, 0, 0, 80}, kBody);
    if (!b.interactable) draw_named(shape, false, w, {}, bw, bh, {70, 70, 70, 120}, kBody);
    if (b.focused && b.interactable) draw_focus_ring(w, bw, bh);
  }

  // The keyboard's focus: a light frame just outside the button, so its own look stays readable.
  void draw_focus_ring(const plat::Transform& w, float bw, float bh) {
    constexpr float t = 0.06f;
    constexpr plat::Color ring{255, 226, 120, 255};
    const float x = bw / 2 + t / 2, y = bh / 2 + t / 2;
    draw_named("", false, w, {0, y, 0}, bw + 2 * t, t, ring, kBody);
    draw_named("", false, w, {0, -y, 0}, bw + 2 * t, t, ring, kBody);
    // The sides run through the corners: each bar is rounded to pixels on its own, and sides that
    // only met the bars left a gap at one edge or the other.
    draw_named("", false, w, {x, 0, 0}, t, bh + 2 * t, ring, kBody);
    draw_named("", false, w, {-x, 0, 0}, t, bh + 2 * t, ring, kBody);
  }

  void draw_slider(const plat::Slider& s, const plat::Transform& w) {
    const std::uint8_t alpha = s.interactable ? 255 : 128;
    const float track_h = std::min(0.3f * s.height, 0.16f);
    const float f = s.max > s.min ? std::clamp((s.value - s.min) / (s.max - s.min), 0.0f, 1.0f) : 0.0f;
    plat::Color track = kSliderTrack, fill = kSliderFill;
    track.a = static_cast<std::uint8_t>(track.a * alpha / 255);
    fill.a = alpha;
    draw_named("bar", false, w, {}, s.width, track_h, track);
    const float fill_w = std::max(track_h, f * s.width);
    draw_named("bar", false, w, {-s.width / 2 + fill_w / 2, 0, 0}, fill_w, track_h, fill);
    const float knob = std::min(s.height, 0.5f);
    draw_named("@knob", false, w, {-s.width / 2 + f * s.width, 0, 0}, knob, knob, {255, 255, 255, alpha});
  }

  void draw_toggle(const plat::Toggle& t, const plat::Transform& w) {
    const std::uint8_t alpha = t.interactable ? 255 : 128;
    const float side = std::min({t.height, t.width, 0.6f});
    const float x = t.width > 1.5f * t.height ? -t.width / 2 + side / 2 : 0;
    draw_named("@box", false, w, {x, 0, 0}, side, side, {255, 255, 255, alpha});
    if (t.is_on) draw_named("@tick", false, w, {x, 0, 0}, side, side, {255, 255, 255, alpha});
  }

  void draw_dropdown_box(const plat::Dropdown& d, const plat::Transform& w) {
    const std::uint8_t alpha = d.interactable ? 255 : 128;
    draw_named("@field", false, w, {}, d.width, d.height, {255, 255, 255, alpha});
    plat::Color ink = kControlText;
    ink.a = alpha;
    if (d.selected >= 0 && d.selected < static_cast<int>(d.options.size()))
      draw_text(d.options[d.selected], ink, false, 0.55f * d.height, plat::Align::left, w,
                {-d.width / 2 + 0.3f * d.height, 0, 0});
    const float arrow = 0.45f * d.height;
    draw_named("@arrow", false, w, {d.width / 2 - 0.5f * d.height, 0, 0}, arrow, arrow, {255, 255, 255, alpha});
  }

  void draw_dropdown_list(const plat::Dropdown& d, const plat::Transform& w) {
    const float row = d.option_height();
    const int n = static_cast<int>(d.options.size());
    if (n == 0) return;
    const float top = -d.height / 2;
    draw_named("@list", false, w, {0, top - n * row / 2, 0}, d.width, n * row, colors::white);
    for (int i = 0; i < n; ++i) {
      const float y = top - (i + 0.5f) * row;
      Place highlight;
      if (i == d.selected && place(w, {0, y, 0}, d.width * 0.96f, row * 0.9f, highlight))
        draw_rect(highlight, kListHighlight);
      draw_text(d.options[i], kControlText, i == d.selected, 0.55f * d.height, plat::Align::left, w,
                {-d.width / 2 + 0.3f * d.height, y, 0});
    }
  }

  void draw_control(const plat::Object& o, const plat::Transform& w) {
    const plat::Control* c = o.get<plat::Control>();
    if (!c) return;
    if (auto* b = dynamic_cast<const plat::Button*>(c)) draw_button(o, *b, w);
    else if (auto* s = dynamic_cast<const plat::Slider*>(c)) draw_slider(*s, w);
    else if (auto* t = dynamic_cast<const plat::Toggle*>(c)) draw_toggle(*t, w);
    else if (auto* d = dynamic_cast<const plat::Dropdown*>(c)) {
      draw_dropdown_box(*d, w);
      // Drawn once on top, however many parts of the window this frame repaints.
      const bool listed = std::any_of(open_lists.begin(), open_lists.end(),
                                      [d](const DeferredList& l) { return l.dropdown == d; });
      if (d->open && !listed) open_lists.push_back({d, w});
    }
  }

  // ---- objects ----

  void draw_picture(const plat::Picture& p, const plat::Transform& w) {
    if (!p.visible) return;
    if (!is_picture(p.image)) {
      plat::Color c = kUnknown;
      c.r = static_cast<std::uint8_t>(c.r * p.tint.r / 255);
      c.g = static_cast<std::uint8_t>(c.g * p.tint.g / 255);
      c.b = static_cast<std::uint8_t>(c.b * p.tint.b / 255);
      c.a = p.tint.a;
      Place pl;
      if (place(w, {}, p.width, p.height, pl)) draw_rect(pl, c);
      return;
    }
    draw_named(p.image, true, w, {}, p.width, p.height, p.tint);
  }

  void draw_image(const plat::Image& img, const plat::Transform& w) {
    if (!img.visible) return;
    if (img.image == "dim") {
      // A shade is see-through even when its colour is not.
      plat::Color c = img.color;
      c.a = static_cast<std::uint8_t>(c.a * 0.6f);
      Place pl;
      if (place(w, {}, img.width, img.height, pl)) draw_rect(pl, c);
      return;
    }
    draw_named(img.image, false, w, {}, img.width, img.height, img.color);
  }

  // A segment as a quad a line width thick, so it reads at any window size.
  void draw_segment(FPoint a, FPoint b, float thick, plat::Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < 0.01f) return;
    const float nx = -dy / len * thick / 2, ny = dx / len * thick / 2;
    const FPoint v[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    dev->fill_quad(v, c);
  }

  void draw_chart(const plat::Chart& ch, const plat::Image& box, const plat::Transform& w) {
    if (!box.visible || ch.high <= ch.low) return;
    const float left = -box.width / 2 + ch.margin, bottom = -box.height / 2 + ch.margin;
    const float cw = box.width - 2 * ch.margin, chh = box.height - 2 * ch.margin;
    if (cw <= 0 || chh <= 0) return;
    auto y_of = [&](float v) { return bottom + chh * (std::clamp(v, ch.low, ch.high) - ch.low) / (ch.high - ch.low); };
    auto screen = [&](float x, float y) {
      Place p;
      place(w, {x, y, 0}, 1, 1, p);
      return FPoint{p.cx, p.cy};
    };
    const float ppu = camera.pixels_per_unit() * std::fabs(w.scale.y);
    const float thick = std::max(1.5f, 0.045f * ppu);
    draw_segment(screen(left, bottom), screen(left + cw, bottom), std::max(1.0f, thick / 2), ch.axis);
    if (ch.low < 0 && ch.high > 0) draw_segment(screen(left, y_of(0)), screen(left + cw, y_of(0)), std::max(1.0f, thick / 2), ch.axis);
    for (const plat::Chart::Series& se : ch.series) {
      const std::size_t n = se.values.size();
      if (n == 0) continue;
      if (se.bars) {
        const float slot = cw / static_cast<float>(n), base = y_of(std::max(ch.low, 0.0f));
        for (std::size_t i = 0; i < n; ++i) {
          const float top = y_of(se.values[i]);
          const float bh = std::fabs(top - base);
          Place p;
          if (bh > 0 && place(w, {left + slot * (static_cast<float>(i) + 0.5f), (top + base) / 2, 0}, slot * 0.6f, bh, p))
            draw_rect(p, se.color);
        }
        continue;
      }
      auto x_of = [&](std::size_t i) { return n == 1 ? left + cw / 2 : left + cw * static_cast<float>(i) / static_cast<float>(n - 1); };
      FPoint last = screen(x_of(0), y_of(se.values[0]));
      for (std::size_t i = 1; i < n; ++i) {
        const FPoint next = screen(x_of(i), y_of(se.values[i]));
        draw_segment(last, next, thick, se.color);
        last = next;
      }
      // A dot at each value, so a single value and the turns show.
      for (std::size_t i = 0; i < n; ++i) {
        Place p;
        if (place(w, {x_of(i), y_of(se.values[i]), 0}, 1, 1, p)) {
          p.sw = p.sh = thick * 2.2f;
          draw_rect(p, se.color);
        }
      }
    }
  }

  void draw_text_component(const plat::Text& t, const plat::Transform& w) {
    draw_text(t.text, t.color, t.bold, t.size, t.align, w, {});
  }

  // Whether an object's picture hides the whole view: then nothing under it need be filled.
  bool covers(const plat::Object& o, const Rect& view) {
    const plat::Picture* pic = o.get<plat::Picture>();
    if (!pic->visible || pic->tint.a != 255 || !is_picture(pic->image)) return false;
    const plat::Transform w = o.world();
    begin_object(o, w);
    Place p;
    if (!place(w, {}, pic->width, pic->height, p) || p.angle != 0 || p.flip != kNoFlip) return false;
    if (cloth_in_place(pic->image, p, pic->tint)) {
      const Rect box = cloth_box(p);
      return box.x <= view.x && box.y <= view.y && box.x + box.w >= view.x + view.w && box.y + box.h >= view.y + view.h;
    }
    const ArtTex& t = *art_for(pic->image, true, p, pic->width, pic->height, pic->tint, true);
    if (!t.layer[1].opaque || t.layer[0] || t.layer[2] || t.pad) return false;
    return p.cx - p.sw / 2 <= view.x + 0.5f && p.cy - p.sh / 2 <= view.y + 0.5f &&
           p.cx + p.sw / 2 >= view.x + view.w - 0.5f && p.cy + p.sh / 2 >= view.y + view.h - 0.5f;
  }

  // The letterbox bars, and the view unless something opaque covers it. Unblended, and in
  // software only where needed: a fill of the window is a pass over every pixel.
  // `within` limits the fill in software (null: everywhere).
  void fill_background(const Rect& view, bool covered, const Rect* within = nullptr) {
    dev->set_clip(within);
    if (accelerated) {
      dev->clear(kBars);
    } else {
      const int sw = camera.screen_width, sh = camera.screen_height;
      const Rect bars[4] = {{0, 0, sw, view.y},
                                {0, view.y + view.h, sw, sh - view.y - view.h},
                                {0, view.y, view.x, view.h},
                                {view.x + view.w, view.y, sw - view.x - view.w, view.h}};
      for (const Rect& b : bars)
        if (b.w > 0 && b.h > 0) dev->fill(b, kBars, false);
    }
    if (!covered) dev->fill(view, kViewBase, false);
  }

  using Entry = plat::DrawItem;
  using Kind = plat::DrawItem::Kind;
  using Entries = std::span<const Entry>;

  void draw_entry(const Entry& e) {
    const plat::Transform w = e.object->world();
    begin_object(*e.object, w);
    switch (e.kind) {
      case Kind::picture: draw_picture(*e.object->get<plat::Picture>(), w); break;
      case Kind::image:
        draw_image(*e.object->get<plat::Image>(), w);
        if (const plat::Chart* ch = e.object->get<plat::Chart>()) draw_chart(*ch, *e.object->get<plat::Image>(), w);
        break;
      case Kind::control: draw_control(*e.object, w); break;
      case Kind::text: draw_text_component(*e.object->get<plat::Text>(), w); break;
    }
  }

  // The background, then the first `count` entries; the index of the first entry left to draw.
  std::size_t draw_background(const Rect& view, Entries world, std::size_t count) {
    fill_background(view, !world.empty() && world.front().kind == Kind::picture && covers(*world.front().object, view));
    dev->set_clip(&view);
    for (std::size_t i = 0; i < count; ++i) draw_entry(world[i]);
    return count;
  }

  // ---- the still table ----
  // In software a frame changes the window only where something moves. What stands still, and
  // lies under nothing that moves, is the still table: the window holds it, with the dialogs
  // over it, everywhere but under what moved in the last frame, and a copy of what lay there
  // before the moving things were drawn is saved. A frame takes those copies back, paints the
  // table afresh only where it changed, and draws the rest over it, in order.

  // A few dozen keys looked up every frame: sorted in a vector, which a frame refills without
  // allocating, where a hash map would make and free a node for each.
  template <class V>
  struct Sorted {
    std::vector<std::pair<std::uint64_t, V>> items;
    void clear() { items.clear(); }
    void add(std::uint64_t key, const V& v) { items.emplace_back(key, v); }
    // After the adds; of keys added twice the last counts.
    void seal() {
      std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const V* find(std::uint64_t key) const {
      auto it = std::upper_bound(items.begin(), items.end(), key,
                                 [](std::uint64_t k, const auto& item) { return k < item.first; });
      return it != items.begin() && (--it)->first == key ? &it->second : nullptr;
    }
  };

  // Pixels always written before they are read: grown without being cleared, and kept from
  // frame to frame while things move, so that a frame neither clears nor faults in fresh pages.
  struct SavedPixels {
    std::unique_ptr<std::uint32_t[]> words;
    std::size_t capacity = 0;
    std::uint32_t* data() const { return words.get(); }
    void hold(std::size_t n) {
      if (n <= capacity) return;
      capacity = n + n / 4;
      words.reset(new std::uint32_t[capacity]);
    }
    void release() {
      words.reset();
      capacity = 0;
    }
  };

  struct StillTable {
    bool valid = false;  // the window and the saved boxes hold the table of `kept`, in `view`
    Sorted<FRect> kept;  // the looks in the table, and their reach
    // Each entry's look in the last frame, and where it reached then.
    struct Seen {
      std::uint64_t look;
      FRect reach;
    };
    Sorted<Seen> last;
    Sorted<Seen> last_ui;  // the same for the dialogs' entries
    Rect last_view{};
    Rect view{};
    std::vector<Rect> saved_boxes;    // where the last frame drew anything not in the table, apart
    SavedPixels saved;                    // the table's pixels there, box after box
    std::vector<Rect> unsaved;        // where it drew over too much of the window to keep a copy
    std::vector<FRect> last_dialogs;  // where the last frame's dialogs reached
  } still;
  bool window_holds_last = false;  // the window shows the last frame drawn, untouched since
  struct Scratch {
    std::vector<std::uint64_t> looks;
    std::vector<FRect> reaches;
    std::vector<bool> steady, keep;
    Sorted<StillTable::Seen> now;
    Sorted<FRect> kept;
    std::vector<bool> ui_drawn;
  } scratch;

  // A dialog's tree as drawn in one frame: what it looks like, and whether a list hangs open
  // from it (drawn over everything, so never left as it was).
  struct UiRoot {
    std::uint64_t id, look;
    bool open_list;
  };
  struct UiSeen {
    std::uint64_t look;
    int unchanged;  // frames in a row it has looked so, this one included
    FRect box;
  };
  std::unordered_map<std::uint64_t, UiSeen> ui_seen;

  // The boxes of the dialogs to paint again: a dialog the window shows as it is now is left
  // alone. It must have looked the same for three frames, as the second frame at rest paints its
  // art anew at the exact size (the first still counts as changing).
  std::vector<FRect> ui_changes(const std::vector<UiRoot>& roots, const std::vector<FRect>& boxes) {
    std::vector<FRect> changed;
    std::unordered_map<std::uint64_t, UiSeen> now;
    for (std::size_t r = 0; r < roots.size(); ++r) {
      const auto it = ui_seen.find(roots[r].id);
      const bool same = it != ui_seen.end() && it->second.look == roots[r].look;
      const int unchanged = same ? it->second.unchanged + 1 : 0;
      if (unchanged < 3 || roots[r].open_list || now.count(roots[r].id)) {

        changed.push_back(boxes[r]);
        if (it != ui_seen.end()) changed.push_back(it->second.box);
      }
      now[roots[r].id] = {roots[r].look, unchanged, boxes[r]};
    }
    for (const auto& [id, seen] : ui_seen)
      if (!now.count(id)) changed.push_back(seen.box);
    ui_seen = std::move(now);
    return changed;
  }

  static std::uint64_t entry_key(const Entry& e) { return e.object->id() * 4 + static_cast<std::uint64_t>(e.kind); }

  // What decides an entry's pixels and its place in the order; 0 for what is never kept in the
  // world (controls, whose looks follow the pointer) unless `controls` asks for theirs too.
  std::uint64_t look(const Entry& e, bool controls = false) const {
    if (e.kind == Kind::control && !controls) return 0;
    std::uint64_t h = 1469598103934665603ull;
    // Eight bytes a step: every entry is hashed every frame.
    auto mix = [&h](const void* data, std::size_t n) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      h = (h ^ n) * 0x9E3779B97F4A7C15ull;
      for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, std::min<std::size_t>(8, n - i));
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
      }
    };
    auto mix_colour = [&mix](plat::Color c) { mix(&c, sizeof c); };
    const plat::Transform w = e.object->world();
    const float t[] = {w.position.x, w.position.y, w.position.z, w.scale.x, w.scale.y, w.rotation_z};
    const std::uint64_t key = entry_key(e);
    mix(&key, sizeof key);
    if (e.kind == Kind::control) {
      mix(t, sizeof t);
      const plat::Control& c = *e.object->get<plat::Control>();
      const bool state[] = {c.interactable, c.focused, c.held};
      const float size[] = {c.width, c.height};
      mix(state, sizeof state);
      mix(size, sizeof size);
      if (const plat::Image* img = e.object->get<plat::Image>()) {
        const float box[] = {img->width, img->height};
        mix(img->image.data(), img->image.size());
        mix(box, sizeof box);
        mix(&img->visible, sizeof img->visible);
      }
      if (auto* s = dynamic_cast<const plat::Slider*>(&c)) {
        const float v[] = {s->value, s->min, s->max};
        mix(v, sizeof v);
      } else if (auto* g = dynamic_cast<const plat::Toggle*>(&c)) {
        mix(&g->is_on, sizeof g->is_on);
      } else if (auto* d = dynamic_cast<const plat::Dropdown*>(&c)) {
        mix(&d->selected, sizeof d->selected);
        mix(&d->open, sizeof d->open);
        for (const std::string& o : d->options) mix(o.data(), o.size() + 1);
      }
      return h == 0 ? 1 : h;
    }
    const int order = e.kind == Kind::picture ? e.object->get<plat::Picture>()->order
                      : e.kind == Kind::image ? e.object->get<plat::Image>()->order
                                              : e.object->get<plat::Text>()->order;
    mix(&order, sizeof order);
    mix(t, sizeof t);
    // Pictures and images are drawn from the same four things.
    auto mix_art = [&](const std::string& image, float width, float height, bool visible, plat::Color colour) {
      const float size[] = {width, height};
      mix(image.data(), image.size());
      mix(size, sizeof size);
      mix(&visible, sizeof visible);
      mix_colour(colour);
    };
    if (e.kind == Kind::picture) {
      const plat::Picture& p = *e.object->get<plat::Picture>();
      mix_art(p.image, p.width, p.height, p.visible, p.tint);
      const int painted_as = style_key(p.image, style);
      mix(&painted_as, sizeof painted_as);
    } else if (e.kind == Kind::image) {
      const plat::Image& i = *e.object->get<plat::Image>();
      mix_art(i.image, i.width, i.height, i.visible, i.color);
      if (const plat::Chart* ch = e.object->get<plat::Chart>()) {
        const float frame[] = {ch->low, ch->high, ch->margin};
        mix(frame, sizeof frame);
        mix_colour(ch->axis);
        for (const plat::Chart::Series& se : ch->series) {
          mix(se.values.data(), se.values.size() * sizeof(float));
          mix_colour(se.color);
          mix(&se.bars, sizeof se.bars);
        }
      }
    } else {
      const plat::Text& x = *e.object->get<plat::Text>();
      mix(x.text.data(), x.text.size());
      mix(&x.size, sizeof x.size);
      mix(&x.bold, sizeof x.bold);
      mix(&x.align, sizeof x.align);
      mix_colour(x.color);
    }
    return h == 0 ? 1 : h;
  }

  // A box on screen that holds all an entry may paint, shadows included; controls, whose parts
  // are many, are taken to cover the whole view.
  FRect reach(const Entry& e, const Rect& view) {
    const FRect all{static_cast<float>(view.x), static_cast<float>(view.y), static_cast<float>(view.w),
                        static_cast<float>(view.h)};
    float w = 0, h = 0;
    if (e.kind == Kind::picture) {
      const plat::Picture& p = *e.object->get<plat::Picture>();
      if (!p.visible) return {};
      w = p.width;
      h = p.height;
    } else if (e.kind == Kind::image) {
      const plat::Image& i = *e.object->get<plat::Image>();
      if (!i.visible) return {};
      w = i.width;
      h = i.height;
    } else if (e.kind == Kind::text) {
      const plat::Text& x = *e.object->get<plat::Text>();
      FRect dst;
      Place p;
      const plat::Transform w = e.object->world();
      begin_object(*e.object, w);  // the size a text is made at depends on whether it grows
      if (!text_layout(x.text, x.color, x.bold, x.size, x.align, w, {}, dst, p)) return {};
      // Turned about the anchor: the box's farthest corner from it bounds every turn.
      if (p.angle == 0) return dst;
      const float r = std::hypot(std::max(p.cx - dst.x, dst.x + dst.w - p.cx), std::max(p.cy - dst.y, dst.y + dst.h - p.cy));
      return {p.cx - r, p.cy - r, 2 * r, 2 * r};
    } else {
      return all;
    }
    Place p;
    const plat::Transform world = e.object->world();
    if (!place(world, {}, w, h, p)) return {};
    const double a = p.angle * kDegToRad;
    const float c = static_cast<float>(std::fabs(std::cos(a))), s = static_cast<float>(std::fabs(std::sin(a)));
    // The art's margin for shadows is a fraction of a world unit at its scale: a twentieth for
    // pictures (a card's), at most 0.14 for shapes (a panel's), whatever the size of the box; and
    // a few pixels for rounding and the filter.
    const float margin = (e.kind == Kind::picture ? kCardShadowMargin : 0.15f) * camera.pixels_per_unit() *
                             std::max(std::fabs(world.scale.x), std::fabs(world.scale.y)) +
                         (e.kind == Kind::picture ? 5.0f : 4.0f);
    const float hw = (c * p.sw + s * p.sh) / 2 + margin, hh = (s * p.sw + c * p.sh) / 2 + margin;
    return {p.cx - hw, p.cy - hh, 2 * hw, 2 * hh};
  }

  static bool overlap(const FRect& a, const FRect& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }

  void drop_still() {
    still.valid = false;
    still.kept.clear();
    still.saved_boxes.clear();
    still.unsaved.clear();
    still.saved.release();
  }

  // The background and the kept entries, within one box of the window.
  void paint_still(const Rect& view, Entries world, const std::vector<bool>& keep,
                   const std::vector<FRect>& reaches, const Rect& box) {
    fill_background(view, !world.empty() && world.front().kind == Kind::picture && covers(*world.front().object, view),
                    &box);
    Rect inside;
    if (!intersect(box, view, &inside)) return;
    dev->set_clip(&inside);
    const FRect area{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                         static_cast<float>(box.h)};
    for (std::size_t i = 0; i < world.size(); ++i)
      if (keep[i] && overlap(reaches[i], area)) draw_entry(world[i]);
  }

  // Draws the background and every entry, the kept ones only where the table changed; the
  // entries in the table are marked in `done`.
  // Returns the boxes, apart from one another, that the interface is drawn within.
  std::vector<Rect> draw_world_soft(const Rect& view, Entries world, const std::vector<FRect>& ui_reach,
                                        const std::vector<FRect>& dialogs) {
    const std::size_t n = world.size();
    // Kept from frame to frame, so that a frame allocates nothing here.
    std::vector<std::uint64_t>& looks = scratch.looks;
    std::vector<FRect>& reaches = scratch.reaches;
    std::vector<bool>& steady = scratch.steady;
    Sorted<StillTable::Seen>& now = scratch.now;
    looks.assign(n, 0);
    reaches.assign(n, {});
    steady.assign(n, false);
    now.clear();
    const bool same_view = (view == still.last_view);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t key = entry_key(world[i]);
      looks[i] = look(world[i]);
      const StillTable::Seen* seen = still.last.find(key);
      steady[i] = looks[i] != 0 && seen && seen->look == looks[i] && !still_settling(*world[i].object);
      // What looks the same in the same view reaches as far as it did.
      reaches[i] = steady[i] && same_view ? seen->reach : reach(world[i], view);
      now.add(key, {looks[i], reaches[i]});
    }
    now.seal();
    std::swap(still.last, now);
    still.last_view = view;

    // What could be kept: steady, and over nothing that is drawn after the table.
    std::vector<bool>& keep = scratch.keep;
    keep.assign(n, false);
    std::size_t keep_count = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!steady[i]) continue;
      bool over_live = false;
      for (std::size_t j = 0; j < i && !over_live; ++j) over_live = !keep[j] && overlap(reaches[i], reaches[j]);
      keep[i] = !over_live;
      keep_count += keep[i];
    }

    std::vector<Rect> live;
    for (std::size_t i = 0; i < n; ++i)
      if (keep_count == 0 || !keep[i]) add_box(live, reaches[i]);
    for (const FRect& u : ui_reach) add_box(live, u);
    join_boxes(live);

    std::vector<Rect> clips;
    dev->set_clip(nullptr);
    if (keep_count == 0) {
      drop_still();
      draw_background(view, world, 0);
      clips = {view};
    } else {
      Sorted<FRect>& kept = scratch.kept;
      kept.clear();
      for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) kept.add(looks[i], reaches[i]);
      kept.seal();
      const bool whole = !still.valid || !window_holds_last || !(view == still.view);
      if (whole) {
        paint_still(view, world, keep, reaches, {0, 0, camera.screen_width, camera.screen_height});
        clips = {view};
      } else {
        std::size_t at = 0;
        for (const Rect& b : still.saved_boxes) {
          dev->restore_box(b, still.saved.data() + at);
          at += static_cast<std::size_t>(b.w) * b.h;
        }
        // The table changes where an entry left or joined it.
        std::vector<Rect> repainted;
        for (std::size_t i = 0; i < n; ++i)
          if (keep[i] && !still.kept.find(looks[i])) add_box(repainted, reaches[i]);
        for (const auto& [l, box] : still.kept.items)
          if (!kept.find(l)) add_box(repainted, box);
        repainted.insert(repainted.end(), still.unsaved.begin(), still.unsaved.end());
        join_boxes(repainted);
        clips = live;
        clips.insert(clips.end(), still.saved_boxes.begin(), still.saved_boxes.end());
        clips.insert(clips.end(), repainted.begin(), repainted.end());
        join_boxes(clips);
        for (Rect& c : clips)
          if (!intersect(c, view, &c)) c = {};
        std::erase_if(clips, [](const Rect& c) { return c.w <= 0 || c.h <= 0; });
        for (const Rect& box : table_to_paint(clips, repainted, dialogs)) paint_still(view, world, keep, reaches, box);
      }
      // What lies under the live boxes, for the next frame to take back.
      std::size_t words = 0;
      for (const Rect& b : live) words += static_cast<std::size_t>(b.w) * b.h;
      // Nothing moving keeps nothing: an idle window holds no copy of itself. Where much of the
      // window moves (a deal flying out), the next frame paints the table there afresh rather
      // than keep a copy as large as the window.
      const std::size_t most = static_cast<std::size_t>(camera.screen_width) * camera.screen_height / 3;
      still.unsaved.clear();
      if (words > most) {
        still.unsaved.swap(live);
        words = 0;
      }
      if (words == 0) still.saved.release();
      else still.saved.hold(words);
      still.saved_boxes.clear();
      std::size_t at = 0;
      dev->set_clip(nullptr);
      for (const Rect& b : live)
        if (dev->save_box(b, still.saved.data() + at)) {
          still.saved_boxes.push_back(b);
          at += static_cast<std::size_t>(b.w) * b.h;
        }
      still.valid = at == words;
      still.view = view;
      std::swap(still.kept, kept);
      // Things in the table still count as seen, for the scale of what starts to move.
      for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) begin_object(*world[i].object, world[i].object->world());
    }
    still.last_dialogs = dialogs;
    window_holds_last = true;
    for (const Rect& c : clips) {
      dev->set_clip(&c);
      const FRect fc{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                         static_cast<float>(c.h)};
      for (std::size_t i = 0; i < n; ++i)
        if ((keep_count == 0 || !keep[i]) && (clips.size() == 1 || overlap(reaches[i], fc))) draw_entry(world[i]);
    }
    return clips;
  }

  // Where the still table is painted afresh before the clips are drawn in: every pixel of the
  // clips is drawn over again, so each must first hold the table alone. The saved boxes were
  // taken back; the table changed in `repainted`; and within the clips a dialog of this frame
  // or the last may lie drawn over the table. Joined, the boxes are cut back to the clips: a
  // pixel painted outside them would lose a dialog or a moving thing that is not drawn again.
  std::vector<Rect> table_to_paint(const std::vector<Rect>& clips, const std::vector<Rect>& repainted,
                                       const std::vector<FRect>& dialogs) const {
    std::vector<Rect> fresh = repainted;
    for (const std::vector<FRect>* over : {&dialogs, &still.last_dialogs})
      for (const FRect& d : *over) {
        const Rect under = pixel_box(d);
        for (const Rect& c : clips) {
          Rect both;
          if (intersect(c, under, &both)) cut_outside(fresh, both, still.saved_boxes);
        }
      }
    join_boxes(fresh);
    std::vector<Rect> within;
    for (const Rect& f : fresh)
      for (const Rect& c : clips) {
        Rect both;
        if (intersect(f, c, &both)) within.push_back(both);
      }
    return within;
  }

  void add_box(std::vector<Rect>& boxes, const FRect& f) const {
    const Rect r = pixel_box(f);
    if (r.w > 0 && r.h > 0) boxes.push_back(r);
  }

  static FRect united(const FRect& a, const FRect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
  }

  // Whole pixels holding the box, within the output.
  Rect pixel_box(const FRect& f) const {
    if (f.w <= 0 || f.h <= 0) return {};
    const int x0 = std::max(0, static_cast<int>(std::floor(f.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(f.y)) - 1);
    const int x1 = std::min(camera.screen_width, static_cast<int>(std::ceil(f.x + f.w)) + 1);
    const int y1 = std::min(camera.screen_height, static_cast<int>(std::ceil(f.y + f.h)) + 1);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  }

  // Everything an interface entry may paint.
  FRect ui_reach(const Entry& e, const Rect& view) {
    if (e.kind != Kind::control) return reach(e, view);
    const plat::Control& c = *e.object->get<plat::Control>();
    Place p;
    // A control's parts stay within its box, give or take a knob; an open list hangs below it.
    const auto* d = dynamic_cast<const plat::Dropdown*>(&c);
    const float below = d && d->open ? d->option_height() * static_cast<float>(d->options.size()) : 0;
    if (!place(e.object->world(), {0, -below / 2, 0}, c.width + 1, c.height + 1 + below, p)) return {};
    const float r = std::hypot(p.sw, p.sh) / 2 + 4;
    return {p.cx - r, p.cy - r, 2 * r, 2 * r};
  }
  // ---- end of the still table ----

  // The topmost object marked as interface: everything under it is, nothing over it.
  static const plat::Object* dialog_of(const plat::Object& o) {
    const plat::Object* top = &o;
    for (const plat::Object* a = &o; a; a = a->parent())
      if (a->ui) top = a;
    return top;
  }

  // The view's box in the window, letterboxed.
  Rect view_box() const {
    const float ppu = camera.pixels_per_unit();
    const float vw = plat::Camera::view_width * ppu, vh = plat::Camera::view_height * ppu;
    return {static_cast<int>(std::lround((camera.screen_width - vw) / 2)),
            static_cast<int>(std::lround((camera.screen_height - vh) / 2)), static_cast<int>(std::lround(vw)),
            static_cast<int>(std::lround(vh))};
  }

  void draw_scene(plat::Scene& scene) {
    ++frame;
    settling = false;
    update_size();
    dev->draw_on(nullptr);
    style = scene.app().picture_style();
    scene.app().input().camera.screen_width = camera.screen_width;
    scene.app().input().camera.screen_height = camera.screen_height;
    const Rect view = view_box();

    // The world comes first in the engine's order, then the dialogs as they were opened.
    const std::size_t first_ui = scene.draw_list(draw_items);
    const Entries world(draw_items.data(), first_ui), ui(draw_items.data() + first_ui, draw_items.size() - first_ui);
    open_lists.clear();
    std::vector<Rect> clips = {view};
    // What each dialog may paint, one box for all of its tree.
    std::vector<FRect> ui_boxes;
    std::vector<std::size_t> ui_box_of(ui.size());
    if (accelerated) {
      draw_background(view, world, 0);
      for (const Entry& e : world) draw_entry(e);
    } else {
      std::vector<UiRoot> roots;
      const plat::Object* last_top = nullptr;
      // What looks the same in the same view reaches as far as it did, as in the world.
      const bool same_view = (view == still.last_view);
      Sorted<StillTable::Seen>& now = scratch.now;
      now.clear();
      for (std::size_t i = 0; i < ui.size(); ++i) {
        // A dialog's own object often draws nothing: its tree is told by its topmost object.
        const plat::Object* top = dialog_of(*ui[i].object);
        if (roots.empty() || top != last_top) {
          last_top = top;
          // Its place among the dialogs counts: one raised over another looks the same itself.
          roots.push_back({top->id(), (1469598103934665603ull ^ roots.size()) * 1099511628211ull, false});
          ui_boxes.emplace_back();
        }
        const std::uint64_t key = entry_key(ui[i]), seen_look = look(ui[i], true);
        const StillTable::Seen* seen = still.last_ui.find(key);
        const FRect r = same_view && seen && seen->look == seen_look ? seen->reach : ui_reach(ui[i], view);
        now.add(key, {seen_look, r});
        ui_boxes.back() = united(ui_boxes.back(), r);
        ui_box_of[i] = ui_boxes.size() - 1;
        roots.back().look = (roots.back().look ^ seen_look) * 1099511628211ull;
        const auto* d = ui[i].kind == Kind::control ? dynamic_cast<const plat::Dropdown*>(ui[i].object->get<plat::Control>()) : nullptr;
        roots.back().open_list = roots.back().open_list || (d && d->open);
      }
      now.seal();
      std::swap(still.last_ui, now);
      clips = draw_world_soft(view, world, ui_changes(roots, ui_boxes), ui_boxes);
    }
    redrawn = 0;
    for (const Rect& c : clips) redrawn += static_cast<std::int64_t>(c.w) * c.h;
    std::vector<bool>& drawn = scratch.ui_drawn;
    drawn.assign(ui.size(), false);
    for (const Rect& c : clips) {
      dev->set_clip(&c);
      const FRect fc{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                         static_cast<float>(c.h)};
      for (std::size_t i = 0; i < ui.size(); ++i)
        if (accelerated || clips.size() == 1 || overlap(ui_boxes[ui_box_of[i]], fc)) {
          draw_entry(ui[i]);
          drawn[i] = true;
        }
    }
    // A dialog the window shows as it was still counts as seen, for the scale of what starts to move.
    for (std::size_t i = 0; i < ui.size(); ++i)
      if (!drawn[i]) begin_object(*ui[i].object, ui[i].object->world());
    dev->set_clip(&view);
    // An open list lies over everything, as it takes presses over everything.
    for (const DeferredList& l : open_lists) {
      begin_object(l.dropdown->object(), l.world);
      draw_dropdown_list(*l.dropdown, l.world);
    }
    dev->set_clip(nullptr);
    trim_caches();
    forget_unseen();
  }

  // The frame just drawn, drawn again as a screen that kept nothing would draw it: on a canvas,
  // from the background up, every entry in order with its art painted afresh. The window, the
  // still table and the caches are left as they were; so is each object's scale as seen, as the
  // frame is the same.
  Pixels draw_whole(plat::Scene& scene) {
    Pixels out;
    Tex canvas = dev->canvas(camera.screen_width, camera.screen_height);
    if (!canvas) return out;
    auto kept_art = std::exchange(art, {});
    auto kept_texts = std::exchange(texts, {});
    const std::size_t kept_bytes[] = {art_bytes, text_bytes};
    const std::int64_t kept_paints = paints;
    const bool kept_passing = passing_seen;
    dev->draw_on(&canvas);
    const Rect view = view_box();
    scene.draw_list(draw_items);
    open_lists.clear();
    draw_background(view, draw_items, 0);
    for (const Entry& e : draw_items) draw_entry(e);
    for (const DeferredList& l : open_lists) {
      begin_object(l.dropdown->object(), l.world);
      draw_dropdown_list(*l.dropdown, l.world);
    }
    out.width = camera.screen_width;
    out.height = camera.screen_height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    if (!dev->read(out.rgba.data(), out.width, out.height)) out = {};
    dev->draw_on(nullptr);
    art = std::move(kept_art);
    texts = std::move(kept_texts);
    art_bytes = kept_bytes[0];
    text_bytes = kept_bytes[1];
    paints = kept_paints;
    passing_seen = kept_passing;
    return out;
  }
};

Painter::Painter(std::unique_ptr<Device> device, Fonts& fonts, PainterOptions options)
    : device_(std::move(device)), impl_(std::make_unique<Impl>(*device_, fonts, options)) {}

Painter::~Painter() = default;

void Painter::draw(plat::Scene& scene) { impl_->draw_scene(scene); }

Pixels Painter::draw_whole(plat::Scene& scene) { return impl_->draw_whole(scene); }

void Painter::clear() {
  impl_->update_size();
  impl_->window_holds_last = false;
  device_->draw_on(nullptr);
  device_->clear(kBars);
}

void Painter::forget_textures() { impl_->drop_caches(); }

std::int64_t Painter::paints() const { return impl_->paints; }
std::int64_t Painter::redrawn() const { return impl_->redrawn; }
bool Painter::settling() const { return impl_->settling; }

void Painter::sync(plat::Camera& camera) const {
  int w = 0, h = 0;
  output_size(w, h);
  camera.screen_width = std::max(1, w);
  camera.screen_height = std::max(1, h);
}

Pixels Painter::read_pixels() const {
  Pixels p;
  output_size(p.width, p.height);
  p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
  if (!device_->read(p.rgba.data(), p.width, p.height)) p = {};
  return p;
}

}  // namespace plat::soft
