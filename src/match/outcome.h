#pragma once
// How a finished match ended, from the seats' totals (You, West, North, East), as the game-over
// dialog shows it.
#include <array>
#include <string>

struct Outcome {
  std::string detail, title;
  int pic_mrk = 0;  // 1 the cup, 2 another seat's win, 3 a loss
};

// You first (ties included) win; You last (ties included) lose; otherwise the computer seat on top is
// named, the last of West, North and East when they share it, with your place, 2nd or 3rd.
Outcome outcome_of(const std::array<int, 4>& totals);
