#pragma once
// Everything drawn of a scene: the world pictures, the interface and the letterbox, at the
// output's own pixel size, through a device. Art and text are painted once at the size shown and
// kept; in software what stands still is kept in the window too (the still table), and a frame
// repaints only the boxes that changed.
#include <cstdint>
#include <memory>

#include "platform/soft/device.h"
#include "platform/soft/fonts.h"
#include "platform/soft/pixels.h"

namespace plat {
class Camera;
class Scene;
}  // namespace plat

namespace plat::soft {

struct PainterOptions {
  // The first frame's cloth, most of the time before a window shows anything, may be painted on
  // two threads at once; a build without threads paints it on one.
  bool threads = true;
};

class Painter {
 public:
  // The fonts must outlive the painter.
  Painter(std::unique_ptr<Device> device, Fonts& fonts, PainterOptions options = {});
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;
  // Everything painted goes before the device.
  ~Painter();

  // Draws a scene into the back buffer (or, in software, the window's pixels).
  void draw(plat::Scene& scene);
  // The frame just drawn of `scene` (before anything in it changes), drawn again off screen as a
  // painter that kept nothing from earlier frames would draw it. In software a frame is drawn
  // from what stood still in the last one: it must come out the same as this, pixel for pixel.
  // Leaves the window and all the painter keeps as they were.
  Pixels draw_whole(plat::Scene& scene);
  // Fills the output with the letterbox colour, for a frame without a scene.
  void clear();
  void present() { device_->present(); }
  // The output lost what it showed: the next frame shows all of it.
  void exposed() { device_->exposed(); }
  // After the graphics device was reset: everything painted is painted again.
  void forget_textures();

  std::int64_t paints() const;     // pictures, shapes and texts made so far, each at one size
  std::int64_t redrawn() const;    // pixels the last scene drawn drew within (in software, what changed)
  // Whether the last scene drawn showed something as still changing size that held still: the
  // frame after it shows it at rest.
  bool settling() const;

  void output_size(int& w, int& h) const { device_->output_size(w, h); }
  // Keeps a camera's screen size equal to the output size, so pointer input maps right.
  void sync(plat::Camera& camera) const;
  // The output as drawn so far; read it before present().
  Pixels read_pixels() const;
  bool accelerated() const { return device_->accelerated(); }
  const char* device_name() const { return device_->name(); }

 private:
  struct Impl;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::soft
