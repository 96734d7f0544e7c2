/*
 * Converts a card to its three-character text and back; parse answers nullopt for malformed text
 * instead of asserting.
 */
#include "rules/cards.h"

namespace rules {

std::string Card::code() const {
  const int r = rank();
  return std::string{letter_of(suit()), static_cast<char>('0' + r / 10), static_cast<char>('0' + r % 10)};
}

std::optional<Card> Card::parse(std::string_view code) {
  if (code.size() != 3) return std::nullopt;
  const std::optional<Suit> suit = suit_of_letter(code[0]);
  const char hi = code[1], lo = code[2];
  if (!suit || hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
  const int rank = (hi - '0') * 10 + (lo - '0');
  // C15 passes the digit test but gives 15, above the ace, so it is refused before Card's assert.
  if (rank < 2 || rank > kAce) return std::nullopt;
  return Card(*suit, rank);
}

}  // namespace rules
