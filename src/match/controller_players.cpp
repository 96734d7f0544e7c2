// The computer seats' choices, fed from the controller's lists afresh at every decision. The lists
// hold card codes, so they are read as typed cards here and the chosen card goes back as its code.
#include <array>

#include "match/card_codes.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "players/choosers.h"
#include "players/memory.h"

// Collects the names held by the three seats other than player: for 3 that is the human's, East's
// and West's. A number outside 2 to 4 is treated as the human's seat.
card_codes::Cards GameControllerScript::getOthersCradsList(int player) const {
  std::array<const CardList*, 3> order;
  switch (player) {
    case 2: order = {&yourCards, &eastCards, &northCards}; break;
    case 3: order = {&yourCards, &eastCards, &westCards}; break;
    case 4: order = {&yourCards, &northCards, &westCards}; break;
    default: order = {&eastCards, &northCards, &westCards}; break;
  }
  card_codes::Cards out;
  for (const CardList* seat : order) {
    for (const plat::Object* o : *seat) out.push_back(o->name);
  }
  return out;
}

bool GameControllerScript::trumpped_already() const {
  return players::trumpped_already(card_codes::board_of(cardsOnBoard));
}

// The count rests on the cards given, those already in nxt_deck and the current hand_cnt, so its
// result can change as play goes on.
int GameControllerScript::calculate_sure_shot_pits(const card_codes::Cards& cards) const {
  return players::calculate_sure_shot_pits(card_codes::set_of(cards), card_codes::set_of(names_of(nxt_deck)),
                                           hand_cnt);
}

namespace {
// Gathers what a chooser may look at into typed values, rebuilt per decision, so a view must not
// be kept across a played card.
players::SeatView view_of(const GameControllerScript& gc, int player) {
  players::SeatView v;
  // Stands in for the hand when player is no computer seat; the call and taken counts then keep
  // the view's defaults.
  static const CardList none;
  const CardList* hand = &none;
  switch (player) {
    case 2: hand = &gc.westCards; v.call = gc.pit_cnt_west; v.taken = gc.west_got_pit_cnt; break;
    case 3: hand = &gc.northCards; v.call = gc.pit_cnt_north; v.taken = gc.north_got_pit_cnt; break;
    case 4: hand = &gc.eastCards; v.call = gc.pit_cnt_east; v.taken = gc.east_got_pit_cnt; break;
    default: break;
  }
  if (player >= 1 && player <= 4) v.player = rules::seat_of_number(player);
  v.hand = card_codes::hand_of(GameControllerScript::names_of(*hand));
  v.played = card_codes::set_of(GameControllerScript::names_of(gc.nxt_deck));
  v.others = card_codes::set_of(gc.getOthersCradsList(player));
  v.board = card_codes::board_of(gc.cardsOnBoard);
  v.round_color = card_codes::suit_of(gc.round_color);
  v.hand_cnt = gc.hand_cnt;
  return v;
}
}  // namespace

// Decides from the seat's own hand alone, without the board or the played cards. A number outside
// 2 to 4 gives an empty hand.
std::string GameControllerScript::choose_first_card_of_turn(int player) {
  const CardList* hand = player == 2 ? &westCards : player == 3 ? &northCards : player == 4 ? &eastCards : nullptr;
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  // With logging off the chooser gets a null sink. The sink is a local, so the pointer is good
  // only during this call.
  const players::Choice c = players::choose_first_card_of_turn(
      hand ? card_codes::hand_of(names_of(*hand)) : rules::Hand{}, app().log().enabled() ? &sink : nullptr);
  // The choice's mark is left on the controller beside the returned code, and the next choice
  // overwrites it.
  mrk = c.mrk;
  return card_codes::code_of(c.card);
}

std::string GameControllerScript::choose_first_card_subsequent_hand(int player, const card_codes::Cards& /*cards*/) {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  // Unlike the first card of a deal, this choice gets the full view: calls, tricks taken, played
  // cards and the other hands.
  const players::Choice c =
      players::choose_first_card_subsequent_hand(view_of(*this, player), app().log().enabled() ? &sink : nullptr);
  mrk = c.mrk;
  return card_codes::code_of(c.card);
}

// Passes the given cards as a set next to the seat's full view, so their order and repeats do not
// count. When the chooser names no card, the result is "99".
std::string GameControllerScript::choose_card_to_play(int player, const card_codes::Cards& cards) {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c = players::choose_card_to_play(view_of(*this, player), card_codes::set_of(cards),
                                                         app().log().enabled() ? &sink : nullptr);
  mrk = c.mrk;
  return card_codes::code_of(c.card);
}
