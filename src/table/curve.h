#pragma once
// A curve over time given by keys and read between them along straight lines; used for the
// card's width during a flip.
#include <algorithm>
#include <utility>
#include <vector>

struct CurveKey {
  float time = 0;
  float value = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  }

  // Before the first key and after the last the curve holds their values; with no keys it reads 0.
  float sample(float t) const {
    if (keys_.empty()) return 0;
    if (!(t > keys_.front().time)) return keys_.front().value;  // NaN reads as the start
    if (t >= keys_.back().time) return keys_.back().value;
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float x, const CurveKey& k) { return x < k.time; });
    const auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return lo->value + f * (hi->value - lo->value);
  }

  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};
