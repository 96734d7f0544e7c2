/*
 * Checks when coroutine sequences resume and how they end. start_sequence runs a body at once up
 * to its first wait; from then on the frames stepped by the headless game carry it forward. The
 * sequences leave their traces in the Recorder's shared list or through pointers to a test's
 * locals, which therefore have to outlive them. A sequence may end by finishing, by being stopped,
 * with its object or scene, or by an exception, and Guard shows that its locals are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "support/headless_game.h"

using plat::Sequence;

namespace {

// A component whose sequences write what they did into a shared list.
struct Recorder : plat::Component {
  // Shared, because each sequence keeps its own hold on the list while it is suspended.
  std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

// The parameters are taken by value: a coroutine copies them into its own frame, so they stay
// valid after the caller's temporaries are gone.
Sequence wait_then_note(std::shared_ptr<std::vector<std::string>> out, double t, std::string what) {
  out->push_back(what + ":started");
  co_await plat::seconds(t);
  out->push_back(what);
}

// Counts destructions: a killed sequence must still destroy its locals.
struct Guard {
  int* count;
  ~Guard() { ++*count; }
};

Sequence forever(int* resumes, int* destroyed) {
  // Lives in the coroutine's frame. The loop below never ends, so this is destroyed only when the
  // frame itself is destroyed.
  Guard g{destroyed};
  for (;;) {
    co_await plat::next_frame();
    ++*resumes;
  }
}

struct SequenceTest : ::testing::Test {
  support::HeadlessGame game;
  Recorder* rec = nullptr;
  void SetUp() override {
    // `rec` points into scene one and must not be used once that scene has been replaced.
    game.app().register_scene(0, "one", [this](plat::Scene& s) { rec = &s.create("rec").add<Recorder>(); });
    game.app().register_scene(1, "two", [](plat::Scene& s) { s.create("empty"); });
    game.app().load(0);
  }
};

TEST_F(SequenceTest, StartingRunsAtOnceUpToTheFirstWait) {
  rec->start_sequence(wait_then_note(rec->events, 1.0, "a"));
  EXPECT_EQ(*rec->events, std::vector<std::string>{"a:started"});
}

TEST_F(SequenceTest, AZeroSecondWaitResumesOnTheNextFrame) {
  rec->start_sequence(wait_then_note(rec->events, 0.0, "a"));
  EXPECT_EQ(rec->events->size(), 1u);
  game.step();
  EXPECT_EQ(rec->events->back(), "a");
}

TEST_F(SequenceTest, SecondsWaitResumesOnTheFirstFrameAtOrAfterItsDueTime) {
  game.step();
  const double started = game.app().now();
  double resumed_at = -1;
  // Captures nothing and takes pointers as parameters: parameters are copied into the coroutine's
  // frame, while captures would stay in the lambda object, which a suspended sequence does not
  // keep alive.
  auto seq = [](plat::App* app, double* at) -> Sequence {
    co_await plat::seconds(0.5);
    *at = app->now();
  };
  rec->start_sequence(seq(&game.app(), &resumed_at));
  // 0.45 s stops short of the 0.5 s wait; the next 0.1 s goes past it, and the sequence may be
  // late by less than one frame.
  game.run_for(0.45);
  EXPECT_LT(resumed_at, 0);
  game.run_for(0.1);
  EXPECT_GE(resumed_at - started, 0.5 - 1e-9);
  EXPECT_LT(resumed_at - started, 0.5 + game.app().delta());
}

TEST_F(SequenceTest, SequencesDueInTheSameFrameResumeByDueTimeThenStartOrder) {
  rec->start_sequence(wait_then_note(rec->events, 0.01, "late-started"));
  rec->start_sequence(wait_then_note(rec->events, 0.005, "earliest"));
  rec->start_sequence(wait_then_note(rec->events, 0.01, "late-started-second"));
  game.step();  // one 1/60 s frame covers all three due times
  // The first three events are the ":started" notes, written as each sequence was started; the
  // order of resuming begins after them.
  std::vector<std::string> resumed(rec->events->begin() + 3, rec->events->end());
  EXPECT_EQ(resumed, (std::vector<std::string>{"earliest", "late-started", "late-started-second"}));
}

TEST_F(SequenceTest, ASequenceNeverResumesAfterItsSceneEnded) {
  int resumes = 0, destroyed = 0;
  rec->start_sequence(forever(&resumes, &destroyed));
  game.step();
  game.step();
  EXPECT_EQ(resumes, 2);
  game.app().load(1);
  game.step();  // the load happens at the end of this frame
  // The count is taken after the frame that ends the scene, because the sequence may still have
  // resumed during that frame.
  const int at_end = resumes;
  game.run_for(1.0);
  EXPECT_EQ(resumes, at_end);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(SequenceTest, ASequenceDiesWithTheObjectOfItsComponent) {
  int resumes = 0, destroyed = 0;
  rec->start_sequence(forever(&resumes, &destroyed));
  game.step();
  game.scene().destroy(rec->object());
  game.run_for(0.5);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(SequenceTest, UntilResumesOnTheFrameAfterItsConditionHolds) {
  bool flag = false;
  int done = 0;
  auto seq = [](bool* f, int* d) -> Sequence {
    // The condition is kept for as long as the sequence waits, so it captures the pointer by value
    // and reads the flag afresh when asked.
    co_await plat::until([f] { return *f; });
    ++*d;
  };
  rec->start_sequence(seq(&flag, &done));
  game.run_for(0.2);
  EXPECT_EQ(done, 0);
  flag = true;
  game.step();
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, FixedStepWaitsAdvanceAtTheFixedRate) {
  int steps = 0;
  auto seq = [](int* n) -> Sequence {
    for (;;) {
      co_await plat::fixed_step();
      ++*n;
    }
  };
  rec->start_sequence(seq(&steps));
  game.run_for(1.0);
  // Frames of 1/60 s and steps of 1/50 s do not line up, so one step more or less at the edges is
  // allowed.
  EXPECT_NEAR(steps, 50, 1);  // 50 Hz
}

TEST_F(SequenceTest, AnAsyncAnswerResumesTheSequenceThatWaitedForIt) {
  plat::Async<int> answer;
  int got = 0;
  auto seq = [](plat::Async<int> a, int* out) -> Sequence { *out = co_await a; };
  // The sequence gets a copy of `answer`, yet completing the original below reaches it: copies
  // share one answer.
  rec->start_sequence(seq(answer, &got));
  game.run_for(0.1);
  EXPECT_EQ(got, 0);
  answer.complete(7);
  game.step();
  EXPECT_EQ(got, 7);
}

// One sequence awaiting others: each runs in place, as if its body stood in the awaiting one.
Sequence outer_of(std::shared_ptr<std::vector<std::string>> out) {
  out->push_back("outer");
  co_await wait_then_note(out, 0.5, "first");
  out->push_back("between");
  // Even a wait of zero seconds goes to the next frame, so "second" needs one more step after
  // "first".
  co_await wait_then_note(out, 0.0, "second");
  out->push_back("outer:end");
}

TEST_F(SequenceTest, AnAwaitedSequenceRunsInPlaceWithItsOwnWaits) {
  game.step();
  const double started = game.app().now();
  const std::uint64_t id = rec->start_sequence(outer_of(rec->events));
  EXPECT_EQ(*rec->events, (std::vector<std::string>{"outer", "first:started"}));
  ASSERT_TRUE(game.run_until([&] { return rec->events->size() > 2; }, 1.0));
  // The awaiting one goes on in the frame the awaited one ends, up to the next wait.
  EXPECT_EQ(*rec->events, (std::vector<std::string>{"outer", "first:started", "first", "between", "second:started"}));
  EXPECT_GE(game.app().now() - started, 0.5 - 1e-9);
  EXPECT_LT(game.app().now() - started, 0.5 + game.app().delta());
  EXPECT_EQ(game.scene().scheduler().running(), 1u);  // one sequence for the scheduler, however deep
  game.step();
  EXPECT_EQ(rec->events->back(), "outer:end");
  // The id stands for the whole chain, and is no longer alive once the outermost body has ended.
  EXPECT_FALSE(game.scene().scheduler().alive(id));
}

TEST_F(SequenceTest, EndingTheAwaitingSequenceEndsTheAwaitedOne) {
  int resumes = 0, destroyed = 0;
  // The awaited sequence belongs to the frame of this one, so destroying the outer frame also
  // destroys the inner one and its Guard.
  auto outer = [](int* r, int* d) -> Sequence { co_await forever(r, d); };
  rec->start_sequence(outer(&resumes, &destroyed));
  game.step();
  game.step();
  EXPECT_EQ(resumes, 2);
  rec->stop_sequences();
  EXPECT_EQ(destroyed, 1);
  game.run_for(0.2);
  EXPECT_EQ(resumes, 2);
}

TEST_F(SequenceTest, WaitingForASignalKeepsNoFrameBusyWhileWaitingForAServiceDoes) {
  game.run_for(0.1);  // the scene's start is done
  ASSERT_FALSE(game.app().busy());
  plat::Signal<int> signal;
  int got = 0;
  auto seq = [](plat::Signal<int> a, int* out) -> Sequence { *out = co_await a; };
  auto service = [](plat::Async<int> a, int* out) -> Sequence { *out = co_await a; };
  rec->start_sequence(seq(signal, &got));
  game.step();
  EXPECT_FALSE(game.app().busy());
  // Infinity means that no wait has a due time: only the signal can move this sequence on.
  EXPECT_TRUE(std::isinf(game.app().next_due()));
  signal.complete(3);
  game.step();
  EXPECT_EQ(got, 3);

  plat::Async<int> answer;
  rec->start_sequence(service(answer, &got));
  game.step();
  EXPECT_TRUE(game.app().busy());  // a service may answer between frames
}

// An input handler may give two answers in one frame: the sequence waiting for the first takes the
// second in the same frame, where a service's answer always waits for the next.
TEST_F(SequenceTest, ASignalGivenAlreadyIsNotWaitedFor) {
  plat::Signal<int> first, second;
  std::vector<std::int64_t> frames;
  auto seq = [](plat::Signal<int> a, plat::Signal<int> b, plat::App* app, std::vector<std::int64_t>* out) -> Sequence {
    // The frame is read after each wait: in one expression with the co_await, the compiler may read
    // it before the sequence suspends.
    const int x = co_await a;
    // `x` is 0 here, so adding it uses the answer without changing the recorded frame.
    out->push_back(app->frame_count() + x);
    const int y = co_await b;
    out->push_back(app->frame_count() + y);
  };
  rec->start_sequence(seq(first, second, &game.app(), &frames));
  game.step();
  first.complete(0);
  // Both are given before the frame runs: the sequence wakes for the first and finds the second
  // already there, so both entries hold the same frame number.
  second.complete(0);
  game.step();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], frames[1]);

  plat::Signal<int> given;
  given.complete(7);
  int got = 0;
  auto take = [](plat::Signal<int> a, int* out) -> Sequence { *out = co_await a; };
  rec->start_sequence(take(given, &got));
  EXPECT_EQ(got, 7);  // at its start, with no frame run

  plat::Async<int> answer;
  answer.complete(5);
  auto service = [](plat::Async<int> a, int* out) -> Sequence { *out = co_await a; };
  rec->start_sequence(service(answer, &got));
  // Still the 7 from the signal: an Async answered beforehand makes the sequence wait all the
  // same, and its 5 arrives with the next frame.
  EXPECT_EQ(got, 7);
  game.step();
  EXPECT_EQ(got, 5);
}

TEST_F(SequenceTest, ASequenceMayKillItsOwnComponentsSequencesWhileRunning) {
  int resumes = 0, destroyed = 0;
  auto self_stop = [](Recorder* r, int* n) -> Sequence {
    co_await plat::next_frame();
    ++*n;
    r->stop_sequences();  // includes this one: it must end safely at its next wait
    co_await plat::next_frame();
    ++*n;
  };
  rec->start_sequence(forever(&resumes, &destroyed));
  int n = 0;
  rec->start_sequence(self_stop(rec, &n));
  game.run_for(0.2);
  // The second increment is never reached, as the sequence ends at the wait after stopping itself.
  EXPECT_EQ(n, 1);
  EXPECT_EQ(destroyed, 1);
}

// The Guard is created before the wait, so a count of 1 shows that the exception destroyed the
// locals on its way out.
Sequence throw_after_wait(int* destroyed, double t) {
  Guard g{destroyed};
  co_await plat::seconds(t);
  throw std::runtime_error("bad card list");
}

Sequence throw_at_once(int* destroyed) {
  Guard g{destroyed};
  throw std::logic_error("no dealer");
  // Never reached, but it is what makes this function a coroutine. Without it the exception would
  // be thrown by the call itself, before there was a Sequence to start.
  co_return;
}

struct FailingSequenceTest : SequenceTest {
  int other_resumes = 0, other_destroyed = 0, failed_destroyed = 0;
  void SetUp() override {
    // Goes first, because it loads the scene that sets `rec`.
    SequenceTest::SetUp();
    rec->start_sequence(forever(&other_resumes, &other_destroyed));
  }
  // The failing sequence is gone and the scheduler still runs, counts and kills the other one.
  void expect_only_the_failing_sequence_ended() {
    EXPECT_EQ(failed_destroyed, 1);
    EXPECT_EQ(game.scene().scheduler().running(), 1u);
    const int before = other_resumes;
    game.run_for(0.1);
    EXPECT_GT(other_resumes, before);
    rec->stop_sequences();
    EXPECT_EQ(other_destroyed, 1);  // at once: nothing is left marked as executing
    EXPECT_EQ(game.scene().scheduler().running(), 0u);
  }
};

TEST_F(FailingSequenceTest, AnExceptionAfterAWaitEndsThatSequenceAndIsLoggedWithItsOwner) {
  const std::uint64_t id = rec->start_sequence(throw_after_wait(&failed_destroyed, 0.1));
  // An id of 0 means that the sequence failed before its first wait; this one is suspended and so
  // has a real id.
  ASSERT_NE(id, 0u);
  EXPECT_NO_THROW(game.run_for(0.3));
  EXPECT_FALSE(game.scene().scheduler().alive(id));
  EXPECT_EQ(game.log_count("sequence of rec ended by an exception: bad card list"), 1u);
  expect_only_the_failing_sequence_ended();
}

TEST_F(FailingSequenceTest, AnExceptionBeforeTheFirstWaitEndsItAtStart) {
  // Begins at 1 so that the 0 expected below can only come from start_sequence.
  std::uint64_t id = 1;
  EXPECT_NO_THROW(id = rec->start_sequence(throw_at_once(&failed_destroyed)));
  EXPECT_EQ(id, 0u);
  EXPECT_TRUE(game.log_has("sequence of rec ended by an exception: no dealer"));
  expect_only_the_failing_sequence_ended();
}

TEST_F(FailingSequenceTest, AnExceptionOfAnAwaitedSequenceGoesOnInTheAwaitingOne) {
  std::string caught;
  auto outer = [](int* d, std::string* why) -> Sequence {
    // The exception of the awaited sequence comes out of the co_await, so an ordinary try block
    // catches it. Once caught it is not logged, and the outer sequence finishes normally.
    try {
      co_await throw_after_wait(d, 0.1);
    } catch (const std::exception& e) {
      *why = e.what();
    }
  };
  rec->start_sequence(outer(&failed_destroyed, &caught));
  game.run_for(0.2);
  EXPECT_EQ(caught, "bad card list");
  EXPECT_FALSE(game.log_has("ended by an exception"));
  expect_only_the_failing_sequence_ended();
}

TEST_F(FailingSequenceTest, AFailingSequenceStartedByAnotherLeavesTheOuterOneRunning) {
  auto outer = [](Recorder* r, int* inner_destroyed, std::uint64_t* inner_id, int* outer_steps) -> Sequence {
    *inner_id = r->start_sequence(throw_at_once(inner_destroyed));
    // Reached within the same start: the inner failure stays inside start_sequence, which returns
    // 0 instead of throwing, so the count is 1 before any frame has run.
    ++*outer_steps;
    co_await plat::next_frame();
    ++*outer_steps;
  };
  std::uint64_t inner_id = 1;
  int outer_steps = 0;
  EXPECT_NO_THROW(rec->start_sequence(outer(rec, &failed_destroyed, &inner_id, &outer_steps)));
  EXPECT_EQ(inner_id, 0u);
  EXPECT_EQ(outer_steps, 1);
  game.step();
  EXPECT_EQ(outer_steps, 2);
  EXPECT_TRUE(game.log_has("no dealer"));
  // The outer sequence has finished by now as well, which leaves the fixture's endless one as the
  // only one running.
  expect_only_the_failing_sequence_ended();
}

TEST(SequenceWithoutOwner, AnExceptionIsLoggedAndEndsIt) {
  support::HeadlessGame game;
  // A scheduler outside any scene, using the game's clock and log. With a null owner the log line
  // says "no component" where an object's name would stand.
  plat::Scheduler scheduler(&game.app().clock(), &game.app().log());
  int destroyed = 0;
  EXPECT_EQ(scheduler.start(throw_at_once(&destroyed), nullptr), 0u);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(game.log_has("sequence of no component ended by an exception: no dealer"));
}

}  // namespace
