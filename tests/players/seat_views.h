#pragma once
// Builders for the seat views the chooser tests feed in, written with card codes.
#include <string>
#include <string_view>
#include <vector>

#include "players/choosers.h"
#include "rules/cards.h"
#include "support/typed_cards.h"

namespace players_test {

using Codes = std::vector<std::string>;

// The rest of the pack once the hand, the played cards and the board are taken away: exactly what the
// other seats still hold.
inline rules::CardSet still_out(const rules::Hand& hand, const rules::CardSet& played, const rules::Board& board) {
  rules::CardSet out;
  for (const rules::Card c : rules::full_pack()) out.add(c);
  for (const rules::Card c : hand) out.remove(c);
  for (const rules::Card c : played) out.remove(c);
  for (const rules::Play& p : board) out.remove(p.card);
  return out;
}

inline players::SeatView view_of(const Codes& hand, const Codes& played, const Codes& board,
                                 std::string_view round_color, int call, int taken) {
  players::SeatView v;
  v.player = rules::Seat::West;
  v.hand = typed_cards::hand(hand);
  v.played = typed_cards::set(played);
  v.board = typed_cards::board(board);
  v.others = still_out(v.hand, v.played, v.board);
  v.hand_cnt = static_cast<int>((played.size() + 3) / 4);
  v.round_color = typed_cards::maybe_suit(round_color);
  v.call = call;
  v.taken = taken;
  return v;
}

inline rules::LogSink collect_into(std::vector<std::string>& lines) {
  return [&lines](std::string_view line) { lines.emplace_back(line); };
}

}  // namespace players_test
