// Reads back the record that the arena wrote (its path in ARENA_RECORD, its number of deals in
// ARENA_DEALS) and checks how the two plays of each deal stand to each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/record_file.h"

namespace {

using nlohmann::json;

// Each deal twice from the same cards: once all Classic, once with the seat under test (West, North, East
// in turn) searching, marked, and its cards without a rule number.
TEST(ArenaRecord, EachDealIsPlayedTwiceTheSecondTimeWithTheSeatUnderTestMarked) {
  const char* path = std::getenv("ARENA_RECORD");
  const char* deals_run = std::getenv("ARENA_DEALS");
  ASSERT_TRUE(path && deals_run) << "run through ctest, which sets ARENA_RECORD and ARENA_DEALS";
  const std::vector<json> deals = support::lines_of_type(support::read_record(path), "deal");
  ASSERT_EQ(deals.size(), 2u * std::stoul(deals_run));
  for (std::size_t i = 0; i + 1 < deals.size(); i += 2) {
    const json &classic = deals[i], &searched = deals[i + 1];
    const int number = static_cast<int>(i / 2 + 1);
    EXPECT_EQ(classic.at("deal"), number);
    EXPECT_EQ(searched.at("deal"), number);
    EXPECT_EQ(classic.at("hands"), searched.at("hands"));
    EXPECT_EQ(classic.at("turn"), searched.at("turn"));
    EXPECT_EQ(classic.at("expert"), json::array());
    const int under_test = 2 + (number - 1) % 3;
    EXPECT_EQ(searched.at("expert"), json::array({under_test}));
    support::expect_complete_play(classic, {});
    support::expect_complete_play(searched, {under_test});
  }
}

}  // namespace
