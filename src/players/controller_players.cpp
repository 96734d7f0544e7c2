// The computer seats' choices, fed from the controller's lists afresh at every decision.
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "players/choosers.h"
#include "players/memory.h"

// Connects the controller's card lists to the choosers in players. Each decision turns the lists
// into rules values through names_of, asks one chooser, stores the mark of the rule that answered
// in mrk and returns the card. The opening lead needs the hand alone; the later lead and the
// follow take a whole SeatView, which view_of gathers from the same controller. A null sink goes
// out while logging is off, so the choosers skip building their log text.
rules::Cards GameControllerScript::getOthersCradsList(int player) const {
  return players::getOthersCradsList(player, names_of(yourCards), names_of(westCards), names_of(northCards),
                                     names_of(eastCards));
}

bool GameControllerScript::trumpped_already() const { return players::trumpped_already(cardsOnBoard); }

// nxt_deck serves as the played cards; while hand_cnt is 0 they are ignored, so only a held spade
// ace, with the king and queen behind it, can count.
int GameControllerScript::calculate_sure_shot_pits(const rules::Cards& cards) const {
  return players::calculate_sure_shot_pits(cards, names_of(nxt_deck), hand_cnt);
}

namespace {
players::SeatView view_of(const GameControllerScript& gc, int player) {
  players::SeatView v;
  v.player = player;
  // Gives hand something to point at for a player outside 2..4, whose view then has an empty hand.
  static const CardList none;
  const CardList* hand = &none;
  switch (player) {
    case 2: hand = &gc.westCards; v.call = gc.pit_cnt_west; v.taken = gc.west_got_pit_cnt; break;
    case 3: hand = &gc.northCards; v.call = gc.pit_cnt_north; v.taken = gc.north_got_pit_cnt; break;
    case 4: hand = &gc.eastCards; v.call = gc.pit_cnt_east; v.taken = gc.east_got_pit_cnt; break;
    default: break;
  }
  v.hand = GameControllerScript::names_of(*hand);
  v.played = GameControllerScript::names_of(gc.nxt_deck);
  v.others = gc.getOthersCradsList(player);
  v.board = gc.cardsOnBoard;
  v.round_color = gc.round_color;
  v.hand_cnt = gc.hand_cnt;
  return v;
}
}  // namespace

std::string GameControllerScript::choose_first_card_of_turn(int player) {
  const CardList* hand = player == 2 ? &westCards : player == 3 ? &northCards : player == 4 ? &eastCards : nullptr;
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c = players::choose_first_card_of_turn(hand ? names_of(*hand) : rules::Cards{}, app().log().enabled() ? &sink : nullptr);
  mrk = c.mrk;
  return c.card;
}

// The cards argument is ignored: the lead is picked from the seat's own list, read again by
// view_of.
std::string GameControllerScript::choose_first_card_subsequent_hand(int player, const rules::Cards& /*cards*/) {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c = players::choose_first_card_subsequent_hand(view_of(*this, player), app().log().enabled() ? &sink : nullptr);
  mrk = c.mrk;
  return c.card;
}

std::string GameControllerScript::choose_card_to_play(int player, const rules::Cards& cards) {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  // cards feeds the sure-trick count and the ace, king and queen tests, while the answer is
  // checked against the hand in the view.
  const players::Choice c = players::choose_card_to_play(view_of(*this, player), cards, app().log().enabled() ? &sink : nullptr);
  mrk = c.mrk;
  return c.card;
}
