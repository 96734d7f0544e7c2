#pragma once
// The game's one random source: a fixed algorithm (xoshiro256**, seeded through splitmix64) with
// draws of our own, so a seed gives the same numbers with every compiler and standard library, on
// the desktop and in the page alike. The standard distributions are left alone for that reason:
// each library draws them its own way.
#include <cassert>
#include <cstdint>

namespace rnd {

class Random {
 public:
  explicit Random(std::uint64_t seed) {
    for (auto& word : s_) word = split(seed);
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // Uniform in 0..n-1 for n >= 1, without the bias of a plain modulo.
  std::uint32_t below(std::uint32_t n) {
    assert(n >= 1);
    const std::uint32_t threshold = (0u - n) % n;
    for (;;) {
      const std::uint64_t m = (next() >> 32) * n;
      if (static_cast<std::uint32_t>(m) >= threshold) return static_cast<std::uint32_t>(m >> 32);
    }
  }

  // Uniform in lo..hi, both included.
  int between(int lo, int hi) {
    assert(lo <= hi);
    return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo) + 1));
  }

  // Uniform in [0, 1), from 53 bits.
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  // Uniform in [lo, hi).
  double real(double lo, double hi) { return lo + (hi - lo) * unit(); }

  bool chance(double p) { return unit() < p; }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static std::uint64_t split(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  std::uint64_t s_[4];
};

// One seed from several numbers (a run's seed, a deal, a decision), mixed so neighbours differ.
constexpr std::uint64_t mix_seed(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace rnd
