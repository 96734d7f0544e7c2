#include "rules/deal.h"

#include <cassert>

#include "rules/follow.h"

namespace rules {

std::array<Hand, 4> deal_out(const std::array<Card, 52>& pile, Seat first) {
  std::array<Hand, 4> hands;
  for (std::size_t c = 0; c < pile.size(); ++c)
    hands[static_cast<std::size_t>(index_of(seat_after(first, static_cast<int>(c % 4))))].push_back(pile[c]);
  return hands;
}

Deal::Deal(const std::array<Hand, 4>& hands, Seat leader) : hands_(hands), to_play_(static_cast<std::uint8_t>(index_of(leader))) {
  for ([[maybe_unused]] const Hand& h : hands_) assert(h.size() == Hand::kCapacity && "a deal starts with thirteen cards a seat");
}

Deal Deal::under_way(const std::array<Hand, 4>& hands, CardSet played, const Board& board,
                     const std::array<int, 4>& taken, Seat to_play) {
  assert(played.size() % 4 == 0 && "the finished tricks hold four cards each");
  assert((board.empty() || seat_after(board[board.size() - 1].seat) == to_play) && "the seat after the last card plays");
  Deal d;
  d.hands_ = hands;
  d.played_ = played;
  d.board_ = board;
  if (!board.empty()) d.led_ = board[0].card.suit();
  for (std::size_t i = 0; i < 4; ++i) d.taken_[i] = static_cast<std::int8_t>(taken[i]);
  d.tricks_done_ = static_cast<std::uint8_t>(played.size() / 4);
  d.to_play_ = static_cast<std::uint8_t>(index_of(to_play));
  return d;
}

CardSet Deal::legal_cards() const {
  const CardSet& held = hands_[to_play_].set();
  if (!led_) return held;
  const unsigned lane = held.lane(*led_);
  if (lane == 0) return held;
  return CardSet(std::uint64_t{lane} << (16 * index_of(*led_)));
}

std::optional<Seat> Deal::play(Card c) {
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
