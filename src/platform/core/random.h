#pragma once
// The random source. Each use takes a fresh generator; unseeded, it is seeded from the
// millisecond tick, seeded, from a reproducible stream so a whole run can be replayed.
#include <cstdint>
#include <optional>
#include <random>

namespace plat {

class Random {
 public:
  std::mt19937 make_generator();
  void seed(std::uint64_t s) { stream_.emplace(s); }
  bool seeded() const { return stream_.has_value(); }
  static std::uint32_t tick_ms();

 private:
  std::optional<std::mt19937_64> stream_;
};

}  // namespace plat
