/*
 * Scores deals from a table of calls and tricks, then plays whole deals with play_rules_deal and
 * checks them. An unshuffled pack pins the order of dealing. A thousand seeded shuffles go to
 * check_deal, which replays the tricks from the dealt hands, rebuilds what each seat could see
 * before its card and puts the same question to the choosers again. The replay keeps its own
 * hands, board, played cards and trick counts, so each card must be checked before that state
 * moves on.
 */
#include "players/rules_deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "players/choosers.h"
#include "random/random.h"
#include "rules/calls.h"
#include "rules/follow.h"
#include "rules/score.h"

namespace {

using rules::Card;

TEST(DealScore, MadeFailedAndOvershotCalls) {
  struct Case {
    int call, taken;
    bool neg_on;
    int allowance;
    int score;
  };
  // A made call scores ten per trick called and one per trick over: call 1 with 13 taken gives 10
  // + 12 = 22. With the option on, going over by more than the allowance fails like falling short:
  // call 4 with 6 taken is -40 at allowance 1 and 42 at allowance 2.
  const std::vector<Case> cases = {
      {4, 4, false, 0, 40},
      {4, 5, false, 0, 41},
      {4, 3, false, 0, -40},
      {1, 13, false, 0, 22},
      {4, 5, true, 1, 41},
      {4, 6, true, 1, -40},
      {4, 5, true, 0, -40},
      {4, 6, true, 2, 42},
      // The allowance means nothing while the option is off.
      {4, 6, false, 0, 42},
      {4, 3, true, 2, -40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::deal_score(c.call, c.taken, c.neg_on, c.allowance), c.score)
        << "call " << c.call << " taken " << c.taken << " option " << c.neg_on << " allowance " << c.allowance;
  }
}

TEST(RulesDeal, DealsOneCardAtATimeFromTheSeatAtTurn) {
  const auto pile = rules::full_pack();
  struct Case {
    int turn;
    int first_seat_index, last_seat_index;
  };
  // Card i of the pile goes to seat index (turn + i) % 4, so at turn 1 card 0 lands at index 1 and
  // card 51 at (1 + 51) % 4 = 0.
  const std::vector<Case> cases = {{0, 0, 3}, {1, 1, 0}, {2, 2, 1}, {3, 3, 2}};
  for (const auto& c : cases) {
    rnd::Random rng(7);
    const players::RulesDealResult r = players::play_rules_deal(pile, rules::seat_at(c.turn), rng, false, 0);
    for (const auto& hand : r.hands) EXPECT_EQ(hand.size(), 13u) << "turn " << c.turn;
    EXPECT_EQ(r.hands[c.first_seat_index].front().code(), "C02") << "turn " << c.turn;
    EXPECT_EQ(r.hands[(c.first_seat_index + 1) % 4].front().code(), "C03") << "turn " << c.turn;
    EXPECT_EQ(r.hands[c.last_seat_index].back().code(), "S14") << "turn " << c.turn;
  }
}

// Replays a deal from the dealt hands and checks it against the rules of play.
void check_deal(const players::RulesDealResult& r, int turn, bool neg_on, int allowance, int deal) {
  SCOPED_TRACE("deal " + std::to_string(deal));
  // A copy that shrinks as cards are played; r.hands stays whole for the calls checked at the end.
  std::array<rules::Hand, 4> held = r.hands;
  rules::CardSet seen;
  std::array<int, 4> won{};
  rules::CardSet played;

  // turn counts from 0, seat numbers from 1.
  int leader = turn + 1;
  for (std::size_t t = 0; t < r.tricks.size(); ++t) {
    rules::Board board;
    std::optional<rules::Suit> led;
    for (int k = 0; k < 4; ++k) {
      const players::TrickPlay& p = r.tricks[t][k];
      const int seat = rules::number_of(p.seat);
      // Play goes round from the leader: with leader 3 and k = 2 the seat is (2 + 2) % 4 + 1 = 1.
      ASSERT_EQ(seat, (leader - 1 + k) % 4 + 1) << "trick " << t;
      rules::Hand& hand = held[seat - 1];
      ASSERT_TRUE(hand.contains(p.card)) << "trick " << t << " seat " << seat << " played " << p.card.code();
      EXPECT_TRUE(rules::validate_card(hand.set(), board, led, p.card))
          << "trick " << t << " seat " << seat << " " << p.card.code();
      if (p.seat == rules::Seat::You) {
        EXPECT_EQ(p.mrk, -1);
      } else {
        // The seat must have seen exactly the deal as replayed here.
        players::SeatView v;
        v.player = p.seat;
        v.hand = hand;
        v.played = played;
        // Taken before this card leaves its hand but after the earlier seats' cards left theirs,
        // so a card on the board is in no hand.
        v.others = players::getOthersCradsList(p.seat, held[0].set(), held[1].set(), held[2].set(), held[3].set());
        v.board = board;
        v.round_color = led;
        v.call = r.calls[seat - 1];
        v.taken = won[seat - 1];
        v.hand_cnt = static_cast<int>(t);
        const players::Choice want = k > 0    ? players::choose_card_to_play(v, hand.set())
                                     : t == 0 ? players::choose_first_card_of_turn(hand)
                                              : players::choose_first_card_subsequent_hand(v);
        // Wrapped in an optional so that a chooser that finds no card counts as a mismatch.
        EXPECT_EQ(std::optional<Card>(p.card), want.card) << "trick " << t << " seat " << seat;
        EXPECT_EQ(p.mrk, want.mrk) << "trick " << t << " seat " << seat;
      }
      hand.erase(p.card);
      seen.add(p.card);
      board.push_back({p.seat, p.card});
      if (k == 0) led = p.card.suit();
    }
    EXPECT_EQ(std::optional<rules::Seat>(r.winners[t]), rules::winner_of_trick(board, led)) << "trick " << t;
    const int winner = rules::number_of(r.winners[t]);
    ++won[winner - 1];
    // Only a finished trick joins the played cards; until then its cards are on the board alone.
    for (const rules::Play& p : board) played.add(p.card);
    leader = winner;
  }

  EXPECT_EQ(seen.size(), 52);
  EXPECT_EQ(r.taken[0] + r.taken[1] + r.taken[2] + r.taken[3], 13);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.taken[i], won[i]) << "seat index " << i;
    EXPECT_EQ(r.calls[i], rules::calculate_no_of_pits(r.hands[i].set())) << "seat index " << i;
    EXPECT_EQ(r.scores[i], rules::deal_score(r.calls[i], r.taken[i], neg_on, allowance)) << "seat index " << i;
  }
}

TEST(RulesDeal, SeededRandomDealsFollowTheRulesOfPlay) {
  for (int deal = 0; deal < 1000; ++deal) {
    rnd::Random shuffle_rng(deal);
    auto pile = rules::full_pack();
    rules::fisher_yates(pile, shuffle_rng);
    // Each deal has its own two generators, so a failing deal can be played again from its number
    // alone.
    rnd::Random human_rng(100000 + deal);
    const int turn = deal % 4;
    const bool neg_on = deal % 2 == 1;
    const int allowance = deal % 3;
    const players::RulesDealResult r = players::play_rules_deal(pile, rules::seat_at(turn), human_rng, neg_on, allowance);
    check_deal(r, turn, neg_on, allowance, deal);
    // A fatal assertion leaves only check_deal, so the loop has to stop itself.
    if (HasFailure()) break;
  }
}

}  // namespace
