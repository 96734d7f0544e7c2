#pragma once
// A small history written by hand, with its figures worked out on paper: four matches, the
// option off, on, changed mid-match, and one left unfinished.
#include "platform/core/match_history.h"

namespace hand_made {

// The human's call, tricks and score; the computer seats' figures do not enter the statistics.
inline plat::DealRecord deal(int n, bool neg, int allowance, int call, int taken, int score) {
  plat::DealRecord d{n, neg, allowance, {}};
  d.seats[0] = {call, taken, score, "human"};
  d.seats[1] = {1, 1, 10, "classic"};
  d.seats[2] = {2, 3, 21, "classic"};
  d.seats[3] = {3, 13 - taken - 4, -30, "classic"};
  return d;
}

constexpr std::int64_t kStart = 1798063932;  // 2026-12-23T22:12:12Z

// Match 1: option off, won, total 52.
inline plat::MatchRecord won_option_off() {
  return {1, kStart, kStart + 3600, 1, {deal(1, false, 0, 3, 3, 30), deal(2, false, 0, 2, 4, 22)}};
}
// Match 2: option on with an allowance of one, third, total -10.
inline plat::MatchRecord third_option_on() {
  return {2, kStart + 7200, kStart + 9000, 3, {deal(1, true, 1, 4, 2, -40), deal(2, true, 1, 3, 3, 30)}};
}
// Match 3: the option turned on after its first deal; won, total 41.
inline plat::MatchRecord won_mixed() {
  return {3, kStart + 10000, kStart + 12000, 1, {deal(1, false, 0, 1, 2, 11), deal(2, true, 2, 3, 3, 30)}};
}
// Match 4: option on with no allowance, given up after one deal.
inline plat::MatchRecord unfinished_option_on() {
  return {4, kStart + 20000, std::nullopt, std::nullopt, {deal(1, true, 0, 2, 3, -20)}};
}

inline plat::MatchHistory four_matches() {
  return {won_option_off(), third_option_on(), won_mixed(), unfinished_option_on()};
}

}  // namespace hand_made
