/*
 * Carries the renderer's drawing to an SDL window in one of two ways. With a GPU, drawing calls go
 * on to SDL's renderer, and a picture is an SDL texture held inside a soft::Tex. In software, the
 * soft device draws, and the code here lends it the window's pixels: frame() gives the raster to
 * draw in, then show() puts the touched boxes on screen. Sharing with an X server is tried first;
 * once it fails, SDL's surface serves from then on.
 */
#include "platform/sdl/device.h"

#include "platform/sdl/x11_pixels.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace plat::sdl {

namespace {

SDL_Rect sdl_rect(const soft::Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Owns the renderer and borrows the window, which must outlive it. Destroying a renderer also
// frees its textures, so pictures made here must be dropped before the device.
class GpuDevice final : public soft::Device {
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

  // The view borrows the pixels of s, and making the texture copies them, so s can go when the
  // call ends. SDL counts a row in bytes, s in four-byte pixels: a pitch of 100 becomes 400. On
  // failure the Tex has no picture, and copy() skips it.
  soft::Tex upload(soft::Surface s) override {
    if (!s) return {};
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(s.pixels(), s.width(), s.height(), 32, s.pitch() * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    soft::Tex t;
    if (view) t.gpu = held(SDL_CreateTextureFromSurface(renderer_, view));
    if (view) SDL_FreeSurface(view);
    return t;
  }
  soft::Tex canvas(int w, int h) override {
    soft::Tex t;
    t.gpu = held(SDL_CreateTexture(renderer_, SDL_GetWindowPixelFormat(window_), SDL_TEXTUREACCESS_TARGET, w, h));
    t.opaque = true;
    return t;
  }

  void draw_on(soft::Tex* canvas) override {
    SDL_SetRenderTarget(renderer_, canvas ? texture_of(*canvas) : nullptr);
    // SDL brings the window's own clip back when a texture stops being the target, so the box is
    // dropped at each switch. Set a clip after draw_on, not before.
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  void set_clip(const soft::Rect* box) override {
    const SDL_Rect r = box ? sdl_rect(*box) : SDL_Rect{};
    SDL_RenderSetClipRect(renderer_, box ? &r : nullptr);
  }
  void copy(const soft::Tex& t, const soft::Rect* part, const soft::FRect& to, double degrees, const soft::FPoint* about,
            soft::Flip flip, soft::Paint paint) override {
    SDL_Texture* tex = texture_of(t);
    if (!tex) return;
    const SDL_Rect from = part ? sdl_rect(*part) : SDL_Rect{};
    const SDL_Rect* src = part ? &from : nullptr;
    const SDL_FRect dst{to.x, to.y, to.w, to.h};
    const SDL_FPoint pivot_at = about ? SDL_FPoint{about->x, about->y} : SDL_FPoint{};
    const SDL_FPoint* pivot = about ? &pivot_at : nullptr;
    // Tint, alpha and blend mode stay on the SDL texture between copies, so without these calls
    // the last copy's paint would show again.
    SDL_SetTextureColorMod(tex, paint.r, paint.g, paint.b);
    SDL_SetTextureAlphaMod(tex, paint.a);
    SDL_SetTextureBlendMode(tex, paint.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // A null pivot turns the picture about the centre of dst; a given one counts from dst's top
    // left corner. The cast needs soft::Flip to number its values as SDL does.
    if (degrees == 0 && flip == soft::kNoFlip) SDL_RenderCopyF(renderer_, tex, src, &dst);
    else SDL_RenderCopyExF(renderer_, tex, src, &dst, degrees, pivot, static_cast<SDL_RendererFlip>(flip));
  }
  void fill(const soft::Rect& box, plat::Color c, bool blend) override {
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect r = sdl_rect(box);
    SDL_RenderFillRect(renderer_, &r);
  }
  // Never calls the function it is given, so a caller must not count on its effects here.
  void paint_in_place(const soft::Rect&, const std::function<void(std::uint32_t*, int, const soft::Rect&)>&) override {}
  void fill_quad(const soft::FPoint corner[4], plat::Color c) override {
    const SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{corner[i].x, corner[i].y}, col, {0, 0}};
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run round
    // the edge: (0,0), (10,0), (10,10), (0,10) fills the square.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
  }
  void clear(plat::Color c) override {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }
  // Reads the whole current target and does not use h, so rgba must have room for all of it: 1280
  // by 720 takes 5120 bytes a row, 3686400 in all. Call it before present(), which leaves the back
  // buffer undefined.
  bool read(std::uint8_t* rgba, int w, int /*h*/) override {
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) == 0;
  }
  void present() override { SDL_RenderPresent(renderer_); }

 private:
  struct Texture final : soft::GpuPicture {
    explicit Texture(SDL_Texture* t) : texture(t) {}
    ~Texture() override { SDL_DestroyTexture(texture); }
    SDL_Texture* texture;
  };
  static std::unique_ptr<soft::GpuPicture> held(SDL_Texture* t) {
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_unique<Texture>(t);
  }
  // The cast is unchecked: a Tex that holds a picture must come from a GpuDevice.
  static SDL_Texture* texture_of(const soft::Tex& t) {
    return t.gpu ? static_cast<const Texture&>(*t.gpu).texture : nullptr;
  }
  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

// The window's pixels for our own copies: shared with the X server where there is one, else SDL's
// window surface, or a stand-in of our format copied over it at each present.
class WindowPixels final : public soft::PixelWindow {
 public:
  explicit WindowPixels(SDL_Window* window) : window_(window), x11_(X11Pixels::open(window)) {}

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

  // Sets lost to true when what was drawn before is gone and otherwise leaves it alone, so the
  // caller starts it at false.
  soft::Raster frame(bool& lost) override {
    soft::Raster r;
    if (SDL_Surface* s = surface(lost)) {
      r.pixels = static_cast<std::uint32_t*>(s->pixels);
      r.pitch = s->pitch / 4;
      r.width = s->w;
      r.height = s->h;
    }
    return r;
  }

  void show(const std::vector<soft::Rect>& touched, bool all) override {
    SDL_Surface* shown = x11_ ? x11_->current() : SDL_GetWindowSurface(window_);
    if (!shown) return;
    if (shown != last_shown_) all = true;  // a new surface, as after a resize
    last_shown_ = shown;
    std::vector<SDL_Rect> boxes;
    for (const soft::Rect& b : soft::shown_boxes(touched, all, shown->w, shown->h)) boxes.push_back(sdl_rect(b));
    if (stand_in_) {
      SDL_SetSurfaceBlendMode(stand_in_, SDL_BLENDMODE_NONE);
      for (SDL_Rect b : boxes) {
        SDL_Rect to = b;
        SDL_BlitSurface(stand_in_, &b, shown, &to);
      }
    }
    if (x11_) x11_->show(boxes.data(), static_cast<int>(boxes.size()));
    else if (all) SDL_UpdateWindowSurface(window_);
    else if (!boxes.empty()) SDL_UpdateWindowSurfaceRects(window_, boxes.data(), static_cast<int>(boxes.size()));
  }

  ~WindowPixels() override {
    if (stand_in_) SDL_FreeSurface(stand_in_);
  }

 private:
  // What a frame is drawn into: the window's own pixels where they are four bytes of red, green
  // and blue; else a stand-in of that format, copied over at the present.
  SDL_Surface* surface(bool& lost) {
    if (x11_) {
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(window_, &w, &h);
      if (w <= 0 || h <= 0) return nullptr;  // nothing to draw in, but no reason to give up sharing
      if (SDL_Surface* s = x11_->pixels(w, h)) return s;
      // The server would take no more: SDL's own window pixels from here on.
      x11_.reset();
      lost = true;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) return nullptr;
    const SDL_PixelFormat* f = shown->format;
    if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF) {
      if (stand_in_) SDL_FreeSurface(stand_in_);
      stand_in_ = nullptr;
      return shown;
    }
    if (!stand_in_ || stand_in_->w != shown->w || stand_in_->h != shown->h) {
      if (stand_in_) SDL_FreeSurface(stand_in_);
      stand_in_ = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888);
      lost = true;
    }
    return stand_in_;
  }

  SDL_Window* window_;
  SDL_Surface* stand_in_ = nullptr;
  SDL_Surface* last_shown_ = nullptr;
  std::unique_ptr<X11Pixels> x11_;  // the window's pixels shared with an X server, where there is one
};

}  // namespace

std::unique_ptr<soft::Device> gpu_device(SDL_Window* window, SDL_Renderer* renderer) {
  return std::make_unique<GpuDevice>(window, renderer);
}

std::unique_ptr<soft::Device> software_device(SDL_Window* window) {
  auto pixels = std::make_unique<WindowPixels>(window);
  // Asked before the device is made, since later a window without pixels shows up only as an empty
  // raster.
  if (!pixels->usable()) return nullptr;
  return soft::software_device(std::move(pixels));
}

}  // namespace plat::sdl
