#pragma once
// Duplicate play: one deal played from the same cards and the same leader twice, once with every seat
// Classic and once with one seat searching, so the difference in that seat's score is the search's.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expert/search.h"
#include "players/rules_deal.h"
#include "rules/cards.h"

namespace arena {

struct Settings {
  bool neg_on = false;
  int allowance = 0;
  expert::Budget budget;
  // Which decisions the seat under test searches; the others it takes from the rule lists.
  bool search_calls = true, search_cards = true;
};

struct PlayedDeal {
  std::array<rules::Hand, 4> hands;  // by seat index, in the order dealt
  std::array<int, 4> calls{}, taken{}, scores{};
  std::array<std::array<players::TrickPlay, 4>, 13> tricks{};  // mrk -1 for a searched card
  std::array<int, 13> winners{};                                // seat numbers
  int expert = -1;                                              // seat index searching, -1 for none
  std::vector<double> card_ms;                                  // the expert's decision times
  double call_ms = 0;
};

// The pile and leader of deal number i of a seeded run, and its seat under test (West, North, East in turn).
std::array<rules::Card, 52> pile_of(std::uint64_t seed, int i);
inline int turn_of(int i) { return i % 4; }
inline int seat_under_test(int i) { return 1 + i % 3; }

// Card c of the pile goes to the seat c places after first; the seats call in order from first, which
// leads. expert: the seat that searches, or none for all Classic (the human seat too).
PlayedDeal play_deal(const std::array<rules::Card, 52>& pile, rules::Seat first, std::optional<rules::Seat> expert,
                     const Settings& s, std::uint64_t seed);

struct DuplicateResult {
  PlayedDeal classic, searched;
};
DuplicateResult play_duplicate(std::uint64_t seed, int i, const Settings& s);

// One line of the record, as the simulator writes a deal, with the searching seats marked.
std::string record_line(const PlayedDeal& d, int deal_number, int turn, const Settings& s);

}  // namespace arena
