// Reads back the record that the simulator program wrote (its path in SIM_RECORD) and checks that
// every match and every deal in it is complete and consistent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/record_file.h"

namespace {

using nlohmann::json;

// The seats the run made expert, as SIM_EXPERT lists them ("3", "2,3,4"); none when unset.
std::vector<int> expert_seats_wanted() {
  std::vector<int> out;
  const char* text = std::getenv("SIM_EXPERT");
  for (const char* c = text ? text : ""; *c; ++c)
    if (*c != ',') out.push_back(*c - '0');
  return out;
}

TEST(SimRecord, EveryMatchHasTwelveCompleteDealsAndAMatchLine) {
  const char* path = std::getenv("SIM_RECORD");
  ASSERT_NE(path, nullptr) << "run through ctest, which sets SIM_RECORD";
  const std::vector<json> lines = support::read_record(path);
  ASSERT_FALSE(lines.empty());
  std::vector<int> without_mrk = expert_seats_wanted();
  without_mrk.push_back(1);
  std::map<int, int> deals_of_match;
  int matches = 0;
  for (const json& line : lines) {
    if (line.at("type") == "match") {
      EXPECT_EQ(deals_of_match[line.at("match")], 12) << line;
      EXPECT_EQ(line.at("deals"), 12) << line;
      EXPECT_EQ(line.at("totals").get<std::vector<int>>().size(), 4u);
      EXPECT_TRUE(line.at("title").is_string());
      EXPECT_TRUE(line.at("detail").is_string());
      ++matches;
      continue;
    }
    ASSERT_EQ(line.at("type"), "deal") << line;
    EXPECT_EQ(line.at("deal"), ++deals_of_match[line.at("match")]) << line.dump().substr(0, 80);
    ASSERT_TRUE(line.contains("expert")) << "the deal line marks its expert seats";
    EXPECT_EQ(line.at("expert").get<std::vector<int>>(), expert_seats_wanted());
    support::expect_complete_play(line, without_mrk);
  }
  const char* want_matches = std::getenv("SIM_MATCHES");
  EXPECT_EQ(matches, want_matches ? std::stoi(want_matches) : 20);
}

}  // namespace
