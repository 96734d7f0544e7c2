#include <string>
#include <string_view>
#include <utility>

#include "players/choosers.h"
#include "rules/follow.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::Cards;
using rules::LogSink;
using rules::getCardRank;

constexpr std::string_view kNoCard = "99";

void write(const LogSink* log, std::string_view line) {
  if (log && *log) (*log)(line);
}

std::string_view yes_no(bool value) { return value ? "True" : "False"; }

// Everything the two tables compare, worked out once per decision. L is the led suit.
struct Trick {
  std::string_view L;
  std::string ace, king, queen;  // of L
  int d, s, L_played;
  std::string top_board, top_spade_board, low_held, top_held, top_spade_held, top_out;
  bool trumped, plays_last;
};

Trick read_trick(const SeatView& v) {
  const std::string_view L = v.round_color;
  // A board without a led suit cannot arise in play; '?' keeps the honour codes from matching a card.
  const char suit = L.size() == 1 ? L[0] : '?';
  return {L,
          rules::card_code(suit, 14),
          rules::card_code(suit, 13),
          rules::card_code(suit, 12),
          rules::count_of_cards_this_color_on_hand(v.hand, L),
          rules::count_of_cards_this_color_on_hand(v.hand, "S"),
          rules::count_of_cards_this_color_in_list(v.played, L),
          rules::determine_highest_card_on_board(v.board, L),
          rules::determine_highest_card_on_board(v.board, "S"),
          rules::determine_lowest_card(v.hand, L),
          rules::determine_highest_card(v.hand, L),
          rules::determine_highest_card(v.hand, "S"),
          rules::determine_highest_card(v.others, L),
          trumpped_already(v.board),
          v.board.size() == 3};
}

// The seat still needs tricks.
Choice reach(const SeatView& v, const Cards& cards, const Trick& t, bool ace_held, const LogSink* log) {
  const Cards& hand = v.hand;
  if (t.d == 0) {
    if (t.L == "S") return {rules::determine_lowest_card_anycolor(hand), 5};
    if (t.s == 0) return {rules::determine_lowest_card_anycolor(hand), 95};
    if (!t.trumped) return {rules::determine_lowest_card(hand, "S"), 196};
    if (getCardRank(t.top_spade_held) > getCardRank(t.top_spade_board)) {
      return {rules::determine_just_higher_card(hand, "S", t.top_spade_board, log), 197};
    }
    // Cannot overtrump: keep the spades for later.
    std::string card = rules::determine_lowest_card_anycolor_except_spade(hand);
    if (card == kNoCard) card = rules::determine_lowest_card_anycolor(hand);
    return {std::move(card), 198};
  }

  const int top_board = getCardRank(t.top_board);
  const int top_held = getCardRank(t.top_held);
  // Last to play and able to win: win as cheaply as possible, unless a spade already holds the trick.
  if (t.plays_last && top_held > top_board && (!t.trumped || t.L == "S")) {
    return {rules::determine_just_higher_card(hand, t.L, t.top_board, log), 6};
  }
  if (top_board > top_held) return {t.low_held, 199};

  // The king waits for the ace still out; a ten or lower on the board does not need it yet.
  if (rules::check_card_on_hand(cards, t.king) && !ace_held && !rules::card_already_played(t.ace, v.played) &&
      top_board < 11) {
    write(log, yes_no(ace_held));
    std::string card = rules::determine_just_lower_card(hand, t.L, t.queen);
    if (card == kNoCard) card = t.low_held;
    return {std::move(card), 9};
  }
  if (ace_held && t.d >= 5 && t.L_played == 0) return {t.ace, 11};
  if (ace_held && rules::check_card_on_hand(cards, t.queen) && t.d <= 4 && t.L_played == 0) return {t.queen, 10};
  if (top_held > top_board && top_held > getCardRank(t.top_out)) return {t.top_held, 7};
  return {t.low_held, 8};
}

// The call is secured.
Choice hold_back(const SeatView& v, const Trick& t) {
  const Cards& hand = v.hand;
  if (t.d >= 1) {
    const int low = getCardRank(t.low_held);
    // Even the lowest card wins: shed the highest while it cannot be beaten.
    if (low > getCardRank(t.top_board) && low > getCardRank(t.top_out)) return {t.top_held, 90};
    if (low < getCardRank(t.top_board)) return {rules::determine_just_lower_card(hand, t.L, t.top_board), 91};
    if (low < getCardRank(t.top_out)) return {rules::determine_just_lower_card(hand, t.L, t.top_out), 92};
    return {std::string(kNoCard), 0};
  }
  if (t.s >= 1) return {t.top_spade_held, 93};
  return {rules::determine_hightest_card_anycolor(hand), 94};
}

}  // namespace

Choice choose_card_to_play(const SeatView& v, const Cards& cards, const LogSink* log) {
  const Trick t = read_trick(v);
  const bool ace_held = rules::check_card_on_hand(cards, t.ace);
  write(log, yes_no(ace_held));
  write(log, yes_no(!ace_held));

  const int sure = calculate_sure_shot_pits(cards, v.played, v.hand_cnt);
  Choice c = sure + v.taken < v.call ? reach(v, cards, t, ace_held, log) : hold_back(v, t);
  if (rules::check_card_on_hand(v.hand, c.card) && rules::validate_card(v.hand, v.board, t.L, c.card)) return c;

  // No rule should name a card the seat may not play; should one do so, a legal card keeps the deal going.
  std::string fallback = t.d > 0 ? t.low_held : rules::determine_lowest_card_anycolor(v.hand);
  if (log && *log) {
    write(log, "following mrk " + std::to_string(c.mrk) + " named " + c.card + ", not a legal card of the hand; playing " +
                   fallback);
  }
  c.card = std::move(fallback);
  return c;
}

}  // namespace players
