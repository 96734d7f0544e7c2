#pragma once
// Cards, seats and the pack as values. A card is one byte, suit in the high half and rank (2..14) in
// the low one, so that the byte is also the card's bit in a CardSet and each suit owns a 16-bit lane.
// The text form of a card ("S14") is only for the record, the logs and card object names.
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "random/random.h"

namespace rules {

using LogSink = std::function<void(std::string_view)>;

enum class Suit : std::uint8_t { Clubs, Diamonds, Hearts, Spades };
inline constexpr std::array<Suit, 4> kSuits = {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};

constexpr int index_of(Suit s) { return static_cast<int>(s); }
constexpr char letter_of(Suit s) { return "CDHS"[index_of(s)]; }
constexpr std::optional<Suit> suit_of_letter(char letter) {
  switch (letter) {
    case 'C': return Suit::Clubs;
    case 'D': return Suit::Diamonds;
    case 'H': return Suit::Hearts;
    case 'S': return Suit::Spades;
    default: return std::nullopt;
  }
}

// Seat numbers are the ones the board entries carry: 1 is the human seat. Seat indexes (0..3, the
// number less one) are the places of a seat in arrays of four; seats play in that order, round.
enum class Seat : std::uint8_t { You = 1, West = 2, North = 3, East = 4 };
inline constexpr std::array<Seat, 4> kSeats = {Seat::You, Seat::West, Seat::North, Seat::East};

constexpr int number_of(Seat s) { return static_cast<int>(s); }
constexpr Seat seat_of_number(int n) {
  assert(n >= 1 && n <= 4 && "seat numbers run 1..4");
  return static_cast<Seat>(n);
}
constexpr int index_of(Seat s) { return number_of(s) - 1; }
constexpr Seat seat_at(int index) {
  assert(index >= 0 && index <= 3 && "seat indexes run 0..3");
  return static_cast<Seat>(index + 1);
}
// The seat that plays after s, and the one `places` seats after it.
constexpr Seat seat_after(Seat s, int places = 1) { return seat_at((index_of(s) + places) % 4); }

inline constexpr int kAce = 14, kKing = 13, kQueen = 12, kJack = 11;

class Card {
 public:
  // The clubs two: only a placeholder for the unused slots of fixed arrays.
  constexpr Card() = default;
  constexpr Card(Suit suit, int rank) : bits_(static_cast<std::uint8_t>(index_of(suit) << 4 | rank)) {
    assert(rank >= 2 && rank <= kAce && "a card's rank is 2..14");
  }
  static constexpr Card from_bit(int bit) { return Card(static_cast<std::uint8_t>(bit)); }

  constexpr Suit suit() const { return static_cast<Suit>(bits_ >> 4); }
  constexpr int rank() const { return bits_ & 15; }
  constexpr int bit() const { return bits_; }
  // Position in the pack's generation order, clubs two first: 0..51.
  constexpr int face_index() const { return 13 * index_of(suit()) + rank() - 2; }

  std::string code() const;
  // A well-formed code only: a suit letter and a two-digit rank 02..14.
  static std::optional<Card> parse(std::string_view code);

  friend constexpr bool operator==(Card, Card) = default;

 private:
  constexpr explicit Card(std::uint8_t bits) : bits_(bits) {}
  std::uint8_t bits_ = 2;
};

// Rank of a card, 0 for no card: the comparisons of the rules read a missing card as below every rank.
constexpr int rank_or_zero(std::optional<Card> c) { return c ? c->rank() : 0; }

class CardSet {
 public:
  constexpr CardSet() = default;
  constexpr explicit CardSet(std::uint64_t bits) : bits_(bits) {}

