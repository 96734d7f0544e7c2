#pragma once
// What the renderer draws with: a device that copies pictures, fills boxes and shows a frame.
// The software device here copies with our own loops into a window's pixels, of which a frame
// then shows only the parts it changed; a backend may bring a GPU's device of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/soft/blit.h"
#include "platform/soft/fonts.h"
#include "platform/soft/geometry.h"
#include "platform/soft/surface.h"

namespace plat::soft {

// A picture a GPU holds; its device knows what it is.
class GpuPicture {
 public:
  virtual ~GpuPicture() = default;
};

// A picture to copy from: a GPU's, or pixels in memory in software. It owns what it holds and is
// moved, never copied. A GPU's picture must go before the device that made it.
struct Tex {
  std::unique_ptr<GpuPicture> gpu;
  Surface soft;
  // In software, white art (text) kept as its coverage only, a byte a pixel, cover_w × cover_h.
  std::unique_ptr<std::uint8_t[]> cover;
  int cover_w = 0, cover_h = 0;
  // In software, a picture alike all along a stretch of its middle (a panel, a button) keeps one
  // column of that stretch: columns [mid_x, mid_x + mid_n) of its full_w are all column mid_x.
  int mid_x = 0, mid_n = 0, full_w = 0;
  bool opaque = false;  // every pixel fully opaque

  explicit operator bool() const { return gpu || soft || cover; }
};

// Joins boxes that cost little more joined; what still overlaps is cut apart, so that no pixel is
// in two boxes.
void join_boxes(std::vector<Rect>& boxes);
// What of `box` lies outside every one of `holes`, added to `out` in boxes apart.
void cut_outside(std::vector<Rect>& out, const Rect& box, std::span<const Rect> holes);
// The boxes of a frame w × h to show: all of it, or what was touched, within it and apart.
std::vector<Rect> shown_boxes(const std::vector<Rect>& touched, bool all, int w, int h);
// White art of the given coverage: 0xAAFFFFFF words.
Surface white_of(const TextCoverage& c);

// Every Tex a device makes must go before the device does.
class Device {
 public:
  virtual ~Device() = default;

  virtual bool accelerated() const = 0;
  virtual const char* name() const = 0;
  virtual void output_size(int& w, int& h) const = 0;

  // Empty when it cannot be made.
  virtual Tex upload(Surface s) = 0;
  // White art whose coverage is all it holds, as text is rendered; a copy's paint gives it its
  // colour. Software keeps only the coverage.
  virtual Tex upload_white(const TextCoverage& c) { return upload(white_of(c)); }
  // A picture that can be drawn on, as large as asked.
  virtual Tex canvas(int w, int h) = 0;

  // What is drawn on from now: a canvas, or the window (null). The clip is then the whole of it.
  virtual void draw_on(Tex* canvas) = 0;
  virtual void set_clip(const Rect* box) = 0;  // null: everywhere
  // `part` of the picture (null: all) to `dst`, turned `degrees` clockwise about `pivot` (null:
  // dst's middle) after the flip.
  virtual void copy(const Tex& t, const Rect* part, const FRect& dst, double degrees, const FPoint* pivot, Flip flip,
                    Paint paint) = 0;
  virtual void fill(const Rect& box, plat::Color c, bool blend) = 0;
  // Paints straight into what is drawn on, within `box` and the clip: `paint` gets the part's
  // first pixel, the bytes a row, and the part's place within the box (0xAARRGGBB words). Only
  // in software: a GPU's pixels cannot be reached, and nothing is painted.
  virtual void paint_in_place(const Rect& box, const std::function<void(std::uint32_t*, int, const Rect&)>& paint) = 0;
  virtual void fill_quad(const FPoint corner[4], plat::Color c) = 0;
  // The whole of what is drawn on, whatever the clip.
  virtual void clear(plat::Color c) = 0;
  // Only in software: `box`, which must lie within what is drawn on, copied whatever the clip
  // into `to` (box.w × box.h words, a row after another), or back from `from`.
  virtual bool save_box(const Rect& /*box*/, std::uint32_t* /*to*/) { return false; }
  virtual void restore_box(const Rect& /*box*/, const std::uint32_t* /*from*/) {}
  // What is drawn on (the window or a canvas) as drawn so far, as RGBA bytes, `w` × `h`.
  virtual bool read(std::uint8_t* rgba, int w, int h) = 0;
  virtual void present() = 0;
  // The window lost what it showed (uncovered, say): the next present shows all of it.
  virtual void exposed() {}
};

// The pixels a software device draws a window's frames in, and how a frame is shown.
class PixelWindow {
 public:
  virtual ~PixelWindow() = default;
  virtual void output_size(int& w, int& h) const = 0;
  // The pixels to draw the frame in, 0x??RRGGBB words (the clip left to the device); none when
  // the window has none now. `lost` is set when they no longer hold the frame last shown.
  virtual Raster frame(bool& lost) = 0;
  // Shows what the frame changed: `touched` as drawn (neither cut to the frame nor apart), or
  // all of it.
  virtual void show(const std::vector<Rect>& touched, bool all) = 0;
};

// Draws with our own copies into a window's pixels.
std::unique_ptr<Device> software_device(std::unique_ptr<PixelWindow> window);

}  // namespace plat::soft
