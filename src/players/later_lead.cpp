#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "players/choosers.h"
#include "players/rule_parts.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::Cards;
using rules::getCardRank;
using rules::LogSink;

using namespace detail;

Choice lead_by_rules(const SeatView& v) {
  const Cards& hand = v.hand;

  // A made call stops reaching for tricks; sure tricks play no part here.
  if (v.taken >= v.call) {
    std::string card = rules::determine_lowest_card_anycolor_except_spade(hand);
    if (card == kNoCard) card = rules::determine_lowest_card(hand, "S");
    return {std::move(card), 49};
  }

  const SuitHoldings held(hand), played(v.played), out(v.others);
  const int S = held.count(kSpades);
  if (S >= 4 && held.holds(kSpades, kAce) && held.holds(kSpades, kKing) && held.holds(kSpades, kQueen)) {
    return choice("S14", 11);
  }

  // With every other spade gone, a card that tops its suit cannot lose.
  const int sP = played.count(kSpades);
  if (sP + S == 13) {
    std::string top = rules::determine_hightest_card_anycolor(hand);
    const int top_out = getCardRank(rules::determine_highest_card(v.others, std::string_view(top).substr(0, 1)));
    if (getCardRank(top) > top_out) return {std::move(top), 50};
  }

  // A nine, ten or jack under a king or queen that a higher card out would catch draws that card.
  for (const int honour : {kKing, kQueen}) {
    for (int i = 0; i < 3; ++i) {
      const int x = kSides[i].index;
      if (!held.holds(x, honour) || out.top(x) <= held.top(x)) continue;
      std::string card = rules::choose_card_with_saheb_no_tekka(hand, kSides[i].suit);
      if (card != kNoCard) return {std::move(card), 200 + i};
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && played.count(x) >= 4) return choice(kSides[i].ace, 100 + i);
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kKing) && played.holds(x, kAce)) return choice(kSides[i].king, 103 + i);
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kQueen) && played.holds(x, kAce) && played.holds(x, kKing)) {
      return choice(kSides[i].queen, 106 + i);
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && held.holds(x, kKing) && held.holds(x, kQueen)) return choice(kSides[i].queen, 51 + i);
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && held.holds(x, kKing)) return choice(kSides[i].king, 54 + i);
  }
  for (int i = 0; i < 3; ++i) {
    const int x = kSides[i].index;
    if (held.holds(x, kAce) && held.holds(x, kQueen) && played.count(x) == 0 && held.count(x) <= 4) {
      return choice(kSides[i].queen, 57 + i);
    }
  }

  // Long in spades: draw trumps with a winner, or give up a low one.
  if (S > (13 - sP) / 3) {
    const int top_held = held.top(kSpades);
    const int top_out = out.top(kSpades);
    if (top_held > top_out) return {rules::determine_highest_card(hand, "S"), 66};
    if (top_held < top_out) return {rules::determine_lowest_card(hand, "S"), 67};
  }

  std::string only_suit_left = rules::get_13th_card(hand, v.others);
  if (only_suit_left != kNoCard) return {std::move(only_suit_left), 69};

  const std::string weak_suit = rules::get_color_with_no_high_cards(hand);
  if (weak_suit.empty()) return {rules::determine_lowest_card_anycolor(hand), 68};
  return {rules::determine_lowest_card(hand, weak_suit), 70};
}

}  // namespace

Choice choose_first_card_subsequent_hand(const SeatView& v, const LogSink* log) {
  Choice c = lead_by_rules(v);
  if (rules::check_card_on_hand(v.hand, c.card)) return c;
  // No rule should name a card the seat lacks; should one do so, a held card keeps the deal going.
  std::string fallback = rules::determine_lowest_card_anycolor(v.hand);
  if (log && *log) {
    (*log)("later lead mrk " + std::to_string(c.mrk) + " named " + c.card + ", not a card of the hand; leading " +
           fallback);
  }
  c.card = std::move(fallback);
  return c;
}

}  // namespace players
