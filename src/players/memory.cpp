#include "players/memory.h"

#include <array>

#include "rules/queries.h"

namespace players {

rules::Cards getOthersCradsList(int player, const rules::Cards& you, const rules::Cards& west,
                                const rules::Cards& north, const rules::Cards& east) {
  std::array<const rules::Cards*, 3> order;
  switch (player) {
    case 2: order = {&you, &east, &north}; break;
    case 3: order = {&you, &east, &west}; break;
    case 4: order = {&you, &north, &west}; break;
    default: order = {&east, &north, &west}; break;
  }
  rules::Cards out;
  out.reserve(order[0]->size() + order[1]->size() + order[2]->size());
  for (const rules::Cards* seat : order) out.insert(out.end(), seat->begin(), seat->end());
  return out;
}

bool trumpped_already(const rules::Cards& board) {
  for (const auto& entry : board) {
    if (entry.size() > 1 && entry[1] == 'S') return true;
  }
  return false;
}

int calculate_sure_shot_pits(const rules::Cards& hand, const rules::Cards& played, int hand_cnt) {
  const bool ace = rules::check_card_on_hand(hand, "S14");
  const bool king = rules::check_card_on_hand(hand, "S13");
  const bool queen = rules::check_card_on_hand(hand, "S12");
  if (ace) return king ? (queen ? 3 : 2) : 1;
  // Before the first trick is complete nothing counts as played, whatever the list holds.
  const bool counts_played = hand_cnt > 0;
  const bool ace_gone = counts_played && rules::card_already_played("S14", played);
  if (king && queen && ace_gone) return 2;
  if (queen && ace_gone && rules::card_already_played("S13", played)) return 1;
  return 0;
}

int SuitHoldings::index_of(std::string_view suit) {
  if (suit.size() != 1) return kNoSuit;
  switch (suit[0]) {
    case 'C': return 0;
    case 'D': return 1;
    case 'H': return 2;
    case 'S': return 3;
    default: return kNoSuit;
  }
}

SuitHoldings::SuitHoldings(const rules::Cards& list) {
  for (const auto& code : list) {
    // The inline parser the queries share: this loop runs over up to 48 cards per decision.
    const int value = rules::detail::value_of(code);
    if (value > 0) bits_[rules::detail::suit_index(code[0])] |= 1u << value;
  }
}

}  // namespace players
