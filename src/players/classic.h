#pragma once
// The Classic seat over a deal: the one place that picks the rule list for the decision at hand.
#include "players/choosers.h"
#include "rules/cards.h"
#include "rules/deal.h"

namespace players {

// The seat's call, estimated from its thirteen cards; asked before the deal's first card.
int classic_call(const rules::Deal& deal, rules::Seat seat);

// What the seat to play knows: its own cards, the finished tricks, the trick in progress, its call and
// its tricks; the cards out are all the others, wherever they lie.
SeatView seat_view(const rules::Deal& deal);

// The card of the seat to play and the rule that named it: the opening lead from its own cards alone,
// a later lead, or a card to the trick in progress. Rule-list notes go to *log.
Choice classic_card(const rules::Deal& deal, const rules::LogSink* log = nullptr);

}  // namespace players
