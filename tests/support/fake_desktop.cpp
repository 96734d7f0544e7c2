#include "support/fake_desktop.h"

#include <algorithm>
#include <cmath>

namespace support {

namespace {
constexpr double kFrame = 1.0 / 60;
constexpr double kDrawing = 0.002;  // what a frame takes when nothing is left to do after it
}  // namespace

FakeDesktop::FakeDesktop(plat::App& app) : app_(app), clock_(app) { clock_.start(wall_); }

void FakeDesktop::frame() {
  clock_.frame(wall_);
  if (after_frame) after_frame(wall_);
  wall_ += app_.busy() ? kFrame : kDrawing;
}

bool FakeDesktop::run(double seconds, const std::function<bool()>& done) {
  const double end = wall_ + seconds;
  while (wall_ < end) {
    const bool wanted = before_frame && before_frame();
    if (wanted || clock_.frame_needed(wall_)) {
      frame();
      if (done && done()) return true;
      continue;
    }
    // The wait is rounded up to whole milliseconds, as the desktop loop's is.
    const double wait = clock_.until_due(wall_);
    wall_ = std::isinf(wait) ? end : std::min(end, wall_ + std::ceil(wait * 1000) / 1000);
  }
  return false;
}

void FakeDesktop::tap(plat::Vec3 w) {
  float sx = 0, sy = 0;
  app_.input().camera.world_to_screen(w, sx, sy);
  app_.input().push({plat::PointerEvent::Type::down, sx, sy});
  app_.input().push({plat::PointerEvent::Type::up, sx, sy});
  frame();
}

}  // namespace support
