#include <string>
#include <string_view>
#include <utility>

#include "players/choosers.h"
#include "players/rule_parts.h"
#include "rules/follow.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::Cards;
using rules::getCardRank;
using rules::LogSink;

using namespace detail;

void write(const LogSink* log, std::string_view line) {
  if (log && *log) (*log)(line);
}

std::string_view yes_no(bool value) { return value ? "True" : "False"; }

// Everything the two tables compare, worked out once per decision. L is the led suit; card values
// are ranks, 0 where there is no such card.
struct Trick {
  std::string_view L;
  char suit;
  int x;  // index of L in SuitHoldings
  int d, s, L_played;
  std::string top_board, top_spade_board;  // board cards, passed on to the queries as reference cards
  int low_held, top_held, top_spade_held, top_out;
  bool trumped, plays_last;
};

Trick read_trick(const SeatView& v, const SuitHoldings& held, const SuitHoldings& played) {
  const std::string_view L = v.round_color;
  const int x = SuitHoldings::index_of(L);
  return {L,
          x == SuitHoldings::kNoSuit ? '?' : L[0],
          x,
          held.count(x),
          held.count(kSpades),
          played.count(x),
          rules::determine_highest_card_on_board(v.board, L),
          rules::determine_highest_card_on_board(v.board, "S"),
          held.low(x),
          held.top(x),
          held.top(kSpades),
          SuitHoldings(v.others).top(x),
          trumpped_already(v.board),
          v.board.size() == 3};
}

// The seat still needs tricks. in_list: the ace, king and queen tests read the trick loop's list.
Choice reach(const SeatView& v, const Trick& t, const SuitHoldings& in_list, const SuitHoldings& played,
             const LogSink* log) {
  const Cards& hand = v.hand;
  if (t.d == 0) {
    if (t.L == "S") return {rules::determine_lowest_card_anycolor(hand), 5};
    if (t.s == 0) return {rules::determine_lowest_card_anycolor(hand), 95};
    if (!t.trumped) return {rules::determine_lowest_card(hand, "S"), 196};
    if (t.top_spade_held > getCardRank(t.top_spade_board)) {
      return {rules::determine_just_higher_card(hand, "S", t.top_spade_board, log), 197};
    }
    // Cannot overtrump: keep the spades for later.
    std::string card = rules::determine_lowest_card_anycolor_except_spade(hand);
    if (card == kNoCard) card = rules::determine_lowest_card_anycolor(hand);
    return {std::move(card), 198};
  }

  const int top_board = getCardRank(t.top_board);
  // Last to play and able to win: win as cheaply as possible, unless a spade already holds the trick.
  if (t.plays_last && t.top_held > top_board && (!t.trumped || t.L == "S")) {
    return {rules::determine_just_higher_card(hand, t.L, t.top_board, log), 6};
  }
  if (top_board > t.top_held) return {rules::card_code(t.suit, t.low_held), 199};

  const bool ace_held = in_list.holds(t.x, kAce);
  // The king waits for the ace still out; a ten or lower on the board does not need it yet.
  if (in_list.holds(t.x, kKing) && !ace_held && !played.holds(t.x, kAce) && top_board < 11) {
    write(log, yes_no(ace_held));
    std::string card = rules::determine_just_lower_card(hand, t.L, rules::card_code(t.suit, kQueen));
    if (card == kNoCard) card = rules::card_code(t.suit, t.low_held);
    return {std::move(card), 9};
  }
  if (ace_held && t.d >= 5 && t.L_played == 0) return {rules::card_code(t.suit, kAce), 11};
  if (ace_held && in_list.holds(t.x, kQueen) && t.d <= 4 && t.L_played == 0) {
    return {rules::card_code(t.suit, kQueen), 10};
  }
  if (t.top_held > top_board && t.top_held > t.top_out) return {rules::card_code(t.suit, t.top_held), 7};
  return {rules::card_code(t.suit, t.low_held), 8};
}

// The call is secured.
Choice hold_back(const SeatView& v, const Trick& t) {
  const Cards& hand = v.hand;
  if (t.d >= 1) {
    const int top_board = getCardRank(t.top_board);
    // Even the lowest card wins: shed the highest while it cannot be beaten.
    if (t.low_held > top_board && t.low_held > t.top_out) return {rules::card_code(t.suit, t.top_held), 90};
    if (t.low_held < top_board) return {rules::determine_just_lower_card(hand, t.L, t.top_board), 91};
    if (t.low_held < t.top_out) {
      return {rules::determine_just_lower_card(hand, t.L, rules::card_code(t.suit, t.top_out)), 92};
    }
    return {std::string(kNoCard), 0};
  }
  if (t.s >= 1) return {rules::card_code('S', t.top_spade_held), 93};
  return {rules::determine_hightest_card_anycolor(hand), 94};
}

}  // namespace

Choice choose_card_to_play(const SeatView& v, const Cards& cards, const LogSink* log) {
  const SuitHoldings held(v.hand), played(v.played), in_list(cards);
  const Trick t = read_trick(v, held, played);
  const bool ace_held = in_list.holds(t.x, kAce);
  write(log, yes_no(ace_held));
  write(log, yes_no(!ace_held));

  const int sure = calculate_sure_shot_pits(cards, v.played, v.hand_cnt);
  Choice c = sure + v.taken < v.call ? reach(v, t, in_list, played, log) : hold_back(v, t);
  if (rules::check_card_on_hand(v.hand, c.card) && rules::validate_card(v.hand, v.board, t.L, c.card)) return c;

  // No rule should name a card the seat may not play; should one do so, a legal card keeps the deal going.
  std::string fallback = t.d > 0 ? rules::card_code(t.suit, t.low_held) : rules::determine_lowest_card_anycolor(v.hand);
  if (log && *log) {
    write(log, "following mrk " + std::to_string(c.mrk) + " named " + c.card +
                   ", not a legal card of the hand; playing " + fallback);
  }
  c.card = std::move(fallback);
  return c;
}

}  // namespace players
