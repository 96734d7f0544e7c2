#pragma once
// Builders for the seat views the chooser tests feed in.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "players/choosers.h"
#include "rules/cards.h"

namespace players_test {

// The rest of the pack once the hand, the played cards and the board are taken away: exactly what the
// other seats still hold.
inline rules::Cards still_out(const rules::Cards& hand, const rules::Cards& played, const rules::Cards& board) {
  rules::Cards out;
  for (const auto& code : rules::GenerateDeck()) {
    const auto in = [&code](
                        const rules::Cards& list) { return std::find(list.begin(), list.end(), code) != list.end(); };
    const bool on_board =
        std::any_of(board.begin(), board.end(), [&code](const std::string& e) { return e.substr(1) == code; });
    if (!in(hand) && !in(played) && !on_board) out.push_back(code);
  }
  return out;
}

inline players::SeatView view_of(
    rules::Cards hand, rules::Cards played, rules::Cards board, std::string round_color, int call, int taken) {
  players::SeatView v;
  v.player = 2;
  v.others = still_out(hand, played, board);
  v.hand_cnt = static_cast<int>((played.size() + 3) / 4);
  v.hand = std::move(hand);
  v.played = std::move(played);
  v.board = std::move(board);
  v.round_color = std::move(round_color);
  v.call = call;
  v.taken = taken;
  return v;
}

inline rules::LogSink collect_into(std::vector<std::string>& lines) {
  return [&lines](std::string_view line) { lines.emplace_back(line); };
}

}  // namespace players_test
