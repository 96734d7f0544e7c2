#pragma once
// Hears every timed wait and tween as it starts and as it runs its full length, so that a checker
// of the real clock can tell whether game time kept pace with the wall. Unset in play: nothing is
// told then.
#include <cstdint>

namespace plat {

struct PaceKey {
  const void* where;  // the scheduler or tween list
  std::uint64_t id;   // its sequence or tween
  bool tween;
  bool operator==(const PaceKey&) const = default;
};

class PaceWatch {
 public:
  virtual ~PaceWatch() = default;
  // Something timed starts that has `seconds` of game time still to run.
  virtual void began(PaceKey key, double seconds) = 0;
  // It came to its end by time passing (a killed wait or tween never ends).
  virtual void ended(PaceKey key) = 0;
  // A frame starts: the game time it runs at was read from the clock just now, so everything
  // timed that starts or ends in it does so at this moment.
  virtual void frame_began() {}
};

PaceWatch* pace_watch();
// Null stops the telling; the watch must outlive every app that runs while it is set.
void set_pace_watch(PaceWatch* watch);

}  // namespace plat
