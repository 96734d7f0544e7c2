#pragma once
// The call of a computer seat, estimated from its thirteen cards alone.
#include "rules/cards.h"

namespace rules {

// Tricks the hand undertakes, always 1..13; the order of the cards does not matter.
int calculate_no_of_pits(const CardSet& cards);
// Queens of clubs, diamonds and hearts; the queen of spades is a trump honour, not a side queen.
int get_bibi_cnt(const CardSet& cards);
// Aces of every suit, spades included.
int get_tekka_cnt(const CardSet& cards);

}  // namespace rules
