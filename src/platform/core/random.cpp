/*
 * Makes each generator from the seeded stream's next value, or from the clock when there is no
 * stream.
 */
#include "platform/core/random.h"

#include <chrono>

namespace plat {

std::uint32_t Random::tick_ms() {
  using namespace std::chrono;
  // Keeps the low 32 bits, so the count wraps after about 49.7 days.
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::mt19937 Random::make_generator() {
  if (stream_) return std::mt19937(static_cast<std::uint32_t>((*stream_)()));
  return std::mt19937(tick_ms());
}

}  // namespace plat
