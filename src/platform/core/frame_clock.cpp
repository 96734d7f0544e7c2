#include "platform/core/frame_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app.h"

namespace plat {
namespace {
// The frame length idle time is let pass in; well under the app's clamp on a frame's delta, so
// the frame that ends an idle stretch always reaches a wait due within it.
constexpr double kIdleStep = 1.0 / 60;
}  // namespace

double FrameClock::until_due(double wall, double deadline) const {
  const double left = std::min(app_.next_due(), deadline) - app_.now() - (wall - last_);
  return std::max(0.0, left);
}

bool FrameClock::frame_needed(double wall, double deadline) const {
  return owed_ > 0 || app_.busy() || until_due(wall, deadline) <= 1e-4;
}

void FrameClock::frame(double wall, double stop) {
  double elapsed = std::max(0.0, wall - last_) + owed_;
  last_ = wall;
  const double to_stop = stop - app_.now();
  owed_ = to_stop > 0 && elapsed > to_stop ? elapsed - to_stop : 0;
  elapsed -= owed_;
  if (!was_busy_) elapsed = pass_idle(elapsed);
  app_.frame(elapsed);
  was_busy_ = app_.busy();
}

// Nothing ran frame by frame since the last frame and nothing was due before next_due(): the
// frames of the stretch would have had nothing to do. What is left for the frame itself is at
// most two steps, and reaches a wait that fell due in the stretch.
double FrameClock::pass_idle(double elapsed) {
  const double idle = std::min(elapsed, app_.next_due() - app_.now()) - kIdleStep;
  if (!(idle >= kIdleStep)) return elapsed;
  const double end = app_.now() + elapsed;
  app_.pass_idle_frames(static_cast<std::int64_t>(std::floor(idle / kIdleStep)), kIdleStep);
  return end - app_.now();  // the sum of many steps drifts; the frame ends where it must
}

}  // namespace plat
