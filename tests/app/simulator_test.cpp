#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "sim/simulator.h"
#include "support/scratch_dir.h"

namespace {

class Simulator : public ::testing::Test {
 protected:
  std::string record_file(const std::string& name) const { return (dir_ / name).string(); }

  support::ScratchDir dir_{"spadetricks-sim-test"};
};

TEST_F(Simulator, PassingIdleFramesAtOncePlaysTheSameMatchAsSteppingEveryFrame) {
  const std::string fast = record_file("fast.jsonl"), slow = record_file("slow.jsonl");
  SimOptions options;
  options.matches = 2;
  options.seed = 5;
  options.record_path = fast;
  const SimSummary a = run_simulation(options);
  options.record_path = slow;
  options.step_every_frame = true;
  const SimSummary b = run_simulation(options);
  ASSERT_TRUE(a.error.empty()) << a.error;
  ASSERT_TRUE(b.error.empty()) << b.error;
  EXPECT_EQ(a.deals, 24);
  EXPECT_DOUBLE_EQ(a.game_seconds, b.game_seconds);
  const std::string record = support::read_file(fast);
  EXPECT_FALSE(record.empty());
  EXPECT_EQ(record, support::read_file(slow));
}

TEST_F(Simulator, TheSameSeedPlaysTheSameMatchesAndAnotherSeedOthers) {
  SimOptions options;
  options.matches = 1;
  auto record_of = [&](std::uint64_t seed) {
    options.seed = seed;
    options.record_path = record_file("seed.jsonl");
    EXPECT_TRUE(run_simulation(options).error.empty());
    return support::read_file(options.record_path);
  };
  const std::string first = record_of(9);
  EXPECT_EQ(first, record_of(9));
  EXPECT_NE(first, record_of(10));
}

TEST_F(Simulator, StoredOptionsReachTheScoring) {
  SimOptions options;
  options.matches = 1;
  options.seed = 3;
  options.neg = true;
  options.allowance = 0;
  options.record_path = record_file("neg.jsonl");
  ASSERT_TRUE(run_simulation(options).error.empty());
  const std::string record = support::read_file(options.record_path);
  EXPECT_NE(record.find("\"neg_flag\":1,\"neg_allowance\":0"), std::string::npos);
  EXPECT_EQ(record.find("\"neg_flag\":0"), std::string::npos);
}

// A wait after each trick changes the pace alone: the same cards, calls and scores, 1.5 s more a
// trick with "Wait a moment", and a trick that waits for a tap gets it from the autoplayer.
TEST_F(Simulator, WaitingAfterEachTrickPlaysTheSameMatchAtItsOwnPace) {
  SimOptions options;
  options.matches = 1;
  options.seed = 6;
  std::string records[3];
  double seconds[3] = {};
  for (int after_trick : {0, 1, 2}) {
    SCOPED_TRACE(after_trick);
    options.after_trick = after_trick;
    options.record_path = record_file("after-" + std::to_string(after_trick) + ".jsonl");
    const SimSummary summary = run_simulation(options);
    ASSERT_TRUE(summary.error.empty()) << summary.error;
    EXPECT_EQ(summary.deals, 12);
    records[after_trick] = support::read_file(options.record_path);
    seconds[after_trick] = summary.game_seconds;
  }
  EXPECT_EQ(records[1], records[0]);
  EXPECT_EQ(records[2], records[0]);
  constexpr int kTricks = 12 * 13;
  EXPECT_NEAR(seconds[1] - seconds[0], 1.5 * kTricks, 0.05 * kTricks);
  EXPECT_GE(seconds[2], seconds[0]);
}

// The monkey's presses over a match whose tricks wait for a tap: it gives the tap too, and every
// invariant holds.
TEST_F(Simulator, TheMonkeyPlaysOnOverTricksThatWaitForATap) {
  SimOptions options;
  options.matches = 1;
  options.seed = 12;
  options.monkey = true;
  options.after_trick = 2;
  const SimSummary summary = run_simulation(options);
  EXPECT_TRUE(summary.error.empty()) << summary.error;
  EXPECT_EQ(summary.matches, 1);
}

}  // namespace
