// The view turned between wide and tall at random moments of whole autoplayed matches: every frame
// keeps the game's invariants, and the matches are played exactly as without a turn.
#include <gtest/gtest.h>

#include <string>

#include "sim/simulator.h"
#include "support/scratch_dir.h"

namespace {

struct Case {
  std::uint64_t seed;
  SimOptions::Human human;
  int after_trick;  // "After each trick": 0 go on, 1 a moment more, 2 wait for a tap
};

class Turning : public ::testing::TestWithParam<Case> {
 protected:
  support::ScratchDir dir_{"spadetricks-turning-test"};
};

TEST_P(Turning, AMatchTurnedAtRandomMomentsIsPlayedAsWithoutTurns) {
  const Case c = GetParam();
  SimOptions options;
  options.matches = 1;
  options.seed = c.seed;
  options.human = c.human;
  options.after_trick = c.after_trick;
  options.record_path = (dir_ / "still.jsonl").string();
  const SimSummary still = run_simulation(options);
  options.record_path = (dir_ / "turned.jsonl").string();
  // About a turn every two seconds of play at 60 frames a second.
  options.turn_chance = 1.0 / 120;
  const SimSummary turned = run_simulation(options);
  ASSERT_TRUE(still.error.empty()) << still.error;
  ASSERT_TRUE(turned.error.empty()) << turned.error;
  EXPECT_EQ(turned.deals, 12);
  EXPECT_GE(turned.turns, 100);
  const std::string record = support::read_file(dir_ / "still.jsonl");
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(support::read_file(dir_ / "turned.jsonl"), record) << "the calls, cards or scores changed";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Turning,
                         ::testing::Values(Case{3, SimOptions::Human::random, 0}, Case{8, SimOptions::Human::random, 1},
                                           Case{21, SimOptions::Human::random, 2}, Case{3, SimOptions::Human::classic, 0},
                                           Case{5, SimOptions::Human::classic, 2}));

}  // namespace
