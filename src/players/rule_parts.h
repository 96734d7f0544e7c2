#pragma once
// What the three choosers' rule tables share: the no-card marker, the honour values and the side
// suits in the order the rules try them (clubs, diamonds, hearts).
#include <array>
#include <string>
#include <string_view>

#include "players/choosers.h"

namespace players::detail {

inline constexpr std::string_view kNoCard = "99";
inline constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;
inline constexpr int kAce = 14, kKing = 13, kQueen = 12;

// A side suit with its index in SuitHoldings and its three honours' codes.
struct Side {
  int index;
  std::string_view suit, ace, king, queen;
};
inline constexpr std::array<Side, 3> kSides = {{
    {kClubs, "C", "C14", "C13", "C12"},
    {kDiamonds, "D", "D14", "D13", "D12"},
    {kHearts, "H", "H14", "H13", "H12"},
}};

inline Choice choice(std::string_view card, int mrk) { return {std::string(card), mrk}; }

}  // namespace players::detail
