#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "players/choosers.h"
#include "rules/queries.h"

namespace players {
namespace {

using rules::Cards;
using rules::LogSink;
using rules::getCardRank;

constexpr std::string_view kNoCard = "99";

struct Side {
  std::string_view suit, ace, king, queen;
};
constexpr std::array<Side, 3> kSides = {{
    {"C", "C14", "C13", "C12"},
    {"D", "D14", "D13", "D12"},
    {"H", "H14", "H13", "H12"},
}};

// What the rules ask about one side suit, worked out once per decision.
struct SideState {
  bool ace, king, queen;     // held
  bool ace_gone, king_gone;  // in a completed trick
  int len, played, top_held, top_out;
};

SideState side_state(const SeatView& v, const Side& x) {
  return {rules::check_card_on_hand(v.hand, x.ace),
          rules::check_card_on_hand(v.hand, x.king),
          rules::check_card_on_hand(v.hand, x.queen),
          rules::card_already_played(x.ace, v.played),
          rules::card_already_played(x.king, v.played),
          rules::count_of_cards_this_color_on_hand(v.hand, x.suit),
          rules::count_of_cards_this_color_in_list(v.played, x.suit),
          getCardRank(rules::determine_highest_card(v.hand, x.suit)),
          getCardRank(rules::determine_highest_card(v.others, x.suit))};
}

Choice choice(std::string_view card, int mrk) { return {std::string(card), mrk}; }

Choice lead_by_rules(const SeatView& v) {
  const Cards& hand = v.hand;

  // A made call stops reaching for tricks; sure tricks play no part here.
  if (v.taken >= v.call) {
    std::string card = rules::determine_lowest_card_anycolor_except_spade(hand);
    if (card == kNoCard) card = rules::determine_lowest_card(hand, "S");
    return {std::move(card), 49};
  }

  const int S = rules::count_of_cards_this_color_on_hand(hand, "S");
  if (S >= 4 && rules::check_card_on_hand(hand, "S14") && rules::check_card_on_hand(hand, "S13") &&
      rules::check_card_on_hand(hand, "S12")) {
    return choice("S14", 11);
  }

  // With every other spade gone, a card that tops its suit cannot lose.
  const int sP = rules::count_of_cards_this_color_in_list(v.played, "S");
  if (sP + S == 13) {
    std::string top = rules::determine_hightest_card_anycolor(hand);
    const int top_out = getCardRank(rules::determine_highest_card(v.others, std::string_view(top).substr(0, 1)));
    if (getCardRank(top) > top_out) return {std::move(top), 50};
  }

  const std::array<SideState, 3> st = {side_state(v, kSides[0]), side_state(v, kSides[1]), side_state(v, kSides[2])};

  // A nine, ten or jack under a king or queen that a higher card out would catch draws that card.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 3; ++i) {
      const bool honour = pass == 0 ? st[i].king : st[i].queen;
      if (!honour || st[i].top_out <= st[i].top_held) continue;
      std::string card = rules::choose_card_with_saheb_no_tekka(hand, kSides[i].suit);
      if (card != kNoCard) return {std::move(card), 200 + i};
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (st[i].ace && st[i].played >= 4) return choice(kSides[i].ace, 100 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (st[i].king && st[i].ace_gone) return choice(kSides[i].king, 103 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (st[i].queen && st[i].ace_gone && st[i].king_gone) return choice(kSides[i].queen, 106 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (st[i].ace && st[i].king && st[i].queen) return choice(kSides[i].queen, 51 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (st[i].ace && st[i].king) return choice(kSides[i].king, 54 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (st[i].ace && st[i].queen && st[i].played == 0 && st[i].len <= 4) return choice(kSides[i].queen, 57 + i);
  }

  // Long in spades: draw trumps with a winner, or give up a low one.
  if (S > (13 - sP) / 3) {
    std::string top_held = rules::determine_highest_card(hand, "S");
    const int top_out = getCardRank(rules::determine_highest_card(v.others, "S"));
    if (getCardRank(top_held) > top_out) return {std::move(top_held), 66};
    if (getCardRank(top_held) < top_out) return {rules::determine_lowest_card(hand, "S"), 67};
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
