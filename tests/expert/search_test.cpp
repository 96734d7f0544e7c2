/*
 * Checks expert::decide_call and expert::decide_card on two kinds of position: cuts of seeded
 * deals, where general rules must hold (legal cards, calls from 1 to 13, the order of mean scores,
 * sample counts), and written hands and ends of deals, where the right answer follows from
 * counting tricks. Each test builds a SeatKnowledge with the helpers of positions.h, hands it over
 * with a Budget and a fixed seed, and looks at the decision that comes back. The helper cut fills
 * in the calls of the rules-only deal, so a test that asks for a call clears them first.
 */
#include "expert/search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "expert/knowledge.h"
#include "positions.h"
#include "rules/follow.h"

namespace {

// One sample count serves cards and calls alike; the rest of the budget keeps its defaults until a
// test sets a method, cap, stop or look-ahead itself.
expert::Budget small(int samples) {
  expert::Budget b;
  b.samples = samples;
  b.call_samples = samples;
  return b;
}

// Four expert seats play a seeded deal; every call is 1..13 and every card one the seat may play, the
// scores naming exactly the legal cards.
TEST(ExpertSeat, CallsAndPlaysOnlyLegalCardsOverSeededDeals) {
  for (int deal = 0; deal < 40; ++deal) {
    SCOPED_TRACE("deal " + std::to_string(deal));
    // The turn follows deal % 4, the option deal % 2 and the allowance deal % 3: six deals in a
    // row meet every pairing of option and allowance, while the option is on only with turn 1 or
    // 3.
    const int turn = deal % 4;
    const auto r = expert_test::seeded_deal(1000 + deal, turn);
    std::array<expert::SeatKnowledge, 4> know;
    for (int s = 0; s < 4; ++s) {
      know[s] = expert_test::cut(r, turn, s, 0);
      // These seats make their own calls; with those of the seeded deal left in, a seat would know
      // all four before it spoke.
      know[s].calls = {};
      know[s].neg_on = deal % 2 == 1;
      know[s].allowance = deal % 3;
    }
    std::array<int, 4> calls{};
    for (int c = 0; c < 4; ++c) {
      const int s = (turn + c) % 4;
      calls[s] = expert::decide_call(know[s], small(4), 7u * deal + s).call;
      ASSERT_GE(calls[s], 1);
      ASSERT_LE(calls[s], 13);
      // All four seats hear the call before the next one decides, so a later caller has the
      // earlier calls in its knowledge.
      for (auto& k : know) k.calls[s] = calls[s];
    }
    // The test keeps the hands, board and led suit itself, so legality is judged apart from what
    // the seats' knowledge holds.
    std::array<rules::Hand, 4> held = r.hands;
    rules::Board board;
    std::optional<rules::Suit> led;
    int to_play = turn;
    for (int i = 0; i < 52; ++i) {
      const expert::CardDecision d = expert::decide_card(know[to_play], small(6), 31u * deal + i);
      const rules::Hand& hand = held[to_play];
      ASSERT_TRUE(hand.contains(d.card)) << "card " << i << ": " << d.card.code();
      ASSERT_TRUE(rules::validate_card(hand.set(), board, led, d.card)) << "card " << i << ": " << d.card.code();
      int legal = 0;
      for (const rules::Card c : hand) legal += rules::validate_card(hand.set(), board, led, c);
      // This covers a forced card too: one legal card must give exactly one score.
      ASSERT_EQ(d.score_count, legal) << "card " << i;
      for (auto& k : know) k.add_play(rules::seat_at(to_play), d.card);
      held[to_play].erase(d.card);
      // Must come before the push: after it the board is no longer empty, and the led suit would
      // stay unset for the whole trick.
      if (board.empty()) led = d.card.suit();
      board.push_back({rules::seat_at(to_play), d.card});
      to_play = (to_play + 1) % 4;
      if (board.size() == 4) {
        // The winner is worked out while the board and led suit still stand; it replaces the next
        // seat round, since the winner leads.
        to_play = rules::index_of(*rules::winner_of_trick(board, led));
        board.clear();
        led.reset();
      }
    }
  }
}

// West holds the heart ace and three, plays last to North's queen, and nothing of it wins later: the
// hearts are gone and North leads the last trick. Whether to take the trick depends on the call.
expert_test::EndOfDeal last_two_tricks(int taken, int call, bool neg_on, int allowance) {
  // Taken 3 gives three tricks to West (index 1) and eight to North (index 2). North must win the
  // eleventh, because the trick on the table opens with North's card. The eight cards written out
  // below leave 44, which fill exactly eleven tricks.
  std::vector<int> winners(static_cast<std::size_t>(taken), 1);
  winners.resize(11, 2);
  return {.me = 1,
          .turn = 1,
          .winners = winners,
          .hand = {"H03", "H14"},
          .board = {"3H12", "4H10", "1H05"},
          .elsewhere = {"C05", "D05", "S05"},
          .calls = {3, call, 3, 3},
          .neg_on = neg_on,
          .allowance = allowance};
}

// The ace wins this trick, and the heart three led next falls to the spade five. The three loses
// this trick, and the ace then cannot follow North's lead. So West ends on taken + 1 or on taken,
// however the three unseen cards lie.
TEST(ExpertSeat, TakesOrLeavesTheSureTrickAsTheScoringSays) {
  struct Case {
    int taken, call;
    bool neg_on;
    int allowance;
    const char* card;
    expert::CardReason reason;
  };
  // Taken 4 with the ace ends on 5, two over a call of 3: allowance 2 covers that, so the ace is
  // right, while allowance 1 does not, so the three is.
  const std::vector<Case> cases = {
      // One trick short of the call: the sure trick makes it, under either scoring.
      {2, 3, false, 0, "H14", expert::CardReason::WinsCheaply},
      {2, 3, true, 0, "H14", expert::CardReason::WinsCheaply},
      // The call is made: an overtrick is a point with the option off or within the allowance...
      {3, 3, false, 0, "H14", expert::CardReason::WinsCheaply},
      {3, 3, true, 1, "H14", expert::CardReason::WinsCheaply},
      {4, 3, true, 2, "H14", expert::CardReason::WinsCheaply},
      // ...and the whole call lost beyond it: stay under.
      {3, 3, true, 0, "H03", expert::CardReason::KeepsUnderCall},
      {4, 3, true, 1, "H03", expert::CardReason::KeepsUnderCall},
  };
  for (const Case& c : cases) {
    const auto k = expert_test::knowledge_of(last_two_tricks(c.taken, c.call, c.neg_on, c.allowance));
    const expert::CardDecision d = expert::decide_card(k, small(40), 1);
    const std::string where = "taken " + std::to_string(c.taken) + " call " + std::to_string(c.call) + " option " +
                              std::to_string(c.neg_on) + " allowance " + std::to_string(c.allowance);
    EXPECT_EQ(d.card.code(), c.card) << where;
    EXPECT_EQ(d.reason, c.reason) << where;
  }
}

TEST(ExpertSeat, TrumpsInWhenItsOnlySpadeTakesEveryTrickLeft) {
  // West cannot follow North's clubs. Its two of spades is the last spade: trumping takes this trick,
  // then the heart ace and the last diamond take the other two, which is exactly its call. A discard
  // gives North the lead and costs one of the three.
  const auto k = expert_test::knowledge_of({.me = 1,
                                            .turn = 2,
                                            .winners = std::vector<int>(10, 2),
                                            .hand = {"D02", "H14", "S02"},
                                            .board = {"3C14", "4C13", "1C12"},
                                            .elsewhere = {"C11", "C10", "H02", "H03", "H04", "H05"}});
  // North won all ten earlier tricks, so West has none towards the default call of three and needs
  // every trick that is left.
  const expert::CardDecision d = expert::decide_card(k, small(40), 2);
  EXPECT_EQ(d.card.code(), "S02");
  EXPECT_EQ(d.reason, expert::CardReason::TrumpsIn);
}

TEST(ExpertSeat, TheNextBestCardIsAnotherChoiceNeverATouchingOne) {
  // West cannot follow clubs: the two touching diamonds are one choice, the trump the other.
  const auto k = expert_test::knowledge_of({.me = 1,
                                            .turn = 2,
                                            .winners = std::vector<int>(10, 2),
                                            .hand = {"D02", "D03", "S02"},
                                            .board = {"3C14", "4C13", "1C12"},
                                            .elsewhere = {"C11", "C10", "D04", "D05", "D06", "H02"}});
  for (const std::uint64_t seed : {1, 2, 3}) {
    const expert::CardDecision d = expert::decide_card(k, small(40), seed);
    ASSERT_TRUE(d.next_best) << seed;
    // With only two choices, the next best is the one not played. The diamonds are named by their
    // lowest card, so after the trump it must be D02, and after either diamond S02.
    EXPECT_EQ(d.next_best->card.code(), d.card.code() == "S02" ? "D02" : "S02") << seed;
    for (int i = 0; i < d.score_count; ++i) {
      // The played card is looked up by value, so the check does not depend on the order of the
      // scores.
      if (d.scores[i].card == d.card) {
        EXPECT_LE(d.next_best->mean_score, d.scores[i].mean_score) << seed;
      }
    }
  }
  // A forced card, and touching cards alone, leave nothing to weigh.
  EXPECT_FALSE(expert::decide_card(expert_test::knowledge_of({.me = 1,
                                                             .turn = 2,
                                                             .winners = std::vector<int>(12, 2),
                                                             .hand = {"D09"},
                                                             .board = {"3H13", "4C10", "1S05"},
                                                             .elsewhere = {}}),
                                   small(40), 1)
                   .next_best);
  // Three cards are legal here, unlike the forced card above, but they follow the diamond lead as
  // one touching run and so count as a single choice.
  const expert::CardDecision touching = expert::decide_card(
      expert_test::knowledge_of({.me = 1,
                                 .turn = 2,
                                 .winners = std::vector<int>(10, 2),
                                 .hand = {"D02", "D03", "D04"},
                                 .board = {"3D14", "4D13", "1D12"},
                                 .elsewhere = {"C02", "H02", "S02", "D05", "D06", "D07"}}),
      small(40), 1);
  EXPECT_FALSE(touching.next_best);
}

TEST(ExpertSeat, TheNextBestCallIsTheBestOfTheOthersWeighed) {
  for (int deal = 0; deal < 6; ++deal) {
    const auto r = expert_test::seeded_deal(2000 + deal, 0);
    expert::SeatKnowledge k = expert_test::cut(r, 0, 0, 0);
    // Seat 0 has the turn and calls first, so it can have heard no call.
    k.calls = {};
    for (const bool look_ahead : {false, true}) {
      expert::Budget b = small(20);
      b.call_lookahead = look_ahead;
      const expert::CallDecision d = expert::decide_call(k, b, 5);
      SCOPED_TRACE("deal " + std::to_string(deal) + " look-ahead " + std::to_string(look_ahead));
      ASSERT_GE(d.next_best, 1);
      ASSERT_LE(d.next_best, 13);
      EXPECT_NE(d.next_best, d.call);
      // The means are indexed by the call itself, so the range asserts above must pass before this
      // line reads them. Equal means are allowed.
      EXPECT_LE(d.mean_score[d.next_best], d.mean_score[d.call]);
      // Without the look-ahead every call is weighed in the one pass.
      for (int call = 1; call <= 13 && !look_ahead; ++call) {
        if (call != d.call) {
          EXPECT_LE(d.mean_score[call], d.mean_score[d.next_best]) << call;
        }
      }
    }
  }
}

TEST(ExpertSeat, AForcedCardIsPlayedWithoutSearch) {
  struct Case {
    std::vector<std::string> hand, board, elsewhere;
    int tricks_before;
    const char* card;
  };
  // The written cards fix tricks_before: 4 + 3 + 9 cards leave 36, which is nine tricks, and 1 + 3
  // leave 48, which is twelve. With any other number knowledge_of throws.
  const std::vector<Case> cases = {
      // The one heart of the hand must follow North's heart lead.
      {{"C02", "H09", "S14", "D07"},
       {"3H12", "4H10", "1H05"},
       {"H02", "C03", "C04", "C05", "C06", "D03", "D04", "D05", "D06"},
       9,
       "H09"},
      // The last card, which cannot follow: a forced discard.
      {{"D09"}, {"3H13", "4C10", "1S05"}, {}, 12, "D09"},
  };
  for (const Case& c : cases) {
    const auto k = expert_test::knowledge_of({.me = 1,
                                              .turn = 2,
                                              .winners = std::vector<int>(static_cast<std::size_t>(c.tricks_before), 2),
                                              .hand = c.hand,
                                              .board = c.board,
                                              .elsewhere = c.elsewhere});
    const expert::CardDecision d = expert::decide_card(k, small(40), 3);
    EXPECT_EQ(d.card.code(), c.card);
    EXPECT_EQ(d.reason, expert::CardReason::OnlyCard) << c.card;
    // No sample is drawn although the budget allows 40.
    EXPECT_EQ(d.samples, 0) << c.card;
  }
}

TEST(ExpertSeat, CallsWhatTheHandSurelyTakes) {
  struct Case {
    std::vector<std::string> hand;
    int call;
  };
  const std::vector<Case> cases = {
      // Every trump: all thirteen tricks, whoever leads.
      {{"S02", "S03", "S04", "S05", "S06", "S07", "S08", "S09", "S10", "S11", "S12", "S13", "S14"}, 13},
      // Nothing above a five: the smallest call loses least.
      {{"C02", "C03", "C04", "C05", "D02", "D03", "D04", "H02", "H03", "H04", "S02", "S03", "S04"}, 1},
  };
  for (const Case& c : cases) {
    const auto r = expert_test::seeded_deal(6, 0);
    expert::SeatKnowledge k = expert_test::cut(r, 0, 2, 0);
    // The hand can be swapped because the cut holds no plays that could clash with it.
    k.hand = typed_cards::hand(c.hand);
    k.calls = {};
    // Seat 2 calls third when seat 0 has the turn, so it knows two calls and seat 3's stays unset.
    k.calls[0] = 4;
    k.calls[1] = 3;
    for (const bool neg_on : {false, true}) {
      k.neg_on = neg_on;
      EXPECT_EQ(expert::decide_call(k, small(30), 4).call, c.call) << c.hand.front() << " option " << neg_on;
    }
  }
}

TEST(ExpertSeat, AWallTimeCapCutsTheSearchShortAndStillDecides) {
  const auto r = expert_test::seeded_deal(4, 0);
  expert::SeatKnowledge k = expert_test::cut(r, 0, 0, 0);
  expert::Budget capped = small(100000);
  // A microsecond is far too short for 100000 samples, yet one must still be finished, or there
  // would be no score to decide by.
  capped.max_seconds = 1e-6;
  capped.call_samples = 100000;
  const expert::CardDecision d = expert::decide_card(k, capped, 1);
  EXPECT_GE(d.samples, 1);
  EXPECT_LT(d.samples, 100000);
  EXPECT_TRUE(k.hand.contains(d.card));
  // The card was decided with all four calls known; without them the same seat now stands as first
  // to call.
  k.calls = {};
  const expert::CallDecision c = expert::decide_call(k, capped, 1);
  EXPECT_GE(c.samples, 1);
  EXPECT_LT(c.samples, 100000);
}

TEST(ExpertSeat, AStopAlreadyRaisedLeavesOneSampleAndStillDecides) {
  const auto r = expert_test::seeded_deal(4, 0);
  expert::SeatKnowledge k = expert_test::cut(r, 0, 0, 0);
  // The budget holds only a pointer to this flag, so it must outlive the decisions that use it.
  const std::atomic<bool> stop{true};
  for (const expert::Method method : {expert::Method::Flat, expert::Method::Tree}) {
    expert::Budget stopped = small(500);
    stopped.method = method;
    stopped.stop = &stop;
    const expert::CardDecision d = expert::decide_card(k, stopped, 1);
    // Exactly one, where the time cap above promises only at least one: the flag is up before the
    // search begins, so the count does not depend on the machine's speed.
    EXPECT_EQ(d.samples, 1) << static_cast<int>(method);
    EXPECT_TRUE(k.hand.contains(d.card));
  }
  k.calls = {};
  expert::Budget stopped = small(500);
  stopped.stop = &stop;
  const expert::CallDecision c = expert::decide_call(k, stopped, 1);
  EXPECT_EQ(c.samples, 1);
  EXPECT_GE(c.call, 1);
  EXPECT_LE(c.call, 13);
}

TEST(ExpertSeat, ASeededDecisionIsTheSameOnAnyThread) {
  const auto r = expert_test::seeded_deal(21, 2);
  std::vector<expert::SeatKnowledge> positions;
  for (int cards : {0, 9, 22, 37}) {
    // Takes the seat that played the next card in the seeded deal, so each position is one where
    // that seat is to move: after 22 cards it is the third player of the sixth trick.
    const int seat = rules::index_of(r.tricks[cards / 4][cards % 4].seat);
    positions.push_back(expert_test::cut(r, 2, seat, cards));
  }
  const auto decide_all = [&](std::vector<std::string>& out) {
    for (const auto& k : positions) {
      const auto d = expert::decide_card(k, small(30), 77);
      // The mean goes in as text with six decimals, so a thread that picks the same card from
      // different scores is caught as well.
      out.push_back(d.card.code() + " " + std::to_string(d.scores[0].mean_score));
    }
    // A copy, because the threads share positions and clearing the calls in place would be a data
    // race. Position 0 is the one with no card played, where a call still makes sense.
    auto k0 = positions[0];
    k0.calls = {};
    out.push_back(std::to_string(expert::decide_call(k0, small(30), 78).call));
  };
  std::vector<std::string> alone;
  decide_all(alone);
  // Each thread fills a vector of its own, and the array never moves them, so the references stay
  // valid.
  std::array<std::vector<std::string>, 4> side;
  std::vector<std::thread> threads;
  // std::thread copies its arguments; std::ref makes it write to the vector here.
  for (auto& s : side) threads.emplace_back(decide_all, std::ref(s));
  for (auto& t : threads) t.join();
  for (const auto& s : side) EXPECT_EQ(s, alone);
}

}  // namespace
