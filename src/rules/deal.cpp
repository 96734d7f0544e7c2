/*
 * Deals a pile of 52 cards into four hands and builds a Deal, before its first card or partway
 * through, in the state from which legal_cards and play go on.
 */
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
  // The led suit is read off the board's first card; left unset with cards on the table,
  // legal_cards would let any held card be played.
  if (!board.empty()) d.led_ = board[0].card.suit();
  for (std::size_t i = 0; i < 4; ++i) d.taken_[i] = static_cast<std::int8_t>(taken[i]);
  // Four cards make a trick, so 20 played cards give 5.
  d.tricks_done_ = static_cast<std::uint8_t>(played.size() / 4);
  d.to_play_ = static_cast<std::uint8_t>(index_of(to_play));
  return d;
}

}  // namespace rules
