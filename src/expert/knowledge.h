#pragma once
// What one seat can know of a deal, and nothing more: its own cards, the calls it has heard, and every
// card played with the seat that played it. The search reads the deal only through this, so it cannot
// look at a hidden card.
#include <array>
#include <cstddef>
#include <optional>

#include "rules/cards.h"

namespace expert {

struct SeatKnowledge {
  rules::Seat seat = rules::Seat::West;
  rules::Hand hand;  // the cards the seat still holds, in the order dealt
  int turn = 0;      // seat index (0 You .. 3 East) that calls first and leads the first trick
  // By seat index. While calling, only the calls made before this seat's own are known.
  std::array<std::optional<int>, 4> calls{};
  // Every card played this deal, in order: complete tricks of four, then the trick in progress.
  std::array<rules::Play, 52> plays{};
  std::size_t play_count = 0;
  bool neg_on = false;
  int allowance = 0;

  void add_play(rules::Seat who, rules::Card card) {
    plays[play_count++] = {who, card};
    if (who == seat) hand.erase(card);
  }
};

// The knowledge read out into the facts the search uses.
struct DealFacts {
  rules::Seat me = rules::Seat::West;
  rules::CardSet unseen;           // held by the other three seats, in some way
  std::array<int, 4> sizes{};      // cards each seat still holds
  std::array<unsigned, 4> voids{}; // by seat index, bit per suit index: shown out of that suit
  std::array<rules::CardSet, 4> played_by{};
  rules::CardSet played;           // the complete tricks
  rules::Board board;              // the trick in progress
  std::optional<rules::Suit> round_color;
  std::array<int, 4> taken{};
  rules::Seat to_play = rules::Seat::You;
};

// Asserts that the plays follow the order of play and the follow rule as far as the seat can tell.
DealFacts read_facts(const SeatKnowledge& k);

}  // namespace expert
