#include <optional>
#include <string>

#include "players/choosers.h"
#include "players/rule_parts.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::CardSet;
using rules::LogSink;

using namespace detail;

Choice lead_by_rules(const SeatView& v) {
  const rules::Hand& hand = v.hand;
  const CardSet& held = hand.set();

  // A made call stops reaching for tricks; sure tricks play no part here.
  if (v.taken >= v.call) {
    std::optional<Card> card = rules::determine_lowest_card_anycolor_except_spade(hand);
    if (!card) card = rules::determine_lowest_card(held, Suit::Spades);
    return {card, 49};
  }

  const CardSet &played = v.played, &out = v.others;
  const int S = held.count(Suit::Spades);
  if (S >= 4 && held.holds(Suit::Spades, kAce) && held.holds(Suit::Spades, kKing) &&
      held.holds(Suit::Spades, kQueen)) {
    return {Card(Suit::Spades, kAce), 11};
  }

  // With every other spade gone, a card that tops its suit cannot lose.
  const int sP = played.count(Suit::Spades);
  if (sP + S == 13) {
    const std::optional<Card> top = rules::determine_hightest_card_anycolor(hand);
    if (top && top->rank() > out.top(top->suit())) return {top, 50};
  }

  // A nine, ten or jack under a king or queen that a higher card out would catch draws that card.
  for (const int honour : {kKing, kQueen}) {
    for (int i = 0; i < 3; ++i) {
      const Suit x = kSides[i];
      if (!held.holds(x, honour) || out.top(x) <= held.top(x)) continue;
      if (const auto card = rules::choose_card_with_saheb_no_tekka(hand, x)) return {card, 200 + i};
    }
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && played.count(x) >= 4) return {Card(x, kAce), 100 + i};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kKing) && played.holds(x, kAce)) return {Card(x, kKing), 103 + i};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kQueen) && played.holds(x, kAce) && played.holds(x, kKing)) return {Card(x, kQueen), 106 + i};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && held.holds(x, kKing) && held.holds(x, kQueen)) return {Card(x, kQueen), 51 + i};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && held.holds(x, kKing)) return {Card(x, kKing), 54 + i};
  }
  for (int i = 0; i < 3; ++i) {
    const Suit x = kSides[i];
    if (held.holds(x, kAce) && held.holds(x, kQueen) && played.count(x) == 0 && held.count(x) <= 4) {
      return {Card(x, kQueen), 57 + i};
    }
  }

  // Long in spades: draw trumps with a winner, or give up a low one.
  if (S > (13 - sP) / 3) {
    const int top_held = held.top(Suit::Spades);
    const int top_out = out.top(Suit::Spades);
    if (top_held > top_out) return {rules::determine_highest_card(held, Suit::Spades), 66};
    if (top_held < top_out) return {rules::determine_lowest_card(held, Suit::Spades), 67};
  }

  if (const auto only_suit_left = rules::get_13th_card(hand, out)) return {only_suit_left, 69};

  const std::optional<Suit> weak_suit = rules::get_color_with_no_high_cards(hand);
  if (!weak_suit) return {rules::determine_lowest_card_anycolor(hand), 68};
  return {rules::determine_lowest_card(held, *weak_suit), 70};
}

}  // namespace

Choice choose_first_card_subsequent_hand(const SeatView& v, const LogSink* log) {
  Choice c = lead_by_rules(v);
  if (rules::check_card_on_hand(v.hand.set(), c.card)) return c;
  // No rule should name a card the seat lacks; should one do so, a held card keeps the deal going.
  const std::optional<Card> fallback = rules::determine_lowest_card_anycolor(v.hand);
  if (log && *log) {
    (*log)("later lead mrk " + std::to_string(c.mrk) + " named " + code_or_none(c.card) +
           ", not a card of the hand; leading " + code_or_none(fallback));
  }
  c.card = fallback;
  return c;
}

}  // namespace players
