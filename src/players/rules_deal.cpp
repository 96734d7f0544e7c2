/*
 * Plays one deal from the pile to the scores. The four calls are set first, because the rule lists
 * weigh the tricks taken against the call. Then one card at a time goes through the deal, which
 * names the next seat and the trick's winner. The random source serves the human seat's cards
 * alone.
 */
#include "players/rules_deal.h"

#include <cassert>
#include <optional>

#include "players/classic.h"
#include "rules/deal.h"
#include "rules/score.h"

namespace players {
namespace {

using rules::Card;
using rules::Hand;
using rules::Seat;

TrickPlay human_play(const rules::Deal& deal, rnd::Random& rng) {
  // Places in the hand, in its order: the draw picks among them as the human seat's list would.
  const Hand& hand = deal.hand(Seat::You);
  const rules::CardSet legal = deal.legal_cards();
  std::array<std::size_t, Hand::kCapacity> allowed;
  std::size_t n = 0;
  for (std::size_t i = 0; i < hand.size(); ++i) {
    if (legal.contains(hand[i])) allowed[n++] = i;
  }
  assert(n > 0 && "the human seat always holds a card it may play");
  // The draw is a place in the allowed list, not in the hand: with hand places 2, 5 and 6 allowed,
  // a draw of 1 plays place 5.
  return {Seat::You, hand[allowed[rng.below(static_cast<std::uint32_t>(n))]], -1};
}

}  // namespace

RulesDealResult play_rules_deal(const std::array<Card, 52>& pile, Seat first, rnd::Random& human_rng, bool neg_on,
                                int allowance) {
  RulesDealResult result{};
  result.hands = rules::deal_out(pile, first);
  rules::Deal deal(result.hands, first);
  for (const Seat seat : rules::kSeats) {
    const int call = classic_call(deal, seat);
    deal.set_call(seat, call);
    result.calls[rules::index_of(seat)] = call;
  }

  while (!deal.over()) {
    // The slot and the trick number are taken before the card is played: the fourth card completes
    // the trick, and both would then point into the next one.
    TrickPlay& play = result.tricks[deal.tricks_done()][deal.board().size()];
    const int trick = deal.tricks_done();
    if (deal.to_play() == Seat::You) {
      play = human_play(deal, human_rng);
    } else {
      const Choice c = classic_card(deal);
      play = {deal.to_play(), *c.card, c.mrk};
    }
    if (const std::optional<Seat> winner = deal.play(play.card)) result.winners[trick] = *winner;
  }

  for (const Seat seat : rules::kSeats) {
    const int i = rules::index_of(seat);
    result.taken[i] = deal.taken(seat);
    result.scores[i] = rules::deal_score(result.calls[i], result.taken[i], neg_on, allowance);
  }
  return result;
}

}  // namespace players
