#pragma once
// The record of played deals and matches that the simulator and the arena write: one JSON object a
// line, its keys always in the same order, so that two runs' records can be compared byte for byte.
#include <array>
#include <string>
#include <vector>

namespace record {

struct Play {
  int seat = 0;      // seat number, 1 (You) to 4
  std::string card;  // its code, "S14"
  int mrk = -1;      // the rule that chose it; below 0 (written null) for the human's and a searched card
};

struct Trick {
  std::vector<Play> plays;  // in playing order
  int winner = 0;           // seat number
};

struct Deal {
  int match = 0, deal = 0, turn = 0;
  bool neg_flag = false;
  int neg_allowance = 0;
  std::array<std::vector<std::string>, 4> hands;  // card codes by seat, in the order dealt
  std::array<int, 4> calls{};
  std::vector<Trick> tricks;
  std::array<int, 4> taken{}, scores{};
  bool shuffled = false;    // written only when true
  std::vector<int> expert;  // seat numbers that searched
};

// Where a deal line names the seats that searched ("expert"): the arena's lines name them ahead of
// the hands, the simulator's last; the simulator's trace leaves them out of an all-Classic deal.
enum class ExpertKey { ahead_of_hands, last, left_out };

std::string deal_line(const Deal& deal, ExpertKey expert_key);

struct Match {
  int match = 0, deals = 0;
  std::array<int, 4> totals{};
  std::string title, detail;  // the game-over dialog's texts
};

std::string match_line(const Match& match);

}  // namespace record
