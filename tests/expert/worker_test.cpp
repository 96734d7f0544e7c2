/*
 * Checks that a worker searching in the background gives the same decisions as direct calls, and
 * that its searches can be stopped. Each test asks the worker, gets a ticket, and follows the
 * search through it: wait, then ready, then get, or dropped if it was stopped. A search is stopped
 * here in three ways: by cancel, by a newer request, or by the end of the worker.
 */
#include "expert/worker.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "expert/knowledge.h"
#include "positions.h"

namespace {

// Far more samples than any test waits for: such a search ends early only when it is stopped.
constexpr int kEndless = 100000;

// One number sets both sample counts, so the same budget suits a card or a call.
expert::Budget budget(int samples, expert::Method method = expert::Method::Flat) {
  expert::Budget b;
  b.method = method;
  b.samples = samples;
  b.call_samples = samples;
  return b;
}

// What the seat to play knows before card `cards` of a seeded deal.
expert::SeatKnowledge to_play(int deal, int turn, int cards) {
  const auto r = expert_test::seeded_deal(deal, turn);
  // Card 13, for example, is trick 3, place 1, and the seat is the one that played it.
  return expert_test::cut(r, turn, rules::index_of(r.tricks[cards / 4][cards % 4].seat), cards);
}

// A seat about to call, having heard the calls before its own.
expert::SeatKnowledge to_call(int deal, int turn, int place) {
  // Starts from the leader's view, then swaps in the caller's seat and hand and clears the calls
  // from its place on. With turn 1 and place 2 the caller is seat 3; entries 3 and 0 are cleared,
  // while 1 and 2 stay as heard.
  expert::SeatKnowledge k = to_play(deal, turn, 0);
  k.seat = rules::seat_at((turn + place) % 4);
  k.hand = expert_test::seeded_deal(deal, turn).hands[rules::index_of(k.seat)];
  for (int c = place; c < 4; ++c) k.calls[(turn + c) % 4].reset();
  return k;
}

std::string summary(const expert::CardDecision& d) {
  std::ostringstream out;
  out << std::setprecision(17) << d.card.code() << " reason " << static_cast<int>(d.reason) << " samples "
      << d.samples;
  for (int i = 0; i < d.score_count; ++i)
    out << " " << d.scores[i].card.code() << ":" << d.scores[i].mean_score << "/" << d.scores[i].takes_trick;
  return out.str();
}

std::string summary(const expert::CallDecision& d) {
  std::ostringstream out;
  out << std::setprecision(17) << d.call << " reason " << static_cast<int>(d.reason) << " samples " << d.samples
      << " tricks " << d.mean_tricks;
  for (int c = 1; c <= 13; ++c) out << " " << d.mean_score[c];
  return out.str();
}

// A stopped search answers from the samples it played; the page's worker is ended instead, and tells
// none.
void expect_played_some(int played) {
#ifdef __EMSCRIPTEN__
  EXPECT_EQ(played, 0);
#else
  EXPECT_GE(played, 1);
#endif
}

// Spins until the search has left Waiting, so that what follows stops a search under way and not
// one still queued. It has no time limit of its own.
template <class T>
void wait_until_started(const T& ticket) {
  while (ticket.progress() == expert::Progress::Waiting) std::this_thread::yield();
}

TEST(ExpertWorker, AnswersExactlyAsTheDirectCall) {
  struct CardCase {
    int deal, turn, cards;
    expert::Method method;
  };
  const std::vector<CardCase> cards = {
      {3, 0, 0, expert::Method::Flat},   {5, 1, 13, expert::Method::Flat}, {8, 2, 27, expert::Method::Tree},
      {11, 3, 41, expert::Method::Flat}, {14, 0, 6, expert::Method::Tree}, {17, 2, 50, expert::Method::Flat},
  };
  struct CallCase {
    int deal, turn, place;
  };
  const std::vector<CallCase> calls = {{4, 0, 0}, {9, 1, 2}, {12, 3, 3}};
  expert::Worker worker;  // one worker for all: each answer must not depend on the one before
  for (const CardCase& c : cards) {
    SCOPED_TRACE("deal " + std::to_string(c.deal) + " card " + std::to_string(c.cards));
    const expert::SeatKnowledge k = to_play(c.deal, c.turn, c.cards);
    const expert::Budget b = budget(24, c.method);
    const std::uint64_t seed = 100u + static_cast<std::uint64_t>(c.deal);
    const expert::CardTicket t = worker.ask_card(k, b, seed);
    // The wait must come before the next ask, because a newer request stops the one still running.
    t.wait();
    ASSERT_TRUE(t.ready());
    EXPECT_EQ(summary(t.get()), summary(expert::decide_card(k, b, seed)));
  }
  for (const CallCase& c : calls) {
    SCOPED_TRACE("deal " + std::to_string(c.deal) + " place " + std::to_string(c.place));
    const expert::SeatKnowledge k = to_call(c.deal, c.turn, c.place);
    const std::uint64_t seed = 200u + static_cast<std::uint64_t>(c.deal);
    const expert::CallTicket t = worker.ask_call(k, budget(12), seed);
    t.wait();
    ASSERT_TRUE(t.ready());
    EXPECT_EQ(summary(t.get()), summary(expert::decide_call(k, budget(12), seed)));
  }
}

TEST(ExpertWorker, ATicketIsReadyOnlyOnceItsWholeSearchIsIn) {
  expert::Worker worker;
  const expert::SeatKnowledge k = to_play(21, 1, 0);
  expert::CardTicket endless = worker.ask_card(k, budget(kEndless), 1);
  EXPECT_FALSE(endless.ready());
  wait_until_started(endless);
  EXPECT_FALSE(endless.ready());
  endless.cancel();
  endless.wait();
  EXPECT_TRUE(endless.dropped());
  EXPECT_FALSE(endless.ready());
  // Fewer samples than the budget shows that cancel cut the search short, and that wait did not
  // sit through all of it.
  EXPECT_LT(endless.samples(), kEndless);

  // The same worker must still finish a full search after a cancelled one.
  const expert::CardTicket t = worker.ask_card(k, budget(30), 1);
  t.wait();
  ASSERT_TRUE(t.ready());
  EXPECT_EQ(t.samples(), 30);
  EXPECT_EQ(t.get().samples, 30);
}

TEST(ExpertWorker, ANewerRequestStopsTheOlderOne) {
  expert::Worker worker;
  const expert::CardTicket older = worker.ask_card(to_play(22, 0, 0), budget(kEndless), 1);
  wait_until_started(older);
  // The newer request is a call and the older one a card, so the two kinds replace each other on
  // one worker. Its answer must also show no trace of the stopped search.
  const expert::SeatKnowledge k = to_call(22, 0, 1);
  const expert::CallTicket newer = worker.ask_call(k, budget(10), 2);
  older.wait();
  EXPECT_TRUE(older.dropped());
  expect_played_some(older.samples());
  EXPECT_LT(older.samples(), kEndless);
  newer.wait();
  ASSERT_TRUE(newer.ready());
  EXPECT_EQ(summary(newer.get()), summary(expert::decide_call(k, budget(10), 2)));
}

// The worker ends with the scene while a search of each kind is deep in its budget; the tickets
// outlive it and see their searches stopped.
TEST(ExpertWorker, EndingTheWorkerMidSearchStopsItAndJoins) {
  struct Case {
    const char* name;
    bool call;
    expert::Method method;
  };
  const std::vector<Case> cases = {
      {"flat card", false, expert::Method::Flat},
      {"tree card", false, expert::Method::Tree},
      {"call", true, expert::Method::Flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the inner block so that they outlive the worker. Only the ticket of the
    // case's own kind is filled, and only that one is read afterwards.
    expert::CardTicket card;
    expert::CallTicket call;
    {
      expert::Worker worker;
      if (c.call) {
        call = worker.ask_call(to_call(23, 2, 0), budget(kEndless, c.method), 3);
        wait_until_started(call);
      } else {
        card = worker.ask_card(to_play(23, 2, 5), budget(kEndless, c.method), 3);
        wait_until_started(card);
      }
    }
    // The worker's destructor has run by now, so the ticket is read without a wait: the search
    // must already be marked as dropped, and the ticket must not depend on the worker still
    // existing.
    const int played = c.call ? call.samples() : card.samples();
    EXPECT_TRUE(c.call ? call.dropped() : card.dropped());
    expect_played_some(played);
    EXPECT_LT(played, kEndless);
  }
}

}  // namespace
