#pragma once
// A deal as it was played, worked out again card by card with the Classic choosers: for each card,
// the one the rule lists give the seat that played it, from the position the deal had reached.
#include <array>
#include <string>
#include <vector>

#include "rules/cards.h"

namespace support {

struct PlayedDeal {
  std::array<rules::Hand, 4> hands;  // by seat index, in the order dealt
  std::array<int, 4> calls{};
  std::vector<rules::Play> plays;  // in playing order
  std::vector<int> winners;        // a seat number for each trick
};

struct ClassicReplay {
  int deals = 0, human_cards = 0;
  // Cards and calls that are not the Classic seat's; the first such card, in words.
  int human_differ = 0, computer_differ = 0, calls_differ = 0;
  std::string first;

  void check(const PlayedDeal& deal);
};

}  // namespace support
