#pragma once
// One deal from its first card to its last: the hands, the calls, the trick in progress, the cards of
// the finished tricks and the tricks each seat took. Every player of a deal (the rules-only deal, the
// arena, the expert's playouts) plays it through this one type. A value of fixed size that allocates
// nothing, so a search copies it for every playout.
#include <array>
#include <cassert>
#include <optional>

#include "rules/cards.h"
#include "rules/follow.h"

namespace rules {

// Card c of the pile goes to the seat c places after first.
std::array<Hand, 4> deal_out(const std::array<Card, 52>& pile, Seat first);

class Deal {
 public:
  Deal() = default;
  // Before the first card: the hands by seat index, in the order dealt; leader plays first. Every call
  // is 0 until set.
  Deal(const std::array<Hand, 4>& hands, Seat leader);

  // A deal between two cards: the cards each seat still holds, the cards of the finished tricks, the
  // trick in progress and the tricks each seat took (both by seat index), and the seat to play. A hand
  // nobody can see may be left empty and dealt later with set_hand; the Classic choice reads no hand
  // but that of the seat to play.
  static Deal under_way(const std::array<Hand, 4>& hands, CardSet played, const Board& board,
                        const std::array<int, 4>& taken, Seat to_play);

  void set_call(Seat s, int call) { calls_[index(s)] = static_cast<std::int8_t>(call); }
  // Gives a seat the cards it holds from here on: a sampled hand for a seat whose cards are hidden.
  void set_hand(Seat s, const Hand& hand) { hands_[index(s)] = hand; }

  const Hand& hand(Seat s) const { return hands_[index(s)]; }
  int call(Seat s) const { return calls_[index(s)]; }
  int taken(Seat s) const { return taken_[index(s)]; }
  // The cards of the finished tricks.
  const CardSet& played() const { return played_; }
  const Board& board() const { return board_; }
  // Set from the trick's first card to its last, none between tricks.
  std::optional<Suit> led_suit() const { return led_; }
  int tricks_done() const { return tricks_done_; }
  bool over() const { return tricks_done_ == 13; }
  Seat to_play() const { return seat_at(to_play_); }

  // The cards the seat to play may play: any card to lead, else one of the led suit while it holds
  // one, else any card.
  CardSet legal_cards() const;
  bool may_play(Card c) const { return legal_cards().contains(c); }

  // Plays a legal card for the seat to play. The fourth card of a trick settles it: its winner takes
  // it and leads the next, and is answered; before that, none.
  std::optional<Seat> play(Card c);

 private:
  static constexpr std::size_t index(Seat s) { return static_cast<std::size_t>(index_of(s)); }

  std::array<Hand, 4> hands_{};
  CardSet played_;
  Board board_;
  std::optional<Suit> led_;
  std::array<std::int8_t, 4> calls_{}, taken_{};
  std::uint8_t tricks_done_ = 0;
  std::uint8_t to_play_ = 0;  // seat index
};

// Inline: a playout plays every card of a deal through these.
inline CardSet Deal::legal_cards() const {
  const CardSet& held = hands_[to_play_].set();
  if (!led_) return held;
  const unsigned lane = held.lane(*led_);
  if (lane == 0) return held;
  return CardSet(std::uint64_t{lane} << (16 * index_of(*led_)));
}

inline std::optional<Seat> Deal::play(Card c) {
  assert(!over() && "a deal has thirteen tricks");
  assert(may_play(c) && "a seat plays a card it holds, following the led suit while it can");
  hands_[to_play_].erase(c);
  if (board_.empty()) led_ = c.suit();
  board_.push_back({seat_at(to_play_), c});
  if (board_.size() < 4) {
    to_play_ = static_cast<std::uint8_t>((to_play_ + 1) % 4);
    return std::nullopt;
  }
  const std::optional<Seat> winner = winner_of_trick(board_, led_);
  assert(winner && "a trick of four cards has a winner");
  for (const Play& p : board_) played_.add(p.card);
  board_.clear();
  led_.reset();
  ++tricks_done_;
  to_play_ = static_cast<std::uint8_t>(index_of(*winner));
  ++taken_[to_play_];
  return winner;
}

}  // namespace rules
