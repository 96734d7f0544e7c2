#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "sim/simulator.h"
#include "support/record_file.h"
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
  const auto deals = support::lines_of_type(support::read_record(options.record_path), "deal");
  ASSERT_EQ(deals.size(), 12u);
  for (const nlohmann::json& deal : deals) {
    EXPECT_EQ(deal.at("neg_flag"), 1);
    EXPECT_EQ(deal.at("neg_allowance"), 0);
  }
}

}  // namespace
