#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/play_hold.h"

namespace {

// Each step holds (+name) or releases (-name); after it, the table is held or not.
TEST(PlayHold, ReleasesOnlyWhenEveryHolderHasLetGo) {
  struct Step {
    const char* change;
    bool held;
  };
  const std::vector<std::vector<Step>> runs = {
      {{"+viewer", true}, {"-viewer", false}},
      {{"+viewer", true}, {"+settings", true}, {"-viewer", true}, {"-settings", false}},
      {{"+viewer", true}, {"+settings", true}, {"-settings", true}, {"-viewer", false}},
      // Holding twice under one name is one hold; letting go of a name never held changes nothing.
      {{"+viewer", true}, {"+viewer", true}, {"-settings", true}, {"-viewer", false}},
      {{"-viewer", false}, {"+settings", true}},
  };
  for (const auto& run : runs) {
    PlayHold hold;
    std::string done;
    for (const Step& step : run) {
      done += std::string(step.change) + " ";
      SCOPED_TRACE(done);
      const std::string name = step.change + 1;
      if (step.change[0] == '+') hold.hold(name);
      else hold.release(name);
      EXPECT_EQ(hold.held(), step.held);
      EXPECT_EQ(hold.held_by(name), step.change[0] == '+');
    }
  }
}

}  // namespace
