#include "rules/calls.h"

#include <algorithm>

namespace rules {
namespace {

struct SpadeHonours {
  int counted = 0;  // T
  bool ace = false, king = false, queen = false, jack = false;
};

// Spade honours only count when enough spades stand beside them to keep them alive.
SpadeHonours count_spade_honours(const CardSet& cards, int spades) {
  SpadeHonours t;
  const auto counts = [&](int rank, int needed) {
    const bool yes = cards.holds(Suit::Spades, rank) && spades >= needed;
    t.counted += yes;
    return yes;
  };
  t.ace = counts(kAce, 1);
  t.king = counts(kKing, 2);
  t.queen = counts(kQueen, 3);
  t.jack = counts(kJack, 4);
  counts(10, 5);
  return t;
}

// Side honours win only in suits short enough that they are not trumped before they cash.
int count_side_winners(const CardSet& cards) {
  int w = 0;
  for (const Suit s : {Suit::Clubs, Suit::Diamonds, Suit::Hearts}) {
    const int len = cards.count(s);
    if (cards.holds(s, kAce)) w += len <= 7;
    if (cards.holds(s, kKing)) w += len >= 2 && len <= 5;
    if (cards.holds(s, kQueen)) w += len >= 3 && len <= 4;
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

int calculate_no_of_pits(const CardSet& cards) {
  const int spades = cards.count(Suit::Spades);
  const SpadeHonours t = count_spade_honours(cards, spades);
  const int w = count_side_winners(cards);
  int e = base_estimate(t, spades, w);

  const int queens = get_bibi_cnt(cards);
  if (e >= 2 && queens >= 2) {
    --e;
  } else if (queens >= 1 && spades <= 2) {
    --e;
  }
  if (e <= 0) return 1;

  if (spades >= 4 && t.counted == 0 && e == w) {
    const bool short_side =
        cards.count(Suit::Clubs) <= 2 || cards.count(Suit::Diamonds) <= 2 || cards.count(Suit::Hearts) <= 2;
    if (short_side) ++e;
  }
  // Thirteen cards never reach 14; the clamp only guards sets larger than a hand.
  return std::min(e, 13);
}

int get_bibi_cnt(const CardSet& cards) {
  return cards.holds(Suit::Clubs, kQueen) + cards.holds(Suit::Diamonds, kQueen) + cards.holds(Suit::Hearts, kQueen);
}

int get_tekka_cnt(const CardSet& cards) {
  int n = 0;
  for (const Suit s : kSuits) n += cards.holds(s, kAce);
  return n;
}

}  // namespace rules
