#include "expert/sampler.h"

#include <cassert>
#include <utility>

namespace expert {
namespace {

double choose(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

}  // namespace

// Calls visit(k0, k1, weight) for every split of suit s that the voids and the room (a, b and the
// rest for the third seat) allow, weight being the deals it leaves; stops when visit answers true.
template <class Visit>
void DealSampler::for_each_split(int s, int a, int b, Visit&& visit) const {
  const int n = suit_count_[s];
  const int c = left_[s] - a - b;
  const auto& next = ways_[s + 1];
  for (int k0 = 0; k0 <= n && k0 <= a; ++k0) {
    if (k0 > 0 && !may_hold_[0][s]) return;
    for (int k1 = 0; k0 + k1 <= n && k1 <= b; ++k1) {
      if (k1 > 0 && !may_hold_[1][s]) break;
      const int k2 = n - k0 - k1;
      if (k2 > c || (k2 > 0 && !may_hold_[2][s])) continue;
      const double w = choose(n, k0) * choose(n - k0, k1) * next[a - k0][b - k1];
      if (w > 0 && visit(k0, k1, w)) return;
    }
  }
}

DealSampler::DealSampler(const DealFacts& f) {
  int j = 0;
  for (int s = 0; s < 4; ++s) {
    if (s == rules::index_of(f.me)) continue;
    others_[j] = s;
    cap_[j] = f.sizes[s];
    for (int suit = 0; suit < 4; ++suit) may_hold_[j][suit] = !(f.voids[s] >> suit & 1u);
    ++j;
  }
  for (const rules::Card c : f.unseen) {
    const int s = rules::index_of(c.suit());
    suit_cards_[s][suit_count_[s]++] = c;
  }
  for (int s = 3; s >= 0; --s) left_[s] = left_[s + 1] + suit_count_[s];
  assert(left_[0] == cap_[0] + cap_[1] + cap_[2] && "the unseen cards fill the other hands exactly");

  ways_[4][0][0] = 1;
  for (int s = 3; s >= 0; --s) {
    for (int a = 0; a <= cap_[0]; ++a) {
      for (int b = 0; b <= cap_[1]; ++b) {
        const int c = left_[s] - a - b;
        if (c < 0 || c > cap_[2]) continue;
        double total = 0;
        for_each_split(s, a, b, [&total](int, int, double w) {
          total += w;
          return false;
        });
        ways_[s][a][b] = total;
      }
    }
  }
}

void DealSampler::deal(rnd::Random& rng, std::array<rules::Hand, 4>& hands) const {
  assert(possible() && "the facts leave a deal possible");
  for (const int o : others_) hands[o].clear();
  int a = cap_[0], b = cap_[1];
  for (int s = 0; s < 4; ++s) {
    // How many of the suit each seat takes, weighted by the deals each split leaves; rounding may
    // leave u past the last weight, and the last split seen keeps it.
    double u = rng.unit() * ways_[s][a][b];
    int take0 = -1, take1 = -1;
    for_each_split(s, a, b, [&](int k0, int k1, double w) {
      take0 = k0;
      take1 = k1;
      if (u < w) return true;
      u -= w;
      return false;
    });
    assert(take0 >= 0 && "some split of the suit is possible");
    const int n = suit_count_[s];
    // Which cards: a shuffle of the suit cut into the three shares.
    std::array<rules::Card, 13> cards = suit_cards_[s];
    for (int i = n - 1; i > 0; --i) std::swap(cards[i], cards[rng.below(static_cast<std::uint32_t>(i + 1))]);
    const std::array<int, 3> share = {take0, take1, n - take0 - take1};
    int at = 0;
    for (int j = 0; j < 3; ++j) {
      rules::CardSet part;
      for (int i = 0; i < share[j]; ++i) part.add(cards[at + i]);
      for (const rules::Card c : part) hands[others_[j]].push_back(c);
      at += share[j];
    }
    a -= take0;
    b -= take1;
  }
}

}  // namespace expert
