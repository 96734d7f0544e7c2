// The pacing check the desktop monkey runs: a loop on a wall clock of the test's own, one that
// keeps pace and one with a planted fault, the old catch-up that replays an idle sleep in quick
// steps at one wall instant, so the waits begun by the press that ended the sleep pass at once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/app.h"
#include "platform/core/object.h"
#include "platform/core/pace_watch.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "sim/monkey.h"

namespace {

enum class Timed { wait, tween };

// What the human's card sets off: a timed wait or a tween.
struct AfterThePress : plat::Component {
  Timed timed = Timed::wait;
  double seconds = 0.5;
  bool finished = false;
  bool pressed = false;  // handled in the next frame, as input is
  void update() override {
    if (pressed) press();
    pressed = false;
  }
  double* wall = nullptr;  // the test's wall clock, which `work` moves on before the wait starts
  double work = 0;
  void press() {
    if (wall) *wall += work;
    if (timed == Timed::tween) scene().tweens().move(object(), {1, 0, 0}, seconds);
    else start_sequence(wait());
  }
  plat::Sequence wait() {
    co_await plat::seconds(seconds);
    finished = true;
  }
};

struct PacingTest : ::testing::Test {
  double wall = 0;
  PaceChecker checker{[this] { return wall; }};
  plat::App app;
  AfterThePress* after = nullptr;

  void SetUp() override {
    plat::set_pace_watch(&checker);
    app.register_scene(0, "table", [this](plat::Scene& s) { after = &s.create("card").add<AfterThePress>(); });
    app.load(0);
    frames(10);
  }
  void TearDown() override { plat::set_pace_watch(nullptr); }

  // Frames as a sound loop runs them: each takes the wall time it gives the game.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      wall += dt;
      app.frame(dt);
    }
  }
  // The loop slept `idle` seconds with nothing due, then the press came.
  void sleep_then_press_sound(double idle) {
    wall += idle;
    app.pass_idle_frames(static_cast<std::int64_t>(idle * 60), 1.0 / 60);
    after->pressed = true;
    frames(90);
  }
  void sleep_then_press_replayed(double idle) {
    wall += idle;
    after->pressed = true;
    for (double t = 0; t < idle; t += 0.05) app.frame(0.05);  // the planted fault
    frames(90);
  }
};

struct Case {
  Timed timed;
  const char* what;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class PacingCases : public PacingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PacingCases, KeepsPaceAfterAnIdleSleep) {
  after->timed = GetParam().timed;
  sleep_then_press_sound(5);
  EXPECT_TRUE(checker.problem.empty()) << checker.problem;
  EXPECT_EQ(checker.checked, 1);
  if (GetParam().timed == Timed::wait) {
    EXPECT_TRUE(after->finished);
  }
}

TEST_P(PacingCases, CatchesATimedThingThatEndsAtOnceAfterAnIdleSleep) {
  after->timed = GetParam().timed;
  sleep_then_press_replayed(5);
  EXPECT_NE(checker.problem.find(std::string("pacing: a ") + GetParam().what + " of "), std::string::npos)
      << checker.problem;
  EXPECT_NE(checker.problem.find("ended after 0.000 s of wall time"), std::string::npos) << checker.problem;
}

INSTANTIATE_TEST_SUITE_P(WaitAndTween, PacingCases,
                         ::testing::Values(Case{Timed::wait, "timed wait"}, Case{Timed::tween, "tween"}),
                         [](const auto& info) { return std::string(info.param.timed == Timed::wait ? "Wait" : "Tween"); });

// The game runs a little behind the wall (a frame is measured before it runs); only a wait that
// is short by more than the slack counts.
TEST_F(PacingTest, AllowsAFewMillisecondsOfSlackAndNoMore) {
  after->seconds = 0.5;
  after->pressed = true;
  frames(1);
  wall -= 0.003;  // the wall says 3 ms less went by than the game ran
  frames(40);
  EXPECT_TRUE(checker.problem.empty()) << checker.problem;
  after->pressed = true;
  frames(1);
  wall -= 0.010;
  frames(40);
  EXPECT_NE(checker.problem.find("timed wait of 0.500 s"), std::string::npos) << checker.problem;
}

// A slow frame (here 40 ms of work before the press starts its wait) is measured by the loop into
// the next frame's time: the wait runs from the moment its frame read the clock.
TEST_F(PacingTest, MeasuresFromTheFrameTheWaitStartsInNotFromWithinIt) {
  double last = wall;
  const auto loop_frame = [&] {
    wall += 1.0 / 60;
    const double dt = wall - last;
    last = wall;
    app.frame(dt);
  };
  loop_frame();
  after->seconds = 0.1;
  after->work = 0.040;
  after->wall = &wall;
  after->pressed = true;
  for (int i = 0; i < 12; ++i) loop_frame();
  EXPECT_TRUE(checker.problem.empty()) << checker.problem;
  EXPECT_TRUE(after->finished);
  EXPECT_EQ(checker.checked, 1);
}

// A wait whose table is left before it ends was never short: it did not end.
TEST_F(PacingTest, AWaitCutShortByLeavingTheSceneIsNoFault) {
  after->pressed = true;
  frames(3);
  app.load(0);
  app.frame(0.05);
  EXPECT_TRUE(checker.problem.empty()) << checker.problem;
  EXPECT_EQ(checker.checked, 0);
}

TEST(ProcessCpu, CountsTheTimeThisProcessSpendsOnAProcessor) {
  const long long before = process_cpu_ns();
  ASSERT_GE(before, 0);
  long long now = before;
  volatile unsigned spin = 0;
  while (now - before < 20'000'000) {  // 20 ms of work
    for (int i = 0; i < 100000; ++i) spin = spin + 1;
    now = process_cpu_ns();
  }
  EXPECT_GE(now - before, 20'000'000);
}

}  // namespace
