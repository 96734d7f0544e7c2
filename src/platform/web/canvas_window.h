#pragma once
// The page's canvas as the software device's window: the frame is drawn into memory, and only the
// boxes a frame changed are put on the canvas.
#include <cstdint>
#include <vector>

#include "platform/soft/device.h"

namespace plat::web {

class CanvasWindow final : public soft::PixelWindow {
 public:
  // The backing store's size in pixels; the next frame shows all of it.
  void resize(int w, int h);
  void output_size(int& w, int& h) const override {
    w = w_;
    h = h_;
  }
  soft::Raster frame(bool& lost) override;
  void show(const std::vector<soft::Rect>& touched, bool all) override;
  // Pixels put on the canvas so far: the bench's measure of what frames cost the page.
  std::int64_t pixels_shown() const { return shown_; }

 private:
  int w_ = 0, h_ = 0;
  bool lost_ = true;
  std::vector<std::uint32_t> pixels_;  // 0x??RRGGBB words, as the renderer draws
  std::vector<std::uint32_t> rgba_;    // the same as the canvas takes them: R, G, B, A bytes
  std::int64_t shown_ = 0;
};

}  // namespace plat::web
