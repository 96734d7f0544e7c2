#include <array>
#include <optional>
#include <string>

#include "players/choosers.h"
#include "players/rule_parts.h"
#include "rules/calls.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::CardSet;
using rules::Hand;
using rules::LogSink;

using namespace detail;

// A bare ace, or an empty shortest suit, leaves the named suit with nothing to lead; the trick loop
// needs a card the seat holds, so the seat leads as its last rule would.
Choice lowest_instead(const Hand& hand, int rule, const LogSink* log) {
  Choice c{rules::determine_lowest_card_anycolor(hand), 29};
  if (log && *log) {
    (*log)("opening rule " + std::to_string(rule) + " names a suit with no card to lead; leading the lowest card " +
           code_or_none(c.card));
  }
  return c;
}

Choice lead_or_lowest(const Hand& hand, std::optional<Card> card, int mrk, int rule, const LogSink* log) {
  if (!card) return lowest_instead(hand, rule, log);
  return {card, mrk};
}

}  // namespace

Choice choose_first_card_of_turn(const Hand& hand, const LogSink* log) {
  const CardSet& held = hand.set();
  const int S = held.count(Suit::Spades), C = held.count(Suit::Clubs), D = held.count(Suit::Diamonds),
            H = held.count(Suit::Hearts);

  if (S >= 5 && held.top(Suit::Spades) == kAce) return {Card(Suit::Spades, kAce), 10};

  // Ace-queen without the king comes before the spade ace-king-queen: the queen lead finds the king.
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && held.holds(x, kQueen) && !held.holds(x, kKing)) return {Card(x, kQueen), 130 + i};
  }
  if (S >= 4 && held.holds(Suit::Spades, kAce) && held.holds(Suit::Spades, kKing) &&
      held.holds(Suit::Spades, kQueen)) {
    return {Card(Suit::Spades, kAce), 11};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && held.holds(x, kKing) && held.holds(x, kQueen)) return {Card(x, kQueen), 12 + i};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && held.holds(x, kKing)) return {Card(x, kKing), 30 + i};
  }

  // Short suits headed by the ace, diamonds first.
  struct ShortAce {
    Suit suit;
    int len, mrk, rule;
  };
  const std::array<ShortAce, 3> short_aces = {
      {{Suit::Diamonds, D, 18, 12}, {Suit::Clubs, C, 19, 13}, {Suit::Hearts, H, 20, 14}}};
  for (const auto& a : short_aces) {
    if (held.holds(a.suit, kAce) && a.len <= 3) {
      return lead_or_lowest(hand, rules::determine_just_lower_card(held, a.suit, Card(a.suit, kAce)), a.mrk, a.rule,
                            log);
    }
  }

  // The club count decides for all three aces.
  for (int i = 0; i < 3; ++i) {
    if (held.holds(kSides[i], kAce) && C >= 5) return {Card(kSides[i], kAce), 21 + i};
  }

  const std::array<int, 3> lengths = {C, D, H};
  for (int i = 0; i < 3; ++i) {
    if (lengths[i] == 1) return {rules::determine_lowest_card(held, kSides[i]), 24 + i};
  }

  if (rules::get_tekka_cnt(held) == 0) {
    if (C <= H && C <= D) return lead_or_lowest(hand, rules::determine_lowest_card(held, Suit::Clubs), 27, 21, log);
    if (D <= H && D <= C) return lead_or_lowest(hand, rules::determine_lowest_card(held, Suit::Diamonds), 28, 22, log);
    if (H <= D && H <= C) return lead_or_lowest(hand, rules::determine_lowest_card(held, Suit::Hearts), 28, 23, log);
  }
  return {rules::determine_lowest_card_anycolor(hand), 29};
}

}  // namespace players
