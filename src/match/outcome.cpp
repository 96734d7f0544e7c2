/*
 * Compares the human's total with the other three to pick win, loss or a place between. The win
 * test runs first, so four equal totals are a win.
 */
#include "match/outcome.h"

#include <algorithm>

#include "match/card_codes.h"

Outcome outcome_of(const std::array<int, 4>& totals) {
  const int you = totals[0];
  const auto others = totals.begin() + 1;
  if (std::all_of(others, totals.end(), [you](int t) { return you >= t; }))
    return {"Congratulation!!!", "You are the winner", 1};
  if (std::all_of(others, totals.end(), [you](int t) { return t >= you; })) return {"Oooops!!!", "You have lost", 3};
  // At least one seat is ahead and one behind here, so the place is 2 or 3.
  const int place = 1 + static_cast<int>(std::count_if(others, totals.end(), [you](int t) { return t > you; }));
  std::size_t winner = 1;
  for (std::size_t seat = 1; seat < 4; ++seat)
    if (totals[seat] >= *std::max_element(others, totals.end())) winner = seat;
  return {card_codes::player_names[winner] + " has won", std::string("Your rank :") + (place == 2 ? "2nd" : "3rd"), 2};
}
