#pragma once
// What the screen draws with. Where a GPU draws, SDL's renderer; in software, our own copies
// straight into the window's pixels, of which a frame then shows only the parts it changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include <SDL_rect.h>
#include <SDL_render.h>

#include "platform/core/math.h"
#include "platform/sdl/blit.h"

struct SDL_Surface;
struct SDL_Window;

namespace plat::sdl {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const;
};
struct TextureFree {
  void operator()(SDL_Texture* t) const;
};

// A picture to copy from: a texture for the GPU, pixels in memory in software. It owns what it
// holds and is moved, never copied: a copy would free them twice. A GPU texture must go before
// the renderer that made it.
struct Tex {
  std::unique_ptr<SDL_Texture, TextureFree> gpu;
  std::unique_ptr<SDL_Surface, SurfaceFree> soft;
  // In software, white art (text) kept as its coverage only, a byte a pixel, cover_w × cover_h.
  std::unique_ptr<std::uint8_t[]> cover;
  int cover_w = 0, cover_h = 0;
  // In software, a picture alike all along a stretch of its middle (a panel, a button) keeps one
  // column of that stretch: columns [mid_x, mid_x + mid_n) of its full_w are all column mid_x.
  int mid_x = 0, mid_n = 0, full_w = 0;
  bool opaque = false;  // every pixel fully opaque

  Tex() = default;
  Tex(Tex&&) noexcept = default;
  Tex& operator=(Tex&&) noexcept = default;
  Tex(const Tex&) = delete;
  Tex& operator=(const Tex&) = delete;
  ~Tex() = default;
  explicit operator bool() const { return gpu || soft || cover; }
};

// Joins boxes that cost little more joined; what still overlaps is cut apart, so that no pixel is
// in two boxes.
void join_boxes(std::vector<SDL_Rect>& boxes);
// What of `box` lies outside every one of `holes`, added to `out` in boxes apart.
void cut_outside(std::vector<SDL_Rect>& out, const SDL_Rect& box, std::span<const SDL_Rect> holes);

// Every Tex a device makes must go before the device does.
class Device {
 public:
  // Takes the renderer.
  static std::unique_ptr<Device> gpu(SDL_Window* window, SDL_Renderer* renderer);
  // Null when the window has no pixels to draw in.
  static std::unique_ptr<Device> software(SDL_Window* window);
  virtual ~Device() = default;

  virtual bool accelerated() const = 0;
  virtual const char* name() const = 0;
  virtual void output_size(int& w, int& h) const = 0;

  // Takes the surface; null when it cannot be made.
  virtual Tex upload(SDL_Surface* s) = 0;
  // Takes a surface of white art whose alpha is all it holds, as text is rendered; a copy's paint
  // gives it its colour. Software keeps only the alpha.
  virtual Tex upload_white(SDL_Surface* s) { return upload(s); }
  // A picture that can be drawn on, as large as asked.
  virtual Tex canvas(int w, int h) = 0;

  // What is drawn on from now: a canvas, or the window (null). The clip is then the whole of it.
  virtual void draw_on(const Tex* canvas) = 0;
  virtual void set_clip(const SDL_Rect* box) = 0;  // null: everywhere
  // `part` of the picture (null: all) to `dst`, turned `degrees` clockwise about `pivot` (null:
  // dst's middle) after the flip.
  virtual void copy(const Tex& t, const SDL_Rect* part, const SDL_FRect& dst, double degrees, const SDL_FPoint* pivot,
                    SDL_RendererFlip flip, Paint paint) = 0;
  virtual void fill(const SDL_Rect& box, plat::Color c, bool blend) = 0;
  // Paints straight into what is drawn on, within `box` and the clip: `paint` gets the part's
  // first pixel, the bytes a row, and the part's place within the box (0xAARRGGBB words). Only
  // in software: a GPU's pixels cannot be reached, and nothing is painted.
  virtual void paint_in_place(const SDL_Rect& box,
                              const std::function<void(std::uint32_t*, int, const SDL_Rect&)>& paint) = 0;
  virtual void fill_quad(const SDL_FPoint corner[4], plat::Color c) = 0;
  // The whole of what is drawn on, whatever the clip.
  virtual void clear(plat::Color c) = 0;
  // Only in software: `box`, which must lie within what is drawn on, copied whatever the clip
  // into `to` (box.w × box.h words, a row after another), or back from `from`.
  virtual bool save_box(const SDL_Rect& /*box*/, std::uint32_t* /*to*/) { return false; }
  virtual void restore_box(const SDL_Rect& /*box*/, const std::uint32_t* /*from*/) {}
  // What is drawn on (the window or a canvas) as drawn so far, as RGBA bytes, `w` × `h`.
  virtual bool read(std::uint8_t* rgba, int w, int h) = 0;
  virtual void present() = 0;
  // The window lost what it showed (uncovered, say): the next present shows all of it.
  virtual void exposed() {}
};

}  // namespace plat::sdl
