#pragma once
// Card codes, seats and the pack. A card code is a suit letter and a two-digit value ("S14");
// a board entry puts the seat digit in front of it ("2S14").
#include <array>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rules {

using Cards = std::vector<std::string>;
using LogSink = std::function<void(std::string_view)>;

inline const std::array<std::string, 4> suits = {"C", "D", "H", "S"};
inline const std::array<std::string, 13> values = {"02", "03", "04", "05", "06", "07", "08",
                                                   "09", "10", "11", "12", "13", "14"};
inline const std::array<std::string, 4> player_names = {"You", "West", "North", "East"};

Cards GenerateDeck();
int face_index(std::string_view code);
bool is_card_code(std::string_view code);
std::string card_code(char suit, int value);

// Fills the list from the back; the draw includes the slot being filled, without which only the
// cyclic orders could come out.
template <class T, class Gen>
void fisher_yates(std::vector<T>& list, Gen& gen) {
  int n = static_cast<int>(list.size());
  while (n > 1) {
    std::uniform_int_distribution<int> pick(0, n - 1);
    const int k = pick(gen);
    --n;
    using std::swap;
    swap(list[k], list[n]);
  }
}

// Inline parsing shared by the queries: they run in the simulator's inner loops. Anything that is
// not a well-formed code reads as no card (suit index -1, value 0), so a bad entry is never counted.
namespace detail {

constexpr int suit_index(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 1;
    case 'H': return 2;
    case 'S': return 3;
    default: return -1;
  }
}

constexpr int value_of(std::string_view code) {
  if (code.size() != 3 || suit_index(code[0]) < 0) return 0;
  const char hi = code[1];
  const char lo = code[2];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return 0;
  const int v = (hi - '0') * 10 + (lo - '0');
  return v >= 2 && v <= 14 ? v : 0;
}

// Only a one-letter suit argument can match a card.
constexpr char suit_letter(std::string_view clr) {
  return clr.size() == 1 && suit_index(clr[0]) >= 0 ? clr[0] : '\0';
}

// The card code inside a board entry, or an empty view when the entry holds no card.
constexpr std::string_view board_card(std::string_view entry) {
  if (entry.size() != 4 || entry[0] < '1' || entry[0] > '4') return {};
  const std::string_view code = entry.substr(1);
  return value_of(code) > 0 ? code : std::string_view{};
}

}  // namespace detail
}  // namespace rules
