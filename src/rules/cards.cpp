#include "rules/cards.h"

#include <cassert>

namespace rules {

Cards GenerateDeck() {
  Cards deck;
  deck.reserve(suits.size() * values.size());
  for (const auto& s : suits) {
    for (const auto& v : values) deck.push_back(s + v);
  }
  return deck;
}

int face_index(std::string_view code) {
  const int v = detail::value_of(code);
  if (v == 0) return -1;
  return 13 * detail::suit_index(code[0]) + v - 2;
}

bool is_card_code(std::string_view code) { return detail::value_of(code) > 0; }

std::string card_code(char suit, int value) {
  assert(value >= 0 && value <= 99 && "a card value has two digits");
  return std::string{suit, static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace rules
