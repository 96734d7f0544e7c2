#include "rules/follow.h"

#include "rules/queries.h"

namespace rules {

bool validate_card(const Cards& hand, const Cards& board, std::string_view round_color, std::string_view card_name) {
  if (!is_card_code(card_name)) return false;
  bool board_has_card = false;
  for (const auto& entry : board) board_has_card = board_has_card || !detail::board_card(entry).empty();
  if (!board_has_card) return true;  // leading: any card, trumps included
  if (card_name.substr(0, 1) == round_color) return true;
  // Only a seat that cannot follow may discard or trump; it need not do either.
  return count_this_color_in_hand(hand, round_color) == 0;
}

int winner_of_trick(const Cards& board, std::string_view round_color) {
  const char led = detail::suit_letter(round_color);
  int best_spade = 0, spade_seat = 0;
  int best_led = 0, led_seat = 0;
  for (const auto& entry : board) {
    const std::string_view code = detail::board_card(entry);
    if (code.empty()) continue;
    const int v = detail::value_of(code);
    const int seat = entry[0] - '0';
    if (code[0] == 'S' && v > best_spade) {
      best_spade = v;
      spade_seat = seat;
    }
    if (code[0] == led && v > best_led) {
      best_led = v;
      led_seat = seat;
    }
  }
  // One spade anywhere on the board outranks every card of the led suit.
  return spade_seat != 0 ? spade_seat : led_seat;
}

}  // namespace rules
