/*
 * Keeps a frame in two buffers: the renderer draws into the one frame hands out, and show converts
 * the changed boxes into the other, in the canvas's byte order, and passes them to the page. A
 * real change of size refills both and marks the window lost, so the next show covers all of it.
 */
#include "platform/web/canvas_window.h"

#include <emscripten.h>

namespace plat::web {

// Puts boxes of the RGBA picture (w wide) on the page's canvas: x, y, w, h each.
EM_JS(void, put_boxes, (const std::uint32_t* rgba, int w, int h, const int* boxes, int n), {
  Module.spadePage.put(rgba, w, h, boxes, n);
});

void CanvasWindow::resize(int w, int h) {
  if (w == w_ && h == h_) return;
  w_ = w;
  h_ = h;
  pixels_.assign(static_cast<std::size_t>(w) * h, 0);
  rgba_.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
  lost_ = true;
}

soft::Raster CanvasWindow::frame(bool& lost) {
  if (w_ <= 0 || h_ <= 0) return {};
  // Only show clears the mark, so a frame asked for twice before a show reports the loss both
  // times.
  if (lost_) lost = true;
  return {pixels_.data(), w_, w_, h_, {}};
}

void CanvasWindow::show(const std::vector<soft::Rect>& touched, bool all) {
  all = all || lost_;
  lost_ = false;
  std::vector<int> boxes;
  for (const soft::Rect& b : soft::shown_boxes(touched, all, w_, h_)) {
    for (int y = b.y; y < b.y + b.h; ++y) {
      const std::uint32_t* from = &pixels_[static_cast<std::size_t>(y) * w_ + b.x];
      std::uint32_t* to = &rgba_[static_cast<std::size_t>(y) * w_ + b.x];
      for (int x = 0; x < b.w; ++x) {
        const std::uint32_t v = from[x];
        // Swaps red and blue and makes the pixel opaque: 0x00112233 becomes 0xFF332211, in memory
        // the bytes 11 22 33 FF.
        to[x] = 0xFF000000u | (v & 0xFFu) << 16 | (v & 0xFF00u) | (v >> 16 & 0xFFu);
      }
    }
    boxes.insert(boxes.end(), {b.x, b.y, b.w, b.h});
    shown_ += static_cast<std::int64_t>(b.w) * b.h;
  }
  if (!boxes.empty()) put_boxes(rgba_.data(), w_, h_, boxes.data(), static_cast<int>(boxes.size() / 4));
}

}  // namespace plat::web
