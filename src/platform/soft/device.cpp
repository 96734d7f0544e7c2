#include "platform/soft/device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace plat::soft {

namespace {

Rect box_of(FRect f) {
  const int x0 = static_cast<int>(std::floor(f.x)), y0 = static_cast<int>(std::floor(f.y));
  const int x1 = static_cast<int>(std::ceil(f.x + f.w)), y1 = static_cast<int>(std::ceil(f.y + f.h));
  return {x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
}

class SoftDevice final : public Device {
 public:
  explicit SoftDevice(std::unique_ptr<PixelWindow> window) : window_(std::move(window)) {}

  bool accelerated() const override { return false; }
  const char* name() const override { return "software"; }
  void output_size(int& w, int& h) const override { window_->output_size(w, h); }

  Tex upload(Surface s) override {
    if (!s) return {};
    Tex t;
    t.opaque = s.opaque();
    t.soft = middle_once(std::move(s), t);
    return t;
  }
  Tex upload_white(const TextCoverage& c) override {
    Tex t;
    if (c.w > 0 && c.h > 0 && c.a.size() == static_cast<std::size_t>(c.w) * c.h) {
      t.cover.reset(new std::uint8_t[c.a.size()]);  // written whole just below
      std::copy(c.a.begin(), c.a.end(), t.cover.get());
      t.cover_w = c.w;
      t.cover_h = c.h;
    }
    return t;
  }
  Tex canvas(int w, int h) override {
    Tex t;
    t.soft = Surface(w, h);
    t.opaque = true;
    return t;
  }

  void draw_on(Tex* canvas) override {
    on_window_ = !canvas;
    canvas_ = canvas ? &canvas->soft : nullptr;
    if (canvas) {
      target_ = {};
      if (*canvas_) {
        target_.pixels = canvas_->pixels();
        target_.pitch = canvas_->pitch();
        target_.width = canvas_->width();
        target_.height = canvas_->height();
      }
    } else {
      target_ = frame();
    }
    target_.set_clip(nullptr);
  }
  void set_clip(const Rect* box) override { target_.set_clip(box); }
  void copy(const Tex& t, const Rect* part, const FRect& dst, double degrees, const FPoint* pivot,
            Flip flip, Paint paint) override {
    if (t.cover) {
      copy_white(t, part, dst, degrees, pivot, flip, paint);
      return;
    }
    if (t.mid_n) {
      copy_narrowed(t, part, dst, degrees, pivot, flip, paint);
      return;
    }
    if (!t.soft || !target_.pixels) return;
    const Bitmap art{t.soft.pixels(), t.soft.pitch(), t.soft.width(), t.soft.height(), t.opaque};
    if (art.width == 1 && art.height == 1 && degrees == 0) {
      // A one-pixel picture is a box of its colour.
      const std::uint32_t v = art.pixels[0];
      const plat::Color c{static_cast<std::uint8_t>(((v >> 16) & 0xFF) * paint.r / 255),
                          static_cast<std::uint8_t>(((v >> 8) & 0xFF) * paint.g / 255),
                          static_cast<std::uint8_t>((v & 0xFF) * paint.b / 255),
                          static_cast<std::uint8_t>((v >> 24) * paint.a / 255)};
      fill(pixel_centres(dst), c, paint.blend);
      return;
    }
    if (degrees == 0 && flip == kNoFlip) {
      if (part) blit_part(target_, art, *part, dst, paint);
      else blit(target_, art, dst, paint);
      touch(box_of(dst));
      return;
    }
    const FPoint about = pivot ? *pivot : FPoint{dst.w / 2, dst.h / 2};
    blit_turned(target_, art, dst, degrees, about, (flip & kFlipX) != 0, (flip & kFlipY) != 0,
                paint);
    // Turned about the pivot, the box's farthest corner from it bounds every turn.
    const float px = dst.x + about.x, py = dst.y + about.y;
    const float r = std::hypot(std::max(about.x, dst.w - about.x), std::max(about.y, dst.h - about.y));
    touch(box_of({px - r, py - r, 2 * r, 2 * r}));
  }
  void fill(const Rect& box, plat::Color c, bool blend) override {
    if (!target_.pixels) return;
    plat::soft::fill(target_, box, c.r, c.g, c.b, c.a, blend);
    touch(box);
  }
  bool save_box(const Rect& box, std::uint32_t* to) override {
    if (!within_target(box)) return false;
    for (int y = 0; y < box.h; ++y)
      std::memcpy(to + static_cast<std::ptrdiff_t>(y) * box.w, row(box.y + y) + box.x, static_cast<std::size_t>(box.w) * 4);
    return true;
  }
  void restore_box(const Rect& box, const std::uint32_t* from) override {
    if (!within_target(box)) return;
    for (int y = 0; y < box.h; ++y)
      std::memcpy(row(box.y + y) + box.x, from + static_cast<std::ptrdiff_t>(y) * box.w, static_cast<std::size_t>(box.w) * 4);
    // Shown whatever the clip: the box was checked to lie within the window.
    if (on_window_ && !all_touched_) touched_.push_back(box);
  }
  void paint_in_place(const Rect& box,
                      const std::function<void(std::uint32_t*, int, const Rect&)>& paint) override {
    Rect part;
    if (!target_.pixels || !intersect(box, target_.clip, &part)) return;
    paint(target_.pixels + static_cast<std::ptrdiff_t>(part.y) * target_.pitch + part.x, target_.pitch * 4,
          {part.x - box.x, part.y - box.y, part.w, part.h});
    touch(part);
  }
  void fill_quad(const FPoint corner[4], plat::Color c) override {
    if (!target_.pixels) return;
    plat::soft::fill_quad(target_, corner, c.r, c.g, c.b, c.a);
    float x0 = corner[0].x, x1 = x0, y0 = corner[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, corner[i].x);
      x1 = std::max(x1, corner[i].x);
      y0 = std::min(y0, corner[i].y);
      y1 = std::max(y1, corner[i].y);
    }
    touch(box_of({x0, y0, x1 - x0, y1 - y0}));
  }
  void clear(plat::Color c) override {
    const Rect clip = target_.clip;
    target_.set_clip(nullptr);
    fill(target_.clip, {c.r, c.g, c.b, 255}, false);
    target_.clip = clip;
    if (on_window_) all_touched_ = true;
  }
  bool read(std::uint8_t* rgba, int w, int h) override {
    const Raster from = on_window_ ? frame() : target_;
    if (!from.pixels || from.width != w || from.height != h) return false;
    // A canvas's alpha is no part of the picture, as the window's is not.
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch;
      std::uint8_t* out = rgba + static_cast<std::size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x, out += 4) {
        out[0] = static_cast<std::uint8_t>(row[x] >> 16);
        out[1] = static_cast<std::uint8_t>(row[x] >> 8);
        out[2] = static_cast<std::uint8_t>(row[x]);
        out[3] = 255;
      }
    }
    return true;
  }
  void present() override {
    window_->show(touched_, all_touched_);
    touched_.clear();
    all_touched_ = false;
  }
  void exposed() override { all_touched_ = true; }

 private:
  // The window's pixels to draw the frame in.
  Raster frame() {
    bool lost = false;
    Raster r = window_->frame(lost);
    if (lost) all_touched_ = true;
    return r;
  }
  // A copy so far off the window (or not a number) that it draws nothing.
  static bool far_off(const FRect& dst) { return !(std::fabs(dst.x) <= 1e9f && std::fabs(dst.y) <= 1e9f); }
  // Whether a copy lays the whole art down at its own size, and on which pixel: as the copies
  // place such a one, within half a pixel of its size and on the nearest whole pixel. Any other
  // copy (a part, turned, mirrored or stretched) is false.
  static bool own_size_at(const Rect* part, const FRect& dst, double degrees, Flip flip, int w,
                          int h, int& x, int& y) {
    if (part || degrees != 0 || flip != kNoFlip || !(std::fabs(dst.w - w) < 0.5f) || !(std::fabs(dst.h - h) < 0.5f))
      return false;
    x = static_cast<int>(std::lround(dst.x));
    y = static_cast<int>(std::lround(dst.y));
    return true;
  }
  // Coverage copied pixel for pixel goes straight through it; stretched or turned (as a dialog
  // grows) it is made white art for that copy.
  void copy_white(const Tex& t, const Rect* part, const FRect& dst, double degrees, const FPoint* pivot,
                  Flip flip, Paint paint) {
    if (!target_.pixels || far_off(dst)) return;
    if (int x, y; own_size_at(part, dst, degrees, flip, t.cover_w, t.cover_h, x, y)) {
      blit_coverage(target_, {t.cover.get(), t.cover_w, t.cover_w, t.cover_h}, x, y, paint);
      touch({x, y, t.cover_w, t.cover_h});
      return;
    }
    Tex art;
    art.soft = Surface(t.cover_w, t.cover_h);
    if (!art.soft) return;
    for (int y = 0; y < t.cover_h; ++y) {
      std::uint32_t* row = art.soft.row(y);
      for (int x = 0; x < t.cover_w; ++x)
        row[x] = std::uint32_t{t.cover[static_cast<std::size_t>(y) * t.cover_w + x]} << 24 | 0xFFFFFFu;
    }
    copy(art, part, dst, degrees, pivot, flip, paint);
  }
  // The picture kept with one column of its alike middle, where that stretch is worth it; `s`
  // is freed if a narrower copy takes its place.
  static Surface middle_once(Surface s, Tex& t) {
    constexpr int kWorth = 32;
    const int w = s.width(), h = s.height(), pitch = s.pitch();
    if (w < kWorth + 2 || h < 1) return s;
    const std::uint32_t* px = s.pixels();
    auto alike = [&](int a, int b) {
      for (int y = 0; y < h; ++y)
        if (px[y * pitch + a] != px[y * pitch + b]) return false;
      return true;
    };
    const int m = w / 2;
    int lo = m, hi = m;
    while (lo > 0 && alike(lo - 1, m)) --lo;
    while (hi + 1 < w && alike(hi + 1, m)) ++hi;
    const int n = hi - lo + 1;
    if (n < kWorth) return s;
    Surface narrow(w - n + 1, h);
    if (!narrow) return s;
    for (int y = 0; y < h; ++y) {
      std::uint32_t* to = narrow.row(y);
      const std::uint32_t* from = px + y * pitch;
      std::copy(from, from + lo + 1, to);
      std::copy(from + hi + 1, from + w, to + lo + 1);
    }
    t.mid_x = lo;
    t.mid_n = n;
    t.full_w = w;
    return narrow;
  }
  // Pixel for pixel, the two ends are copied as they are and the middle a row at a time from
  // its one column; stretched, it is sampled from its columns as they are; any other copy (a
  // part, turned or mirrored) is made of the whole picture, rebuilt for it.
  void copy_narrowed(const Tex& t, const Rect* part, const FRect& dst, double degrees,
                     const FPoint* pivot, Flip flip, Paint paint) {
    if (!target_.pixels || far_off(dst)) return;
    const int h = t.soft.height(), narrow_w = t.soft.width(), pitch = t.soft.pitch();
    const std::uint32_t* px = t.soft.pixels();
    if (int x, y; own_size_at(part, dst, degrees, flip, t.full_w, h, x, y)) {
      const Bitmap art{px, pitch, narrow_w, h, t.opaque};
      const int right = narrow_w - t.mid_x - 1;
      auto at = [](int ax, int ay, int aw, int ah) {
        return FRect{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(aw), static_cast<float>(ah)};
      };
      if (t.mid_x > 0) blit_part(target_, art, {0, 0, t.mid_x, h}, at(x, y, t.mid_x, h), paint);
      if (right > 0) blit_part(target_, art, {t.mid_x + 1, 0, right, h}, at(x + t.mid_x + t.mid_n, y, right, h), paint);
      middle_row_.resize(static_cast<std::size_t>(t.mid_n));
      const int from = std::max(0, target_.clip.y - y), to = std::min(h, target_.clip.y + target_.clip.h - y);
      for (int r = from; r < to; ++r) {
        std::fill(middle_row_.begin(), middle_row_.end(), px[r * pitch + t.mid_x]);
        blit(target_, {middle_row_.data(), t.mid_n, t.mid_n, 1, t.opaque}, at(x + t.mid_x, y + r, t.mid_n, 1), paint);
      }
      touch({x, y, t.full_w, h});
      return;
    }
    if (!part && degrees == 0 && flip == kNoFlip) {
      // Stretched, as while a dialog grows: from the narrowed picture itself.
      blit_stretched_narrowed(target_, {px, pitch, narrow_w, h, t.opaque}, t.mid_x, t.mid_n, dst, paint);
      touch(box_of(dst));
      return;
    }
    Tex full;
    full.soft = Surface(t.full_w, h);
    if (!full.soft) return;
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = full.soft.row(y);
      const std::uint32_t* from = px + y * pitch;
      std::copy(from, from + t.mid_x, row);
      std::fill(row + t.mid_x, row + t.mid_x + t.mid_n, from[t.mid_x]);
      std::copy(from + t.mid_x + 1, from + narrow_w, row + t.mid_x + t.mid_n);
    }
    full.opaque = t.opaque;
    copy(full, part, dst, degrees, pivot, flip, paint);
  }
  bool within_target(const Rect& box) const {
    return target_.pixels && box.w > 0 && box.h > 0 && box.x >= 0 && box.y >= 0 && box.x + box.w <= target_.width &&
           box.y + box.h <= target_.height;
  }
  std::uint32_t* row(int y) const { return target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch; }
  void touch(const Rect& box) {
    if (!on_window_ || all_touched_) return;
    Rect b;
    if (intersect(box, target_.clip, &b)) touched_.push_back(b);
  }
  std::unique_ptr<PixelWindow> window_;
  Raster target_;
  bool on_window_ = true;
  Surface* canvas_ = nullptr;  // what is drawn on when it is not the window
  std::vector<Rect> touched_;
  bool all_touched_ = true;
  std::vector<std::uint32_t> middle_row_;  // a narrowed picture's middle, one row of it
};

}  // namespace

