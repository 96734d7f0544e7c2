/*
 * Makes a new generator per call, seeded from the stream's next draw, or from the millisecond
 * clock when unseeded.
 */
#include "platform/core/random.h"

#include <chrono>

namespace plat {

std::uint32_t Random::tick_ms() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

rnd::Random Random::make_generator() {
  if (stream_) return rnd::Random(stream_->next());
  return rnd::Random(tick_ms());
}

}  // namespace plat
