// The computer seats' choices, fed from the controller's lists afresh at every decision. The lists
// hold card codes, so they are read as typed cards here and the chosen card goes back as its code.
#include <array>

#include "match/card_codes.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "players/choosers.h"
#include "players/memory.h"

card_codes::Cards GameControllerScript::getOthersCradsList(int player) const {
  card_codes::Cards out;
  // The other three seats, in this order: You, East, North, West.
  for (const int other : {1, 4, 3, 2}) {
    if (other == player || ((player < 1 || player > 4) && other == 1)) continue;
    for (const plat::Object* o : state.seat(other).hand) out.push_back(o->name);
  }
  return out;
}

bool GameControllerScript::trumpped_already() const {
  return players::trumpped_already(state.board);
}

int GameControllerScript::calculate_sure_shot_pits(const card_codes::Cards& cards) const {
  return players::calculate_sure_shot_pits(card_codes::set_of(cards), card_codes::set_of(names_of(state.nxt_deck)),
                                           state.hand_cnt);
}

namespace {
players::SeatView view_of(const GameControllerScript& gc, int player) {
  players::SeatView v;
  const MatchState& state = gc.state;
  // Only the computer seats choose this way; any other seat sees an empty hand.
  const bool computer = player >= 2 && player <= 4;
  if (computer) {
    v.call = state.seat(player).call;
    v.taken = state.seat(player).taken;
  }
  if (player >= 1 && player <= 4) v.player = rules::seat_of_number(player);
  v.hand = computer ? card_codes::hand_of(GameControllerScript::names_of(state.seat(player).hand)) : rules::Hand{};
  v.played = card_codes::set_of(GameControllerScript::names_of(state.nxt_deck));
  v.others = card_codes::set_of(gc.getOthersCradsList(player));
  v.board = state.board;
  v.round_color = state.round_color;
  v.hand_cnt = state.hand_cnt;
  return v;
}
}  // namespace

std::string GameControllerScript::choose_first_card_of_turn(int player) {
  const CardList* hand = player >= 2 && player <= 4 ? &state.seat(player).hand : nullptr;
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c = players::choose_first_card_of_turn(
      hand ? card_codes::hand_of(names_of(*hand)) : rules::Hand{}, app().log().enabled() ? &sink : nullptr);
  state.mrk = c.mrk;
  return card_codes::code_of(c.card);
}

std::string GameControllerScript::choose_first_card_subsequent_hand(int player, const card_codes::Cards& /*cards*/) {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c =
      players::choose_first_card_subsequent_hand(view_of(*this, player), app().log().enabled() ? &sink : nullptr);
  state.mrk = c.mrk;
  return card_codes::code_of(c.card);
}

std::string GameControllerScript::choose_card_to_play(int player, const card_codes::Cards& cards) {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c = players::choose_card_to_play(view_of(*this, player), card_codes::set_of(cards),
                                                         app().log().enabled() ? &sink : nullptr);
  state.mrk = c.mrk;
  return card_codes::code_of(c.card);
}
