#pragma once
// The desktop loop's clock: turns wall time into frames of game time. Game time never runs ahead
// of wall time. A stretch in which the app had nothing to do frame by frame (the loop slept) is
// let pass at once, up to the first timed wait that falls in it, before the frame that ends it, so
// whatever that frame starts — a tap's card, a due wait's next step — takes its full time after.
#include <cstdint>
#include <limits>

namespace plat {

class App;

class FrameClock {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  explicit FrameClock(App& app) : app_(app) {}

  // The wall time (seconds from any origin) the first frame counts from.
  void start(double wall) { last_ = wall; }
  // Wall seconds from `wall` until the first of the app's timed waits and `deadline` (a game
  // time) falls due: 0 when one is due already, infinity when nothing is timed.
  double until_due(double wall, double deadline = kNever) const;
  // Whether a frame must run at `wall` with no input: the app works frame by frame, time is owed
  // or a timed thing is due.
  bool frame_needed(double wall, double deadline = kNever) const;
  // Runs one frame at `wall`. It never takes game time past `stop` (a game time a screenshot or
  // the quit must fall on); the wall time beyond is owed to the next frame.
  void frame(double wall, double stop = kNever);
  // Wall seconds since the last frame that were none of the game's (checks of the frame's
  // picture): the next frame does not get them.
  void leave_out(double seconds) { last_ += seconds; }
  double last_frame() const { return last_; }

 private:
  double pass_idle(double elapsed);

  App& app_;
  double last_ = 0;  // wall time of the last frame
  double owed_ = 0;  // wall seconds not yet given to the app
  bool was_busy_ = true;  // a stall while busy is not caught up: the app clamps a frame's delta
};

}  // namespace plat
