#pragma once
// The random source. Each use takes a fresh generator; unseeded, it is seeded from the
// millisecond tick, seeded, from a reproducible stream so a whole run can be replayed.
#include <cstdint>
#include <optional>

#include "random/random.h"

namespace plat {

class Random {
 public:
  rnd::Random make_generator();
  void seed(std::uint64_t s) { stream_.emplace(s); }
  bool seeded() const { return stream_.has_value(); }
  static std::uint32_t tick_ms();

 private:
  std::optional<rnd::Random> stream_;
};

}  // namespace plat
