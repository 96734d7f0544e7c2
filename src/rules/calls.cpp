#include "rules/calls.h"

#include <algorithm>
#include <array>

namespace rules {
namespace {

constexpr int kSpade = 3;

struct SpadeHonours {
  int counted = 0;  // T
  bool ace = false, king = false, queen = false, jack = false;
};

// Spade honours only count when enough spades stand beside them to keep them alive.
SpadeHonours count_spade_honours(const Cards& cards, int spades) {
  SpadeHonours t;
  for (const auto& c : cards) {
    const int v = detail::value_of(c);
    if (v == 0 || c[0] != 'S') continue;
    switch (v) {
      case 14: ++t.counted; t.ace = true; break;
      case 13: if (spades >= 2) { ++t.counted; t.king = true; } break;
      case 12: if (spades >= 3) { ++t.counted; t.queen = true; } break;
      case 11: if (spades >= 4) { ++t.counted; t.jack = true; } break;
      case 10: if (spades >= 5) ++t.counted; break;
      default: break;
    }
  }
  return t;
}

// Side honours win only in suits short enough that they are not trumped before they cash.
int count_side_winners(const Cards& cards, const std::array<int, 4>& length) {
  int w = 0;
  for (const auto& c : cards) {
    const int v = detail::value_of(c);
    if (v < 12 || c[0] == 'S') continue;
    const int len = length[static_cast<std::size_t>(detail::suit_index(c[0]))];
    if (v == 14) w += len <= 7;
    else if (v == 13) w += len >= 2 && len <= 5;
    else w += len >= 3 && len <= 4;
  }
  return w;
}

// An ace always counts and a king counts from two spades on, so with five or more spades the marks
// also say which of the two top honours are held.
int base_estimate(const SpadeHonours& t, int spades, int w) {
  if (t.counted == 5) return spades + w;
  if (t.ace && t.king && t.queen && t.jack) return spades + w;
  if (t.counted == 3 && t.ace && t.king && t.queen) return spades + w - 1;
  if (!t.ace && t.king && t.queen && t.jack) return spades + w - 1;
  if (spades >= 5 && !t.ace && !t.king && t.counted >= 2) return spades + w - 2;
  if (spades >= 5) return spades + w + t.counted - 4;
  return t.counted + w;
}

}  // namespace

int calculate_no_of_pits(const Cards& cards) {
  std::array<int, 4> length{};
  for (const auto& c : cards) {
    if (detail::value_of(c) > 0) ++length[static_cast<std::size_t>(detail::suit_index(c[0]))];
  }
  const int spades = length[kSpade];
  const SpadeHonours t = count_spade_honours(cards, spades);
  const int w = count_side_winners(cards, length);
  int e = base_estimate(t, spades, w);

  const int queens = get_bibi_cnt(cards);
  if (e >= 2 && queens >= 2) {
    --e;
  } else if (queens >= 1 && spades <= 2) {
    --e;
  }
  if (e <= 0) return 1;

  if (spades >= 4 && t.counted == 0 && e == w) {
    const bool short_side = length[0] <= 2 || length[1] <= 2 || length[2] <= 2;
    if (short_side) ++e;
  }
  // A real hand never exceeds 13; the clamp only guards lists longer than a hand.
  return std::min(e, 13);
}

int get_bibi_cnt(const Cards& cards) {
  int n = 0;
  for (const auto& c : cards) n += detail::value_of(c) == 12 && c[0] != 'S';
  return n;
}

int get_tekka_cnt(const Cards& cards) {
  int n = 0;
  for (const auto& c : cards) n += detail::value_of(c) == 14;
  return n;
}

}  // namespace rules
