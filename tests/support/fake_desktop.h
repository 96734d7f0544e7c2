#pragma once
// The desktop loop's timing on a fake wall clock: the real frame clock, frames 1/60 s apart while
// the app works frame by frame, and sleeps until the next due time (or a tap) while it does not.
#include <functional>

#include "platform/core/app.h"
#include "platform/core/frame_clock.h"

namespace support {

class FakeDesktop {
 public:
  explicit FakeDesktop(plat::App& app);

  double wall() const { return wall_; }
  // Asked before every frame and on every wake-up, as the desktop loop asks its option of that
  // name; true when it did something that needs a frame.
  std::function<bool()> before_frame;
  // Called after every frame with the wall time the frame ran at.
  std::function<void(double wall)> after_frame;

  // Runs the loop for `seconds` of wall time, or until `done` holds after a frame (true then).
  bool run(double seconds, const std::function<bool()>& done = {});
  // A press and release at a world point now, and the frame that takes them.
  void tap(plat::Vec3 world_point);

 private:
  void frame();

  plat::App& app_;
  plat::FrameClock clock_;
  double wall_ = 100;  // not zero: nothing may take the wall clock for game time
};

}  // namespace support
