#include <optional>
#include <string>
#include <string_view>

#include "players/choosers.h"
#include "players/rule_parts.h"
#include "rules/follow.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::CardSet;
using rules::getCardRank;
using rules::LogSink;

using namespace detail;

void write(const LogSink* log, std::string_view line) {
  if (log && *log) (*log)(line);
}

std::string_view yes_no(bool value) { return value ? "True" : "False"; }

// Everything the two tables compare, worked out once per decision. L is the led suit; ranks are 0
// where there is no such card, and every count and rank of the led suit is 0 when no suit was led.
struct Trick {
  std::optional<Suit> L;
  int d, s, L_played;
  std::optional<Card> top_board, top_spade_board;
  int low_held, top_held, top_spade_held, top_out;
  bool trumped, plays_last;

  bool led_spades() const { return L == Suit::Spades; }
  Card led(int rank) const { return Card(*L, rank); }
};

Trick read_trick(const SeatView& v) {
  const CardSet& held = v.hand.set();
  const std::optional<Suit> L = v.round_color;
  const auto of_led = [&L](const CardSet& set, int (CardSet::*what)(Suit) const) { return L ? (set.*what)(*L) : 0; };
  return {L,
          of_led(held, &CardSet::count),
          held.count(Suit::Spades),
          of_led(v.played, &CardSet::count),
          L ? rules::determine_highest_card_on_board(v.board, *L) : std::nullopt,
          rules::determine_highest_card_on_board(v.board, Suit::Spades),
          of_led(held, &CardSet::low),
          of_led(held, &CardSet::top),
          held.top(Suit::Spades),
          of_led(v.others, &CardSet::top),
          trumpped_already(v.board),
          v.board.size() == 3};
}

// The seat still needs tricks. in_list: the ace, king and queen tests read the trick loop's list.
Choice reach(const SeatView& v, const Trick& t, const CardSet& in_list, const LogSink* log) {
  const rules::Hand& hand = v.hand;
  const CardSet& held = hand.set();
  if (t.d == 0) {
    if (t.led_spades()) return {rules::determine_lowest_card_anycolor(hand), 5};
    if (t.s == 0) return {rules::determine_lowest_card_anycolor(hand), 95};
    if (!t.trumped) return {rules::determine_lowest_card(held, Suit::Spades), 196};
    if (t.top_spade_held > getCardRank(t.top_spade_board)) {
      return {rules::determine_just_higher_card(held, Suit::Spades, t.top_spade_board, log), 197};
    }
    // Cannot overtrump: keep the spades for later.
    std::optional<Card> card = rules::determine_lowest_card_anycolor_except_spade(hand);
    if (!card) card = rules::determine_lowest_card_anycolor(hand);
    return {card, 198};
  }

  const Suit L = *t.L;
  const int top_board = getCardRank(t.top_board);
  // Last to play and able to win: win as cheaply as possible, unless a spade already holds the trick.
  if (t.plays_last && t.top_held > top_board && (!t.trumped || t.led_spades())) {
    return {rules::determine_just_higher_card(held, L, t.top_board, log), 6};
  }
  if (top_board > t.top_held) return {t.led(t.low_held), 199};

  const bool ace_held = in_list.holds(L, kAce);
  // The king waits for the ace still out; a ten or lower on the board does not need it yet.
  if (in_list.holds(L, kKing) && !ace_held && !v.played.holds(L, kAce) && top_board < 11) {
    write(log, yes_no(ace_held));
    std::optional<Card> card = rules::determine_just_lower_card(held, L, t.led(kQueen));
    if (!card) card = t.led(t.low_held);
    return {card, 9};
  }
  if (ace_held && t.d >= 5 && t.L_played == 0) return {t.led(kAce), 11};
  if (ace_held && in_list.holds(L, kQueen) && t.d <= 4 && t.L_played == 0) return {t.led(kQueen), 10};
  if (t.top_held > top_board && t.top_held > t.top_out) return {t.led(t.top_held), 7};
  return {t.led(t.low_held), 8};
}

// The call is secured.
Choice hold_back(const SeatView& v, const Trick& t) {
  const CardSet& held = v.hand.set();
  if (t.d >= 1) {
    const Suit L = *t.L;
    const int top_board = getCardRank(t.top_board);
    // Even the lowest card wins: shed the highest while it cannot be beaten.
    if (t.low_held > top_board && t.low_held > t.top_out) return {t.led(t.top_held), 90};
    if (t.low_held < top_board) return {rules::determine_just_lower_card(held, L, t.top_board), 91};
    if (t.low_held < t.top_out) return {rules::determine_just_lower_card(held, L, t.led(t.top_out)), 92};
    return {std::nullopt, 0};
  }
  if (t.s >= 1) return {Card(Suit::Spades, t.top_spade_held), 93};
  return {rules::determine_hightest_card_anycolor(v.hand), 94};
}

}  // namespace

Choice choose_card_to_play(const SeatView& v, const CardSet& cards, const LogSink* log) {
  const Trick t = read_trick(v);
  const bool ace_held = t.L && cards.holds(*t.L, kAce);
  write(log, yes_no(ace_held));
  write(log, yes_no(!ace_held));

  const int sure = calculate_sure_shot_pits(cards, v.played, v.hand_cnt);
  Choice c = sure + v.taken < v.call ? reach(v, t, cards, log) : hold_back(v, t);
  if (c.card && v.hand.contains(*c.card) && rules::validate_card(v.hand.set(), v.board, t.L, *c.card)) return c;

  // No rule should name a card the seat may not play; should one do so, a legal card keeps the deal going.
  const std::optional<Card> fallback =
      t.d > 0 ? std::optional<Card>(t.led(t.low_held)) : rules::determine_lowest_card_anycolor(v.hand);
  if (log && *log) {
    write(log, "following mrk " + std::to_string(c.mrk) + " named " + code_or_none(c.card) +
                   ", not a legal card of the hand; playing " + code_or_none(fallback));
  }
  c.card = fallback;
  return c;
}

}  // namespace players
