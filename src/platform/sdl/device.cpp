#include "platform/sdl/device.h"

#include "platform/sdl/x11_pixels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace plat::sdl {

void SurfaceFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void TextureFree::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

namespace {

SDL_Surface* as_argb(SDL_Surface* s) {
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return out;
}

bool all_opaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

SDL_Rect box_of(SDL_FRect f) {
  const int x0 = static_cast<int>(std::floor(f.x)), y0 = static_cast<int>(std::floor(f.y));
  const int x1 = static_cast<int>(std::ceil(f.x + f.w)), y1 = static_cast<int>(std::ceil(f.y + f.h));
  return {x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
}

class GpuDevice final : public Device {
 public:
  GpuDevice(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  ~GpuDevice() override { SDL_DestroyRenderer(renderer_); }

  bool accelerated() const override { return true; }
  const char* name() const override {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    return info.name ? info.name : "?";
  }
  void output_size(int& w, int& h) const override { SDL_GetRendererOutputSize(renderer_, &w, &h); }

  Tex upload(SDL_Surface* s) override {
    if (!s) return {};
    Tex t;
    t.gpu.reset(SDL_CreateTextureFromSurface(renderer_, s));
    SDL_FreeSurface(s);
    ready(t.gpu.get());
    return t;
  }
  Tex canvas(int w, int h) override {
    Tex t;
    t.gpu.reset(SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_), SDL_TEXTUREACCESS_TARGET, w, h));
    t.opaque = true;
    return t;
  }

  void draw_on(const Tex* canvas) override {
    SDL_SetRenderTarget(renderer_, canvas ? canvas->gpu.get() : nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  void set_clip(const SDL_Rect* box) override { SDL_RenderSetClipRect(renderer_, box); }
  void copy(const Tex& t, const SDL_Rect* part, const SDL_FRect& dst, double degrees, const SDL_FPoint* pivot,
            SDL_RendererFlip flip, Paint paint) override {
    SDL_Texture* tex = t.gpu.get();
    if (!tex) return;
    SDL_SetTextureColorMod(tex, paint.r, paint.g, paint.b);
    SDL_SetTextureAlphaMod(tex, paint.a);
    SDL_SetTextureBlendMode(tex, paint.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (degrees == 0 && flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, tex, part, &dst);
    else SDL_RenderCopyExF(renderer_, tex, part, &dst, degrees, pivot, flip);
  }
  void fill(const SDL_Rect& box, plat::Color c, bool blend) override {
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &box);
  }
  void paint_in_place(const SDL_Rect&, const std::function<void(std::uint32_t*, int, const SDL_Rect&)>&) override {}
  void fill_quad(const SDL_FPoint corner[4], plat::Color c) override {
    const SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corner[i], col, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
  }
  void clear(plat::Color c) override {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }
  bool read(std::uint8_t* rgba, int w, int /*h*/) override {
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) == 0;
  }
  void present() override { SDL_RenderPresent(renderer_); }

 private:
  static void ready(SDL_Texture* t) {
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

class SoftDevice final : public Device {
 public:
  explicit SoftDevice(SDL_Window* window) : window_(window), x11_(X11Pixels::open(window)) {}

  bool accelerated() const override { return false; }
  const char* name() const override { return "software"; }
  // Whether there are window pixels to draw in: shared with the X server, or SDL's.
  bool usable() const { return x11_ || SDL_GetWindowSurface(window_); }
  void output_size(int& w, int& h) const override {
    if (x11_) {
      SDL_GetWindowSizeInPixels(window_, &w, &h);
      return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    w = s ? s->w : 0;
    h = s ? s->h : 0;
  }

  Tex upload(SDL_Surface* s) override {
    if (!s || !(s = as_argb(s))) return {};
    Tex t;
    t.opaque = all_opaque(s);
    t.soft.reset(middle_once(s, t));
    return t;
  }
  Tex upload_white(SDL_Surface* s) override {
    if (!s || !(s = as_argb(s))) return {};
    Tex t;
    if (s->w > 0 && s->h > 0) {
      t.cover = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(s->w) * s->h);
      t.cover_w = s->w;
      t.cover_h = s->h;
      for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) t.cover[static_cast<std::size_t>(y) * s->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
      }
    }
    SDL_FreeSurface(s);
    return t;
  }
  Tex canvas(int w, int h) override {
    Tex t;
    t.soft.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    t.opaque = true;
    return t;
  }

  void draw_on(const Tex* canvas) override {
    on_window_ = !canvas;
    canvas_ = canvas ? canvas->soft.get() : nullptr;
    SDL_Surface* s = canvas ? canvas_ : frame();
    target_ = {};
    if (s) {
      target_.pixels = static_cast<std::uint32_t*>(s->pixels);
      target_.pitch = s->pitch / 4;
      target_.width = s->w;
      target_.height = s->h;
    }
    target_.set_clip(nullptr);
  }
  void set_clip(const SDL_Rect* box) override { target_.set_clip(box); }
  void copy(const Tex& t, const SDL_Rect* part, const SDL_FRect& dst, double degrees, const SDL_FPoint* pivot,
            SDL_RendererFlip flip, Paint paint) override {
    if (t.cover) {
      copy_white(t, part, dst, degrees, pivot, flip, paint);
      return;
    }
    if (t.mid_n) {
      copy_narrowed(t, part, dst, degrees, pivot, flip, paint);
      return;
    }
    if (!t.soft || !target_.pixels) return;
    const Bitmap art{static_cast<const std::uint32_t*>(t.soft->pixels), t.soft->pitch / 4, t.soft->w, t.soft->h,
                     t.opaque};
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
    if (degrees == 0 && flip == SDL_FLIP_NONE) {
      if (part) blit_part(target_, art, *part, dst, paint);
      else blit(target_, art, dst, paint);
      touch(box_of(dst));
      return;
    }
    const SDL_FPoint about = pivot ? *pivot : SDL_FPoint{dst.w / 2, dst.h / 2};
    blit_turned(target_, art, dst, degrees, about, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0,
                paint);
    // Turned about the pivot, the box's farthest corner from it bounds every turn.
    const float px = dst.x + about.x, py = dst.y + about.y;
    const float r = std::hypot(std::max(about.x, dst.w - about.x), std::max(about.y, dst.h - about.y));
    touch(box_of({px - r, py - r, 2 * r, 2 * r}));
  }
  void fill(const SDL_Rect& box, plat::Color c, bool blend) override {
    if (!target_.pixels) return;
    plat::sdl::fill(target_, box, c.r, c.g, c.b, c.a, blend);
    touch(box);
  }
  bool save_box(const SDL_Rect& box, std::uint32_t* to) override {
    if (!within_target(box)) return false;
    for (int y = 0; y < box.h; ++y)
      std::memcpy(to + static_cast<std::ptrdiff_t>(y) * box.w, row(box.y + y) + box.x, static_cast<std::size_t>(box.w) * 4);
    return true;
  }
  void restore_box(const SDL_Rect& box, const std::uint32_t* from) override {
    if (!within_target(box)) return;
    for (int y = 0; y < box.h; ++y)
      std::memcpy(row(box.y + y) + box.x, from + static_cast<std::ptrdiff_t>(y) * box.w, static_cast<std::size_t>(box.w) * 4);
    // Shown whatever the clip: the box was checked to lie within the window.
    if (on_window_ && !all_touched_) touched_.push_back(box);
  }
  void paint_in_place(const SDL_Rect& box,
                      const std::function<void(std::uint32_t*, int, const SDL_Rect&)>& paint) override {
    SDL_Rect part;
    if (!target_.pixels || !SDL_IntersectRect(&box, &target_.clip, &part)) return;
    paint(target_.pixels + static_cast<std::ptrdiff_t>(part.y) * target_.pitch + part.x, target_.pitch * 4,
          {part.x - box.x, part.y - box.y, part.w, part.h});
    touch(part);
  }
  void fill_quad(const SDL_FPoint corner[4], plat::Color c) override {
    if (!target_.pixels) return;
    plat::sdl::fill_quad(target_, corner, c.r, c.g, c.b, c.a);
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
    const SDL_Rect clip = target_.clip;
    target_.set_clip(nullptr);
    fill(target_.clip, {c.r, c.g, c.b, 255}, false);
    target_.clip = clip;
    if (on_window_) all_touched_ = true;
  }
  bool read(std::uint8_t* rgba, int w, int h) override {
    SDL_Surface* s = on_window_ ? frame() : canvas_;
    if (!s || s->w != w || s->h != h) return false;
    // A canvas's alpha is no part of the picture, as the window's is not.
    return SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XRGB8888, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba,
                             w * 4) == 0;
  }
  void present() override {
    SDL_Surface* shown = x11_ ? x11_->current() : SDL_GetWindowSurface(window_);
    if (!shown) return;
    if (shown != last_shown_) all_touched_ = true;  // a new surface, as after a resize
    last_shown_ = shown;
    std::vector<SDL_Rect> boxes;
    const SDL_Rect whole{0, 0, shown->w, shown->h};
    if (all_touched_) {
      boxes = {whole};
    } else {
      for (SDL_Rect b : touched_)
        if (SDL_IntersectRect(&b, &whole, &b)) boxes.push_back(b);
      join_boxes(boxes);
    }
    if (stand_in_) {
      SDL_SetSurfaceBlendMode(stand_in_.get(), SDL_BLENDMODE_NONE);
      for (SDL_Rect b : boxes) {
        SDL_Rect to = b;
        SDL_BlitSurface(stand_in_.get(), &b, shown, &to);
      }
    }
    if (x11_) x11_->show(boxes.data(), static_cast<int>(boxes.size()));
    else if (all_touched_) SDL_UpdateWindowSurface(window_);
    else if (!boxes.empty()) SDL_UpdateWindowSurfaceRects(window_, boxes.data(), static_cast<int>(boxes.size()));
    touched_.clear();
    all_touched_ = false;
  }
  void exposed() override { all_touched_ = true; }

 private:
  // What a frame is drawn into: the window's own pixels where they are four bytes of red, green
  // and blue; else a stand-in of that format, copied over at the present.
  SDL_Surface* frame() {
    if (x11_) {
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(window_, &w, &h);
      if (w <= 0 || h <= 0) return nullptr;  // nothing to draw in, but no reason to give up sharing
      if (SDL_Surface* s = x11_->pixels(w, h)) return s;
      // The server would take no more: SDL's own window pixels from here on.
      x11_.reset();
      all_touched_ = true;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return nullptr;
    const SDL_PixelFormat* f = shown->format;
    if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF) {
      stand_in_.reset();
      return shown;
    }
    if (!stand_in_ || stand_in_->w != shown->w || stand_in_->h != shown->h) {
      stand_in_.reset(SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888));
      all_touched_ = true;
    }
    return stand_in_.get();
  }
  // A copy so far off the window (or not a number) that it draws nothing.
  static bool far_off(const SDL_FRect& dst) { return !(std::fabs(dst.x) <= 1e9f && std::fabs(dst.y) <= 1e9f); }
  // Whether a copy lays the whole art down at its own size, and on which pixel: as the copies
  // place such a one, within half a pixel of its size and on the nearest whole pixel. Any other
  // copy (a part, turned, mirrored or stretched) is false.
  static bool own_size_at(const SDL_Rect* part, const SDL_FRect& dst, double degrees, SDL_RendererFlip flip, int w,
                          int h, int& x, int& y) {
    if (part || degrees != 0 || flip != SDL_FLIP_NONE || !(std::fabs(dst.w - w) < 0.5f) || !(std::fabs(dst.h - h) < 0.5f))
      return false;
    x = static_cast<int>(std::lround(dst.x));
    y = static_cast<int>(std::lround(dst.y));
    return true;
  }
  // Coverage copied pixel for pixel goes straight through it; stretched or turned (as a dialog
  // grows) it is made white art for that copy.
  void copy_white(const Tex& t, const SDL_Rect* part, const SDL_FRect& dst, double degrees, const SDL_FPoint* pivot,
                  SDL_RendererFlip flip, Paint paint) {
    if (!target_.pixels || far_off(dst)) return;
    if (int x, y; own_size_at(part, dst, degrees, flip, t.cover_w, t.cover_h, x, y)) {
      blit_coverage(target_, {t.cover.get(), t.cover_w, t.cover_w, t.cover_h}, x, y, paint);
      touch({x, y, t.cover_w, t.cover_h});
      return;
    }
    Tex art;
    art.soft.reset(SDL_CreateRGBSurfaceWithFormat(0, t.cover_w, t.cover_h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Surface* white = art.soft.get();
    if (!white) return;
    for (int y = 0; y < t.cover_h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) + y * white->pitch);
      for (int x = 0; x < t.cover_w; ++x)
        row[x] = std::uint32_t{t.cover[static_cast<std::size_t>(y) * t.cover_w + x]} << 24 | 0xFFFFFFu;
    }
    copy(art, part, dst, degrees, pivot, flip, paint);
  }
  // The picture kept with one column of its alike middle, where that stretch is worth it; `s`
  // is freed if a narrower copy takes its place.
  static SDL_Surface* middle_once(SDL_Surface* s, Tex& t) {
    constexpr int kWorth = 32;
    const int w = s->w, h = s->h, pitch = s->pitch / 4;
    if (w < kWorth + 2 || h < 1) return s;
    const auto* px = static_cast<const std::uint32_t*>(s->pixels);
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
    SDL_Surface* narrow = SDL_CreateRGBSurfaceWithFormat(0, w - n + 1, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!narrow) return s;
    for (int y = 0; y < h; ++y) {
      auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(narrow->pixels) + y * narrow->pitch);
      const std::uint32_t* from = px + y * pitch;
      std::copy(from, from + lo + 1, to);
      std::copy(from + hi + 1, from + w, to + lo + 1);
    }
    SDL_FreeSurface(s);
    t.mid_x = lo;
    t.mid_n = n;
    t.full_w = w;
    return narrow;
  }
  // Pixel for pixel, the two ends are copied as they are and the middle a row at a time from
  // its one column; stretched, it is sampled from its columns as they are; any other copy (a
  // part, turned or mirrored) is made of the whole picture, rebuilt for it.
  void copy_narrowed(const Tex& t, const SDL_Rect* part, const SDL_FRect& dst, double degrees,
                     const SDL_FPoint* pivot, SDL_RendererFlip flip, Paint paint) {
    if (!target_.pixels || far_off(dst)) return;
    const int h = t.soft->h, narrow_w = t.soft->w, pitch = t.soft->pitch / 4;
    const auto* px = static_cast<const std::uint32_t*>(t.soft->pixels);
    if (int x, y; own_size_at(part, dst, degrees, flip, t.full_w, h, x, y)) {
      const Bitmap art{px, pitch, narrow_w, h, t.opaque};
      const int right = narrow_w - t.mid_x - 1;
      auto at = [](int ax, int ay, int aw, int ah) {
        return SDL_FRect{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(aw), static_cast<float>(ah)};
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
    if (!part && degrees == 0 && flip == SDL_FLIP_NONE) {
      // Stretched, as while a dialog grows: from the narrowed picture itself.
      blit_stretched_narrowed(target_, {px, pitch, narrow_w, h, t.opaque}, t.mid_x, t.mid_n, dst, paint);
      touch(box_of(dst));
      return;
    }
    Tex full;
    full.soft.reset(SDL_CreateRGBSurfaceWithFormat(0, t.full_w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Surface* whole = full.soft.get();
    if (!whole) return;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(whole->pixels) + y * whole->pitch);
      const std::uint32_t* from = px + y * pitch;
      std::copy(from, from + t.mid_x, row);
      std::fill(row + t.mid_x, row + t.mid_x + t.mid_n, from[t.mid_x]);
      std::copy(from + t.mid_x + 1, from + narrow_w, row + t.mid_x + t.mid_n);
    }
    full.opaque = t.opaque;
    copy(full, part, dst, degrees, pivot, flip, paint);
  }
  bool within_target(const SDL_Rect& box) const {
    return target_.pixels && box.w > 0 && box.h > 0 && box.x >= 0 && box.y >= 0 && box.x + box.w <= target_.width &&
           box.y + box.h <= target_.height;
  }
  std::uint32_t* row(int y) const { return target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch; }
  void touch(const SDL_Rect& box) {
    if (!on_window_ || all_touched_) return;
    SDL_Rect b;
    if (SDL_IntersectRect(&box, &target_.clip, &b)) touched_.push_back(b);
  }
  SDL_Window* window_;
  std::unique_ptr<SDL_Surface, SurfaceFree> stand_in_;
  SDL_Surface* last_shown_ = nullptr;
  Raster target_;
  bool on_window_ = true;
  SDL_Surface* canvas_ = nullptr;  // what is drawn on when it is not the window
  std::vector<SDL_Rect> touched_;
  bool all_touched_ = true;
  std::unique_ptr<X11Pixels> x11_;  // the window's pixels shared with an X server, where there is one
  std::vector<std::uint32_t> middle_row_;  // a narrowed picture's middle, one row of it
};

}  // namespace

void cut_outside(std::vector<SDL_Rect>& out, const SDL_Rect& box, std::span<const SDL_Rect> holes) {
  if (box.w <= 0 || box.h <= 0) return;
  for (std::size_t i = 0; i < holes.size(); ++i) {
    SDL_Rect h;
    if (!SDL_IntersectRect(&box, &holes[i], &h)) continue;
    // Above and below the hole, then left and right of it in its rows.
    const std::span<const SDL_Rect> rest = holes.subspan(i + 1);
    cut_outside(out, {box.x, box.y, box.w, h.y - box.y}, rest);
    cut_outside(out, {box.x, h.y + h.h, box.w, box.y + box.h - h.y - h.h}, rest);
    cut_outside(out, {box.x, h.y, h.x - box.x, h.h}, rest);
    cut_outside(out, {h.x + h.w, h.y, box.x + box.w - h.x - h.w, h.h}, rest);
    return;
  }
  out.push_back(box);
}

void join_boxes(std::vector<SDL_Rect>& boxes) {
  auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t a = 0; a < boxes.size() && !joined; ++a)
      for (std::size_t b = a + 1; b < boxes.size() && !joined; ++b) {
        SDL_Rect u, both;
        SDL_UnionRect(&boxes[a], &boxes[b], &u);
        const long shared = SDL_IntersectRect(&boxes[a], &boxes[b], &both) ? area(both) : 0;
        if (area(u) * 4 <= (area(boxes[a]) + area(boxes[b]) - shared) * 5) {
          boxes[a] = u;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
          joined = true;
        }
      }
  }
  // Boxes that still overlap would cost much more joined (cards flying apart from one deck):
  // each keeps what the ones before it do not hold.
  std::vector<SDL_Rect> apart;
  for (std::size_t i = 0; i < boxes.size(); ++i) cut_outside(apart, boxes[i], std::span(boxes).first(i));
  boxes.swap(apart);
}

std::unique_ptr<Device> Device::gpu(SDL_Window* window, SDL_Renderer* renderer) {
  return std::make_unique<GpuDevice>(window, renderer);
}

std::unique_ptr<Device> Device::software(SDL_Window* window) {
  auto device = std::make_unique<SoftDevice>(window);
  if (!device->usable()) return nullptr;
  return device;
}

}  // namespace plat::sdl
