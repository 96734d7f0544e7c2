#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/play_hold.h"
#include "table/table_holds.h"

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

// Each step: "ask" and "answer" are the match's; "+name" takes the input, "-name" gives it back and
// "name>other" passes a hold on. After it, the input is on or not.
TEST(CardInput, APanelTakesTheInputOnlyInTheHumansTurnAndItComesBackWhenEveryHolderLetsGo) {
  struct Step {
    const char* change;
    bool on;
  };
  const std::vector<std::vector<Step>> runs = {
      {{"ask", true}, {"+viewer", false}, {"-viewer", true}, {"answer", false}},
      // Taken outside the human's turn, nothing is held: the turn gets its input when it comes.
      {{"+viewer", false}, {"ask", true}, {"-viewer", true}},
      // A second panel opened in the turn holds it too, though the first one holds it already: the
      // input comes back only when both have let go, in either order.
      {{"ask", true}, {"+card", false}, {"+viewer", false}, {"-card", false}, {"-viewer", true}},
      {{"ask", true}, {"+viewer", false}, {"+card", false}, {"-viewer", false}, {"-card", true}},
      // A hold passed on stays until its new holder lets go.
      {{"ask", true}, {"+card", false}, {"card>viewer", false}, {"-card", false}, {"-viewer", true}},
      {{"ask", true}, {"+viewer", false}, {"+viewer", false}, {"-viewer", true}},
  };
  for (const auto& run : runs) {
    CardInput input;
    std::string done;
    for (const Step& step : run) {
      done += std::string(step.change) + " ";
      SCOPED_TRACE(done);
      const std::string change = step.change;
      if (change == "ask") input.ask(0);
      else if (change == "answer") input.answered();
      else if (change[0] == '+') input.take(change.substr(1));
      else if (change[0] == '-') input.give_back(change.substr(1), 0);
      else input.pass(change.substr(0, change.find('>')), change.substr(change.find('>') + 1));
      EXPECT_EQ(input.on(), step.on);
    }
  }
}

}  // namespace
