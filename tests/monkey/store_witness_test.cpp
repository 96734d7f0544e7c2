// After the desktop monkey's supervisor kills the program, the store must hold a match the game
// saved whole: what the program last said it stored, or the deal it announced it was saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monkey/supervisor.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::string> heard;
  std::string found;
  bool allowed;
};

class StoreWitnessCases : public ::testing::TestWithParam<Case> {};

TEST_P(StoreWitnessCases, AllowsOnlyTheStatesBeforeAndAfterTheLastSave) {
  StoreWitness w;
  for (const std::string& line : GetParam().heard) w.hear(line);
  EXPECT_EQ(w.allows(GetParam().found), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, StoreWitnessCases,
    ::testing::Values(
        Case{"LastStored", {"stored 1;10;-3;2;5"}, "1;10;-3;2;5", true},
        Case{"DealBeingSaved", {"stored 1;10;-3;2;5", "saving 2;10,4;-3,6;2,1;5,-2"}, "2;10,4;-3,6;2,1;5,-2", true},
        Case{"StoredBeforeTheLastSave", {"stored 1;10;-3;2;5", "saving 2;10,4;-3,6;2,1;5,-2", "stored 2;10,4;-3,6;2,1;5,-2"},
             "1;10;-3;2;5", false},
        Case{"HalfASave", {"stored 1;10;-3;2;5", "saving 2;10,4;-3,6;2,1;5,-2"}, "2;10,4;-3;2;5", false},
        Case{"ClearedFromADialogThatMayClearIt", {"stored 1;10;-3;2;5", "clearable"}, "0;;;;", true},
        Case{"ClearedWithNoSuchDialog", {"stored 1;10;-3;2;5"}, "0;;;;", false},
        Case{"ADialogBeforeTheLastStoreNoLongerCounts", {"clearable", "stored 1;10;-3;2;5"}, "0;;;;", false},
        Case{"NothingStoredYet", {}, "0;;;;", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
