/*
 * Plays a whole deal without the controller: deals the pile, takes the calls, runs thirteen tricks
 * and scores them. One SeatView lives through the deal; its board and led suit restart with each
 * trick, its played cards grow after each trick, and the seat's own fields are refilled before a
 * computer seat chooses. All randomness comes from the caller's generator, used for the human seat
 * alone, so the same pile, turn and generator state repeat the deal.
 */
#include "players/rules_deal.h"

#include <cassert>
#include <optional>

#include "players/choosers.h"
#include "rules/calls.h"
#include "rules/follow.h"
#include "rules/score.h"

namespace players {
namespace {

using rules::Card;
using rules::Hand;
using rules::Seat;

TrickPlay human_play(const Hand& hand, const SeatView& view, std::mt19937& rng) {
  // Places in the hand, in its order: the draw picks among them as the human seat's list would.
  std::array<std::size_t, Hand::kCapacity> allowed;
  std::size_t n = 0;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (rules::validate_card(hand.set(), view.board, view.round_color, hand[i])) allowed[n++] = i;
  }
  assert(n > 0 && "the human seat always holds a card it may play");
  // Both bounds are inclusive, hence n - 1; with n at 0 the unsigned bound would wrap far past the
  // array.
  std::uniform_int_distribution<std::size_t> pick(0, n - 1);
  return {Seat::You, hand[allowed[pick(rng)]], -1};
}

TrickPlay computer_play(Seat seat, const Hand& hand, SeatView& view, bool first_trick) {
  Choice c;
  if (view.board.empty() && first_trick) {
    // The opening lead reads the hand alone, so the view's player and hand are left unset here.
    c = choose_first_card_of_turn(hand);
  } else {
    view.player = seat;
    view.hand = hand;
    c = view.board.empty() ? choose_first_card_subsequent_hand(view) : choose_card_to_play(view, hand.set());
  }
  assert(c.card && "a seat with cards always names one");
  return {seat, *c.card, c.mrk};
}

}  // namespace

RulesDealResult play_rules_deal(const std::array<Card, 52>& pile, int turn, std::mt19937& human_rng, bool neg_on,
                                int allowance) {
  assert(turn >= 0 && turn <= 3 && "turn is a seat index");

  RulesDealResult result{};
  // With turn 2, card 0 goes to index 2, card 1 to index 3 and card 2 wraps to index 0.
  for (std::size_t c = 0; c < pile.size(); ++c)
    result.hands[(static_cast<std::size_t>(turn) + c) % 4].push_back(pile[c]);
  for (int i = 0; i < 4; ++i) {
    result.calls[i] = rules::calculate_no_of_pits(result.hands[i].set());
    result.taken[i] = 0;
  }

  // Play removes cards from this copy, so result.hands still shows the hands as dealt.
  std::array<Hand, 4> held = result.hands;
  // The view's played cards and board are the deal's own, kept up to date in place.
  SeatView view;

  // turn counts from 0 but leader is a seat number from 1.
  int leader = turn + 1;
  for (int trick = 0; trick < 13; ++trick) {
    view.board.clear();
    view.round_color.reset();
    // Equals the number of complete tricks, so it is 0 throughout the first.
    view.hand_cnt = trick;
    std::array<TrickPlay, 4>& plays = result.tricks[static_cast<std::size_t>(trick)];
    for (int k = 0; k < 4; ++k) {
      // With leader 3 the seats play 3, 4, 1, 2: at k = 2, (3 - 1 + 2) % 4 + 1 is 1.
      const int number = (leader - 1 + k) % 4 + 1;
      const Seat seat = rules::seat_of_number(number);
      Hand& hand = held[static_cast<std::size_t>(number - 1)];
      if (seat == Seat::You) {
        plays[k] = human_play(hand, view, human_rng);
      } else {
        // Rebuilt for each play, because cards already on the board have left held.
        view.others = getOthersCradsList(seat, held[0].set(), held[1].set(), held[2].set(), held[3].set());
        view.call = result.calls[number - 1];
        view.taken = result.taken[number - 1];
        plays[k] = computer_play(seat, hand, view, trick == 0);
      }
      const Card card = plays[k].card;
      [[maybe_unused]] const bool was_held = hand.erase(card);
      assert(was_held && "the choosers answer a card of the hand");
      view.board.push_back({seat, card});
      if (k == 0) view.round_color = card.suit();
    }
    const std::optional<Seat> winner = rules::winner_of_trick(view.board, view.round_color);
    assert(winner && "a trick of four cards always has a winner");
    const int winner_number = rules::number_of(*winner);
    ++result.taken[winner_number - 1];
    // Added only once the winner is known: during a trick its cards are on the board, in neither
    // played nor others.
    for (const auto& play : plays) view.played.add(play.card);
    result.winners[static_cast<std::size_t>(trick)] = *winner;
    leader = winner_number;
  }

  for (int i = 0; i < 4; ++i)
    result.scores[i] = rules::deal_score(result.calls[i], result.taken[i], neg_on, allowance);
  return result;
}

}  // namespace players