  constexpr void add(Card c) { bits_ |= bit_of(c); }
  constexpr void remove(Card c) { bits_ &= ~bit_of(c); }
  constexpr bool contains(Card c) const { return (bits_ & bit_of(c)) != 0; }
  constexpr bool holds(Suit s, int rank) const { return (lane(s) >> rank) & 1u; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr int size() const { return std::popcount(bits_); }
  constexpr int count(Suit s) const { return std::popcount(lane(s)); }
  constexpr std::uint64_t bits() const { return bits_; }
  // The suit's ranks as bits 2..14.
  constexpr unsigned lane(Suit s) const { return static_cast<unsigned>(bits_ >> (16 * index_of(s))) & 0xffffu; }
  constexpr CardSet operator|(CardSet o) const { return CardSet(bits_ | o.bits_); }
  constexpr CardSet& operator|=(CardSet o) { bits_ |= o.bits_; return *this; }

  // Ranks of the suit's highest and lowest card, 0 when the set holds none.
  constexpr int top(Suit s) const { return lane(s) == 0 ? 0 : std::bit_width(lane(s)) - 1; }
  constexpr int low(Suit s) const { return lane(s) == 0 ? 0 : std::countr_zero(lane(s)); }
  constexpr std::optional<Card> highest(Suit s) const { return card_or_none(s, top(s)); }
  constexpr std::optional<Card> lowest(Suit s) const { return card_or_none(s, low(s)); }
  // The lowest card of the suit ranked above the given rank: the card that just beats it.
  constexpr std::optional<Card> lowest_above(Suit s, int rank) const {
    const unsigned above = lane(s) & ~((2u << rank) - 1u);
    return above == 0 ? std::nullopt : std::optional<Card>(Card(s, std::countr_zero(above)));
  }

  // Ascending by bit: suit by suit, low rank first.
  class iterator {
   public:
    using value_type = Card;
    using difference_type = std::ptrdiff_t;
    constexpr iterator() = default;
    constexpr explicit iterator(std::uint64_t rest) : rest_(rest) {}
    constexpr Card operator*() const { return Card::from_bit(std::countr_zero(rest_)); }
    constexpr iterator& operator++() { rest_ &= rest_ - 1; return *this; }
    constexpr iterator operator++(int) { iterator old = *this; ++*this; return old; }
    constexpr bool operator==(const iterator&) const = default;

   private:
    std::uint64_t rest_ = 0;
  };
  constexpr iterator begin() const { return iterator(bits_); }
  constexpr iterator end() const { return iterator(0); }

  friend constexpr bool operator==(CardSet, CardSet) = default;

 private:
  static constexpr std::uint64_t bit_of(Card c) { return std::uint64_t{1} << c.bit(); }
  static constexpr std::optional<Card> card_or_none(Suit s, int rank) {
    return rank == 0 ? std::nullopt : std::optional<Card>(Card(s, rank));
  }
  std::uint64_t bits_ = 0;
};

// A seat's cards in the order dealt, with their set beside them: the set answers the suit questions,
// the order breaks the ties the rules give to the earlier card. Thirteen cards at most.
class Hand {
 public:
  static constexpr std::size_t kCapacity = 13;

  constexpr Hand() = default;

  constexpr void push_back(Card c) {
    assert(size_ < kCapacity && "a hand holds thirteen cards");
    assert(!set_.contains(c) && "a hand holds a card once");
    cards_[size_++] = c;
    set_.add(c);
  }
  // Keeps the order of the cards left; answers whether the card was there.
  constexpr bool erase(Card c) {
    if (!set_.contains(c)) return false;
    std::size_t i = 0;
    while (!(cards_[i] == c)) ++i;
    for (; i + 1 < size_; ++i) cards_[i] = cards_[i + 1];
    --size_;
    set_.remove(c);
    return true;
  }
  constexpr void clear() { size_ = 0; set_ = CardSet(); }

  constexpr const CardSet& set() const { return set_; }
  constexpr bool contains(Card c) const { return set_.contains(c); }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr Card operator[](std::size_t i) const { return cards_[i]; }
  constexpr Card front() const { return cards_[0]; }
  constexpr Card back() const { return cards_[size_ - 1]; }
  constexpr const Card* begin() const { return cards_.data(); }
  constexpr const Card* end() const { return cards_.data() + size_; }

  friend constexpr bool operator==(const Hand& a, const Hand& b) {
    if (a.size_ != b.size_) return false;
    for (std::size_t i = 0; i < a.size_; ++i) {
      if (!(a.cards_[i] == b.cards_[i])) return false;
    }
    return true;
  }

 private:
  std::array<Card, kCapacity> cards_{};
  std::uint8_t size_ = 0;
  CardSet set_;
};

struct Play {
  Seat seat = Seat::You;
  Card card;
  friend constexpr bool operator==(const Play&, const Play&) = default;
};

// The trick in progress, in playing order.
class Board {
 public:
  static constexpr std::size_t kCapacity = 4;

  constexpr void push_back(Play p) {
    assert(size_ < kCapacity && "a trick holds four cards");
    plays_[size_++] = p;
    if (p.card.suit() == Suit::Spades) spade_seen_ = true;
  }
  constexpr void clear() { size_ = 0; spade_seen_ = false; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool has_spade() const { return spade_seen_; }
  constexpr const Play& operator[](std::size_t i) const { return plays_[i]; }
  constexpr const Play* begin() const { return plays_.data(); }
  constexpr const Play* end() const { return plays_.data() + size_; }

 private:
  std::array<Play, kCapacity> plays_{};
  std::uint8_t size_ = 0;
  bool spade_seen_ = false;
};

// The pack in generation order: clubs, diamonds, hearts, spades, each two up to ace.
constexpr std::array<Card, 52> full_pack() {
  std::array<Card, 52> pack{};
  std::size_t i = 0;
  for (const Suit s : kSuits) {
    for (int rank = 2; rank <= kAce; ++rank) pack[i++] = Card(s, rank);
  }
  return pack;
}

// Fills the list from the back; the draw includes the slot being filled, without which only the
// cyclic orders could come out. The draws do not depend on what the list holds.
template <class List>
void fisher_yates(List& list, rnd::Random& gen) {
  std::size_t n = std::size(list);
  while (n > 1) {
    const std::size_t k = gen.below(static_cast<std::uint32_t>(n));
    --n;
    using std::swap;
    swap(list[k], list[n]);
  }
}

}  // namespace rules
