#pragma once
// The game's window and everything drawn in it: the world pictures, the interface and the
// letterbox, at the window's own pixel size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/soft/pixels.h"

namespace plat {
class Camera;
class Log;
class Scene;
}  // namespace plat

namespace plat::sdl {

// A window's place on the desktop: top-left corner and size in window coordinates.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

// Whether a window placed so lies wholly within one of these areas (the displays' usable parts,
// without panels and docks). A remembered place that does not, on a display that has gone or
// from another display's run, leaves the window centred.
bool fits_on(const WindowPlace& window, const std::vector<WindowPlace>& areas);

// Called before the video system starts: spares the start what a game without text entry
// never uses (the compose table, and starting a session bus for an input method).
void skip_text_input_setup();

struct ScreenOptions {
  int width = 1280, height = 720;
  bool placed = false;  // x, y hold a remembered corner, else the window is centred
  int x = 0, y = 0;
  bool fullscreen = false;
  bool software = false;  // skip the accelerated renderer
  bool hidden = false;
  std::string title = "spadetricks";
  std::string assets;  // the assets folder, ending with a slash
  const plat::Log* log = nullptr;
};

// The drawn frame read back, and how two differ: the renderer's own.
using soft::Pixels;
using soft::PixelDifference;
using soft::difference;

// A PNG file (as save_png writes them) read back, for checking pictures; empty when it cannot
// be read.
Pixels read_png(const std::string& path);
bool save_png(const Pixels& pixels, const std::string& path, std::string* error);

class Screen {
 public:
  // Null, with the reason in *error, when there is no display or no way to draw on it.
  static std::unique_ptr<Screen> open(const ScreenOptions& options, std::string* error);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen();

  // Draws a scene into the back buffer; suited to App::set_renderer.
  void draw(plat::Scene& scene);
  // The frame just drawn of `scene` (before anything in it changes), drawn again off screen as a
  // screen that kept nothing from earlier frames would draw it. In software a frame is drawn
  // from what stood still in the last one: it must come out the same as this, pixel for pixel.
  // Leaves the window and all the screen keeps as they were.
  Pixels draw_whole(plat::Scene& scene);
  // Fills the window with the letterbox colour, for a frame without a scene.
  void clear();
  void present();
  std::int64_t presented() const;  // frames shown so far
  std::int64_t paints() const;     // pictures, shapes and texts made so far, each at one size
  std::int64_t redrawn() const;    // pixels the last scene drawn drew within (in software, what changed)
  // Whether the last scene drawn showed something as still changing size that held still: the
  // frame after it shows it at rest.
  bool settling() const;

  int output_width() const;
  int output_height() const;
  // Keeps a camera's screen size equal to the output size, so pointer input maps right.
  void sync(plat::Camera& camera) const;
  // Window coordinates (what mouse events carry) to output pixels; differ on high-DPI screens.
  void window_to_output(float wx, float wy, float& px, float& py) const;
  void toggle_fullscreen();
  bool fullscreen() const;
  // Where the window is, or was before it went fullscreen.
  WindowPlace windowed_place() const;
  // After the graphics device was reset: everything painted is painted again.
  void forget_textures();
  // The window lost what it showed: the next frame shows all of it.
  void exposed();
  void set_size(int width, int height);

  // The back buffer as drawn so far; read it before present().
  Pixels read_pixels() const;
  bool save_png(const std::string& path, std::string* error) const;
  bool accelerated() const;
  bool vsync() const;
  // Whether the accelerated renderer was tried and found to run on a software rasteriser: worth
  // remembering, so the next start skips the try.
  bool gl_software() const;

 private:
  struct Impl;
  explicit Screen(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::sdl
