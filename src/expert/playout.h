#pragma once
// A whole deal as one sample of it: every seat's cards known, played to its end by the Classic
// rule lists. Small and flat, so a playout copies it and needs no allocation.
#include <array>
#include <optional>

#include "players/choosers.h"
#include "rules/cards.h"

namespace expert {

struct World {
  std::array<rules::Hand, 4> held;  // by seat index
  std::array<int, 4> calls{}, taken{};
  rules::CardSet played;  // the complete tricks
  rules::Board board;
  std::optional<rules::Suit> round_color;
  int tricks_done = 0;
  int to_play = 0;  // seat index
};

// The card a Classic seat plays at this point of the world, with the number of the rule that named it.
players::Choice classic_choice(const World& w);
// The same card; a last card is played without asking the rules.
rules::Card classic_card(const World& w);

// Plays one card for the seat to play; resolves the trick when it is the fourth. Answers the seat
// index of the trick's winner when a trick was completed, else -1.
int play_card(World& w, rules::Card card);

// Every seat plays by the Classic rule lists to the end of the deal.
void finish_classic(World& w);

// Seats whose call is not known yet (0) get the Classic estimate of the thirteen cards they were dealt.
void fill_classic_calls(World& w, const std::array<rules::CardSet, 4>& dealt);

}  // namespace expert
