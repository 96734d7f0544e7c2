#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "players/choosers.h"
#include "players/rule_parts.h"
#include "rules/calls.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::Cards;
using rules::LogSink;

using namespace detail;

// A bare ace, or an empty shortest suit, leaves the named suit with nothing to lead; the trick loop
// needs a card the seat holds, so the seat leads as its last rule would.
Choice lowest_instead(const Cards& hand, int rule, const LogSink* log) {
  Choice c{rules::determine_lowest_card_anycolor(hand), 29};
  if (log && *log) {
    (*log)("opening rule " + std::to_string(rule) + " names a suit with no card to lead; leading the lowest card " +
           c.card);
  }
  return c;
}

Choice lead_or_lowest(const Cards& hand, std::string card, int mrk, int rule, const LogSink* log) {
  if (card == kNoCard) return lowest_instead(hand, rule, log);
  return {std::move(card), mrk};
}

}  // namespace

Choice choose_first_card_of_turn(const Cards& hand, const LogSink* log) {
  const SuitHoldings held(hand);
  const int S = held.count(kSpades), C = held.count(kClubs), D = held.count(kDiamonds), H = held.count(kHearts);

  if (S >= 5 && held.top(kSpades) == kAce) return choice("S14", 10);

  // Ace-queen without the king comes before the spade ace-king-queen: the queen lead finds the king.
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && held.holds(x, kQueen) && !held.holds(x, kKing)) return choice(kSides[i].queen, 130 + i);
  }
  if (S >= 4 && held.holds(kSpades, kAce) && held.holds(kSpades, kKing) && held.holds(kSpades, kQueen)) {
    return choice("S14", 11);
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && held.holds(x, kKing) && held.holds(x, kQueen)) return choice(kSides[i].queen, 12 + i);
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && held.holds(x, kKing)) return choice(kSides[i].king, 30 + i);
  }

  // Short suits headed by the ace, diamonds first.
  struct ShortAce {
    const Side& side;
    int len, mrk, rule;
  };
  const std::array<ShortAce, 3> short_aces = {{{kSides[1], D, 18, 12}, {kSides[0], C, 19, 13}, {kSides[2], H, 20, 14}}};
  for (const auto& a : short_aces) {
    if (held.holds(a.side.index, kAce) && a.len <= 3) {
      return lead_or_lowest(hand, rules::determine_just_lower_card(hand, a.side.suit, a.side.ace), a.mrk, a.rule, log);
    }
  }

  // The club count decides for all three aces.
  for (int i = 0; i < 3; ++i) {
    if (held.holds(kSides[i].index, kAce) && C >= 5) return choice(kSides[i].ace, 21 + i);
  }

  const std::array<int, 3> lengths = {C, D, H};
  for (int i = 0; i < 3; ++i) {
    if (lengths[i] == 1) return {rules::determine_lowest_card(hand, kSides[i].suit), 24 + i};
  }

  if (rules::get_tekka_cnt(hand) == 0) {
    if (C <= H && C <= D) return lead_or_lowest(hand, rules::determine_lowest_card(hand, "C"), 27, 21, log);
    if (D <= H && D <= C) return lead_or_lowest(hand, rules::determine_lowest_card(hand, "D"), 28, 22, log);
    if (H <= D && H <= C) return lead_or_lowest(hand, rules::determine_lowest_card(hand, "H"), 28, 23, log);
  }
  return {rules::determine_lowest_card_anycolor(hand), 29};
}

}  // namespace players
