#include "players/rules_deal.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>
#include <utility>

#include "players/choosers.h"
#include "rules/calls.h"
#include "rules/follow.h"
#include "scores/score_rule.h"

namespace players {
namespace {

using rules::Cards;

TrickPlay human_play(const Cards& hand, const SeatView& view, std::mt19937& rng) {
  // Places in the hand rather than copies of the cards: the draw is the same either way.
  std::array<std::size_t, 13> allowed;
  std::size_t n = 0;
  for (std::size_t i = 0; i < hand.size() && n < allowed.size(); ++i) {
    if (rules::validate_card(hand, view.board, view.round_color, hand[i])) allowed[n++] = i;
  }
  assert(n > 0 && "the human seat always holds a card it may play");
  std::uniform_int_distribution<std::size_t> pick(0, n - 1);
  return {1, hand[allowed[pick(rng)]], -1};
}

TrickPlay computer_play(int seat, Cards& hand, SeatView& view, bool first_trick) {
  Choice c;
  if (view.board.empty() && first_trick) {
    c = choose_first_card_of_turn(hand);
  } else {
    // The view borrows the hand for the decision instead of copying it.
    view.player = seat;
    view.hand.swap(hand);
    if (view.board.empty()) {
      c = choose_first_card_subsequent_hand(view);
    } else {
      c = choose_card_to_play(view, view.hand);
    }
    view.hand.swap(hand);
  }
  return {seat, std::move(c.card), c.mrk};
}

}  // namespace

RulesDealResult play_rules_deal(const Cards& pile, int turn, std::mt19937& human_rng, bool neg_on, int allowance) {
  assert(pile.size() == 52 && "a deal needs the whole pack");
  assert(turn >= 0 && turn <= 3 && "turn is a seat index");

  RulesDealResult result{};
  for (auto& hand : result.hands) hand.reserve(13);
  for (std::size_t c = 0; c < pile.size(); ++c)
    result.hands[(static_cast<std::size_t>(turn) + c) % 4].push_back(pile[c]);
  for (int i = 0; i < 4; ++i) {
    result.calls[i] = rules::calculate_no_of_pits(result.hands[i]);
    result.taken[i] = 0;
  }
  result.tricks.reserve(13);
  result.winners.reserve(13);

  std::array<Cards, 4> held = result.hands;
  // The view's played list and board are the deal's own, kept up to date in place.
  SeatView view;
  view.played.reserve(52);
  view.board.reserve(4);

  int leader = turn + 1;
  for (int trick = 0; trick < 13; ++trick) {
    view.board.clear();
    view.round_color.clear();
    view.hand_cnt = trick;
    std::array<TrickPlay, 4> plays;
    for (int k = 0; k < 4; ++k) {
      const int seat = (leader - 1 + k) % 4 + 1;
      Cards& hand = held[seat - 1];
      if (seat == 1) {
        plays[k] = human_play(hand, view, human_rng);
      } else {
        view.others = getOthersCradsList(seat, held[0], held[1], held[2], held[3]);
        view.call = result.calls[seat - 1];
        view.taken = result.taken[seat - 1];
        plays[k] = computer_play(seat, hand, view, trick == 0);
      }
      const std::string& card = plays[k].card;
      const auto held_card = std::find(hand.begin(), hand.end(), card);
      assert(held_card != hand.end() && "the choosers answer a card of the hand");
      hand.erase(held_card);
      view.board.push_back(static_cast<char>('0' + seat) + card);
      if (k == 0) view.round_color = card.substr(0, 1);
    }
    const int winner = rules::winner_of_trick(view.board, view.round_color);
    assert(winner >= 1 && winner <= 4 && "a trick of four cards always has a winner");
    ++result.taken[winner - 1];
    for (const auto& play : plays) view.played.push_back(play.card);
    result.tricks.push_back(std::move(plays));
    result.winners.push_back(winner);
    leader = winner;
  }

  for (int i = 0; i < 4; ++i)
    result.scores[i] = scores::deal_score(result.calls[i], result.taken[i], neg_on, allowance);
  return result;
}

}  // namespace players
