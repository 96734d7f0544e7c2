#pragma once
// A whole deal as one sample of it, every seat's cards known, played to its end by the Classic rule
// lists.
#include <array>

#include "rules/cards.h"
#include "rules/deal.h"

namespace expert {

// The Classic seat's card for the seat to play; a last card is played without asking the rules.
rules::Card playout_card(const rules::Deal& d);

// Every seat plays by the Classic rule lists to the end of the deal.
void finish_classic(rules::Deal& d);

// Seats whose call is not known yet (0) get the Classic estimate of the thirteen cards they were dealt.
void fill_classic_calls(rules::Deal& d, const std::array<rules::CardSet, 4>& dealt);

}  // namespace expert
