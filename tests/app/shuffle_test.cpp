// "Shuffle between deals" through the simulator: the record marks the shuffled deals, and their
// hands have voids about as often as freshly shuffled hands do.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sim/simulator.h"
#include "support/record_file.h"
#include "support/scratch_dir.h"

namespace {

struct DealLines {
  int deals = 0, shuffled = 0, hands_with_void = 0, hands = 0;
};

// Counts, over the deals after each match's first, the hands that lack a suit.
DealLines read_deals(const std::string& path) {
  DealLines out;
  for (const nlohmann::json& line : support::lines_of_type(support::read_record(path), "deal")) {
    if (line.at("deal") == 1) continue;
    ++out.deals;
    if (line.value("shuffled", false)) ++out.shuffled;
    for (const nlohmann::json& hand : line.at("hands")) {
      std::array<bool, 4> held{};
      for (const std::string code : hand) held[std::string("CDHS").find(code.at(0))] = true;
      ++out.hands;
      if (!(held[0] && held[1] && held[2] && held[3])) ++out.hands_with_void;
    }
  }
  return out;
}

TEST(ShuffleBetweenDeals, ShuffledHandsHaveVoidsAsFreshDealsDoAndTheRecordMarksThem) {
  support::ScratchDir dir{"spadetricks-shuffle-test"};
  DealLines on, off;
  for (const bool shuffle : {true, false}) {
    SimOptions options;
    options.matches = 6;
    options.seed = 11;
    options.shuffle = shuffle;
    options.record_path = (dir.path() / (shuffle ? "on.jsonl" : "off.jsonl")).string();
    const SimSummary s = run_simulation(options);
    ASSERT_TRUE(s.error.empty()) << s.error;
    (shuffle ? on : off) = read_deals(options.record_path);
  }
  ASSERT_EQ(on.deals, 6 * 11);
  EXPECT_EQ(on.shuffled, on.deals);
  EXPECT_EQ(off.shuffled, 0);
  // A fresh 13-card hand lacks a suit with a chance of about 5.1%: over 264 hands about 13.5,
  // and fewer than 4 or more than 30 would be far out (p < 0.001 either way).
  const double fresh = 0.051 * on.hands;
  EXPECT_GT(on.hands_with_void, 4) << "expected about " << fresh;
  EXPECT_LT(on.hands_with_void, 30) << "expected about " << fresh;
  // Cut from the gathered tricks, a hand takes one card of each trick: voids are rare.
  EXPECT_LT(off.hands_with_void, on.hands_with_void / 3) << off.hands_with_void << " vs " << on.hands_with_void;
}

}  // namespace
