#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "match/game_controller.h"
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
  // Two matches of 12 deals each.
  EXPECT_EQ(a.deals, 24);
  EXPECT_DOUBLE_EQ(a.game_seconds, b.game_seconds);
  const std::string record = support::read_file(fast);
  // Two empty records would be equal too, so the comparison below needs this.
  EXPECT_FALSE(record.empty());
  EXPECT_EQ(record, support::read_file(slow));
}

// Told as the run goes, the progress only listens: the monkey's run and its record stay the same.
TEST_F(Simulator, ProgressIsToldAsTheRunGoesAndChangesNothingOfIt) {
  SimOptions options;
  options.matches = 1;
  options.seed = 6;
  options.monkey = true;
  options.record_path = record_file("quiet.jsonl");
  const SimSummary quiet = run_simulation(options);
  std::vector<SimSummary> told;
  options.record_path = record_file("told.jsonl");
  options.progress_seconds = 0;
  options.progress = [&told](const SimSummary& s) { told.push_back(s); };
  const SimSummary loud = run_simulation(options);
  ASSERT_TRUE(quiet.error.empty()) << quiet.error;
  ASSERT_TRUE(loud.error.empty()) << loud.error;
  EXPECT_EQ(loud.frames, quiet.frames);
  EXPECT_EQ(loud.presses, quiet.presses);
  EXPECT_EQ(loud.deals, quiet.deals);
  EXPECT_EQ(support::read_file(options.record_path), support::read_file(record_file("quiet.jsonl")));
  ASSERT_GT(told.size(), 10u);
  for (std::size_t i = 1; i < told.size(); ++i) {
    EXPECT_GT(told[i].frames, told[i - 1].frames);
    EXPECT_GE(told[i].deals, told[i - 1].deals);
    EXPECT_GE(told[i].presses, told[i - 1].presses);
  }
  EXPECT_GT(told.back().deals, 0);
  const std::string line = progress_line(told.back(), 1);
  EXPECT_NE(line.find(" of 1 matches, " + std::to_string(told.back().deals) + " deals, "), std::string::npos) << line;
  EXPECT_NE(line.find("every invariant held"), std::string::npos) << line;
}

TEST_F(Simulator, TheSameSeedPlaysTheSameMatchesAndAnotherSeedOthers) {
  SimOptions options;
  options.matches = 1;
  auto record_of = [&](std::uint64_t seed) {
    options.seed = seed;
    options.record_path = record_file("seed.jsonl");
    // EXPECT, since ASSERT returns without a value and cannot stand in a lambda that returns the
    // record.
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

// The table's cap on a search's wall time is the real table's: a seeded run decides by its budget
// however fast the machine, so a cap that would cut every search to one sample changes nothing.
TEST_F(Simulator, ExpertSeatsDecideTheSameWithTheTablesCapAsWithoutIt) {
  struct RestoreCap {
    double was = ExpertSeats::table_search_cap;
    ~RestoreCap() { ExpertSeats::table_search_cap = was; }
  } restore;
  SimOptions options;
  options.matches = 1;
  options.seed = 5;
  options.expert_seats = std::array<bool, 4>{false, true, true, true};
  options.human = SimOptions::Human::hint;  // the hint searches too
  auto record_with_cap = [&](double cap, const std::string& name) {
    ExpertSeats::table_search_cap = cap;
    options.record_path = record_file(name);
    const SimSummary s = run_simulation(options);
    EXPECT_TRUE(s.error.empty()) << s.error;
    EXPECT_EQ(s.deals, 12);
    return support::read_file(options.record_path);
  };
  const std::string uncapped = record_with_cap(0, "uncapped.jsonl");
  EXPECT_FALSE(uncapped.empty());
  EXPECT_EQ(record_with_cap(1e-9, "capped.jsonl"), uncapped);
}

}  // namespace
