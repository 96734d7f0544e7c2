/*
 * Fills in missing calls and plays a deal out card by card, changing the deal it is given.
 */
#include "expert/playout.h"

#include "players/classic.h"
#include "rules/calls.h"

namespace expert {

rules::Card playout_card(const rules::Deal& d) {
  const rules::Hand& hand = d.hand(d.to_play());
  return hand.size() == 1 ? hand.front() : *players::classic_card(d).card;
}

void finish_classic(rules::Deal& d) {
  while (!d.over()) d.play(playout_card(d));
}

void fill_classic_calls(rules::Deal& d, const std::array<rules::CardSet, 4>& dealt) {
  for (const rules::Seat s : rules::kSeats) {
    // A call above 0 is kept as it was made.
    if (d.call(s) == 0) d.set_call(s, rules::calculate_no_of_pits(dealt[rules::index_of(s)]));
  }
}

}  // namespace expert
