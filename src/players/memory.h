#pragma once
// What a computer seat knows of the deal. Nothing is remembered between decisions: the controller's
// lists are read afresh every time, so the memory is exact by construction.
#include <array>
#include <bit>
#include <string_view>

#include "rules/cards.h"

namespace players {

// The cards the other three seats still hold, each seat's cards in its list order. The choosers ask
// it only order-free questions (highest of a suit, count of a suit).
rules::Cards getOthersCradsList(int player, const rules::Cards& you, const rules::Cards& west,
                                const rules::Cards& north, const rules::Cards& east);

// A spade anywhere on the board, led or thrown by any seat, the human seat included.
bool trumpped_already(const rules::Cards& board);

// Tricks the hand's top spades cannot lose, 0..3. Length and side suits are ignored on purpose: the
// count only has to say when a seat may stop reaching for tricks.
int calculate_sure_shot_pits(const rules::Cards& hand, const rules::Cards& played, int hand_cnt);

// The values of each suit that a list holds, gathered in one pass: the choosers ask many questions
// of the same few lists, and one scan each keeps a decision fast. Suits are indexed C, D, H, S as
// 0..3; kNoSuit names a suit no list holds. Entries that are no card are passed over.
class SuitHoldings {
 public:
  static constexpr int kNoSuit = 4;
  static int index_of(std::string_view suit);

  explicit SuitHoldings(const rules::Cards& list);

  bool holds(int suit, int value) const { return (bits_[suit] >> value) & 1u; }
  int count(int suit) const { return std::popcount(bits_[suit]); }
  // Values of the suit's highest and lowest card, 0 when the list holds none.
  int top(int suit) const { return bits_[suit] == 0 ? 0 : std::bit_width(bits_[suit]) - 1; }
  int low(int suit) const { return bits_[suit] == 0 ? 0 : std::countr_zero(bits_[suit]); }

 private:
  std::array<unsigned, 5> bits_{};
};

}  // namespace players