void cut_outside(std::vector<Rect>& out, const Rect& box, std::span<const Rect> holes) {
  if (box.w <= 0 || box.h <= 0) return;
  for (std::size_t i = 0; i < holes.size(); ++i) {
    Rect h;
    if (!intersect(box, holes[i], &h)) continue;
    // Above and below the hole, then left and right of it in its rows.
    const std::span<const Rect> rest = holes.subspan(i + 1);
    cut_outside(out, {box.x, box.y, box.w, h.y - box.y}, rest);
    cut_outside(out, {box.x, h.y + h.h, box.w, box.y + box.h - h.y - h.h}, rest);
    cut_outside(out, {box.x, h.y, h.x - box.x, h.h}, rest);
    cut_outside(out, {h.x + h.w, h.y, box.x + box.w - h.x - h.w, h.h}, rest);
    return;
  }
  out.push_back(box);
}

void join_boxes(std::vector<Rect>& boxes) {
  auto area = [](const Rect& r) { return static_cast<long>(r.w) * r.h; };
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t a = 0; a < boxes.size() && !joined; ++a)
      for (std::size_t b = a + 1; b < boxes.size() && !joined; ++b) {
        Rect u, both;
        u = unite(boxes[a], boxes[b]);
        const long shared = intersect(boxes[a], boxes[b], &both) ? area(both) : 0;
        if (area(u) * 4 <= (area(boxes[a]) + area(boxes[b]) - shared) * 5) {
          boxes[a] = u;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
          joined = true;
        }
      }
  }
  // Boxes that still overlap would cost much more joined (cards flying apart from one deck):
  // each keeps what the ones before it do not hold.
  std::vector<Rect> apart;
  for (std::size_t i = 0; i < boxes.size(); ++i) cut_outside(apart, boxes[i], std::span(boxes).first(i));
  boxes.swap(apart);
}

std::vector<Rect> shown_boxes(const std::vector<Rect>& touched, bool all, int w, int h) {
  const Rect whole{0, 0, w, h};
  if (all) return {whole};
  std::vector<Rect> boxes;
  for (Rect b : touched)
    if (intersect(b, whole, &b)) boxes.push_back(b);
  join_boxes(boxes);
  return boxes;
}

Surface white_of(const TextCoverage& c) {
  Surface s(c.w, c.h);
  if (!s || c.a.size() != static_cast<std::size_t>(c.w) * c.h) return {};
  for (std::size_t i = 0; i < c.a.size(); ++i) s.pixels()[i] = std::uint32_t{c.a[i]} << 24 | 0xFFFFFFu;
  return s;
}

std::unique_ptr<Device> software_device(std::unique_ptr<PixelWindow> window) {
  return std::make_unique<SoftDevice>(std::move(window));
}

}  // namespace plat::soft
