// Starts the monkey's program itself: its answers to bad options, and a run whose starts of the
// game find no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_command.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using support::Outcome;

Outcome run(const std::string& env, const std::string& args) {
  return support::run_command(env + " " SPADETRICKS_MONKEY_EXE " " + args + " 2>&1");
}

std::string last_line(const std::string& s) {
  const auto end = s.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const auto start = s.find_last_of('\n', end);
  return s.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

TEST(MonkeyProgram, BadOptionsAreExplainedAndExitWithTwo) {
  // The game's own options are not the monkey's: it plays by itself.
  for (const char* args : {"--minutes 0", "--minutes soon", "--seed -1", "--seed 0x10", "--size 12x", "--autoplay",
                           "--quit-after 5", "--no-such-option"}) {
    const Outcome r = run("SDL_VIDEODRIVER=no_such_driver", args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_FALSE(r.output.empty()) << args;
  }
}

TEST(MonkeyProgram, AStartGivenNoRunToPlayIsRefused) {
  for (const char* plan : {"''", "1,2", "0,-5,0,3", "0,60,0,3,9", "x,60,0,3"}) {
    const Outcome r = run("SDL_VIDEODRIVER=no_such_driver", std::string("--seed 1 --monkey-run ") + plan);
    EXPECT_EQ(r.status, 2) << plan << "\n" << r.output;
  }
}

TEST(MonkeyProgram, HelpNamesItsOptions) {
  const Outcome help = run("", "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--seed", "--minutes", "--prefs", "--size", "--log"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
  EXPECT_EQ(help.output.find("--monkey-run"), std::string::npos) << help.output;
}

// The supervisor starts the program again as one start of the game; with no display that start
// says so and ends with 1, the run ends with it, and the fresh store's folder goes too.
TEST(MonkeyProgram, AStartWithoutADisplayEndsTheRunAndLeavesNothingBehind) {
  const support::ScratchDir dir("spadetricks-monkey-test");
  const Outcome r = run("TMPDIR=" + dir.path().string() + " SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy",
                        "--seed 3 --minutes 0.1");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("no_such_driver"), std::string::npos) << r.output;
  const std::string summary = last_line(r.output);
  EXPECT_EQ(summary.rfind("desktop monkey seed 3: ", 0), 0u) << r.output;
  EXPECT_NE(summary.find(" 1 starts (0 closed, 0 killed, 0 stores checked), 0 frames"), std::string::npos) << summary;
  EXPECT_TRUE(fs::is_empty(dir.path())) << r.output;
}

}  // namespace
