// Starts the game program itself: its answers to bad options, a missing display and a short
// offscreen run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_command.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using support::Outcome;

// The game program with stdout and stderr together.
Outcome run(const std::string& env, const std::string& args) {
  // The shell splits args at spaces, so one string can carry several options. The env text stands
  // before the program, either as assignments or as a whole env command that removes variables.
  return support::run_command(env + " " SPADETRICKS_EXE " " + args + " 2>&1");
}

int lines(const std::string& s) {
  int n = 0;
  // Only newlines count, so a last line without one is left out: "a\nb" gives 1.
  for (char c : s) n += c == '\n';
  return n;
}

TEST(Program, WithoutADisplayItNamesWhatIsMissingInOneLineAndExitsWithOne) {
  const support::ScratchDir dir("spadetricks-program-test");
  // The first case asks for a driver that does not exist; the second strips the display variables,
  // so SDL has to choose a driver and finds no display.
  const struct {
    const char* env;
    const char* named;
  } cases[] = {
      {"SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy", "no_such_driver"},
      {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy", "DISPLAY"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.env, "--prefs " + (dir / "p.sqlite").string());
    EXPECT_EQ(r.status, 1) << c.env;
    EXPECT_EQ(lines(r.output), 1) << r.output;
    EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
  }
}

TEST(Program, BadOptionsAreExplainedAndExitWithTwo) {
  const char* cases[] = {
      "--size 12x",          "--size wide",       "--size 100x100", "--no-such-option",
      "--fullscreen --windowed", "--quit-after -1", "--quit-after soon", "--screenshot-every 2",
      "--seed many",     "--start-scene 6",   "--start-scene menu", "--pref speedPref",
      "--pref =1",       "--pref NOG=eleven", "--pref speedPref=1.0x", "--pref NO_SUCH_KEY=1",
      "--pref NOG=13",   "--pref FOUR_COLOUR_DECK=2", "--pref YOUR_SCORE12=1", "--shot-when PlayButton",
      "--press Return",  "--press NoSuchKey@1", "--press tap:@1", "--press Return@", "--press point:@1",
      "--human clever",  "--monkey",          "--minutes 1",
  };
  for (const char* args : cases) {
    const Outcome r = run("SDL_VIDEODRIVER=no_such_driver", args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_FALSE(r.output.empty()) << args;
  }
}

TEST(Program, ANumberOutOfRangeIsExplainedInAShortLine) {
  // The last case gives a screenshot folder too, so that the zero is the only thing left to
  // complain about.
  for (const char* args : {"--quit-after 0", "--quit-after -1", "--screenshot-every 0 --screenshot-dir /tmp"}) {
    const Outcome r = run("SDL_VIDEODRIVER=no_such_driver", args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.output.find("expected a number above 0"), std::string::npos) << r.output;
    EXPECT_LT(r.output.size(), 200u) << r.output;
  }
}

TEST(Program, VersionAndHelpAnswerAndExitWithZero) {
  const Outcome version = run("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.output.find("spadetricks"), std::string::npos);
  EXPECT_NE(version.output.find("Copyright 2026–2027 the spadetricks authors\n"), std::string::npos) << version.output;
  EXPECT_NE(version.output.find("MIT licence"), std::string::npos) << version.output;
  const Outcome help = run("", "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--size", "--fullscreen", "--prefs", "--pref", "--seed", "--autoplay", "--quit-after",
                             "--start-scene", "--screenshot-dir", "--screenshot-every", "--shot-when", "--press"})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

TEST(Program, AnOffscreenRunQuitsAfterItsTimeAndLeavesScreenshots) {
  const support::ScratchDir dir("spadetricks-program-test");
  // Pictures fall due at 0.2 s and 0.4 s; the third would come at 0.6 s, after the run has ended
  // at 0.5 s.
  const Outcome r = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                    "--size 640x360 --prefs " + (dir / "p.sqlite").string() + " --quit-after 0.5 --screenshot-dir " +
                        (dir / "shots").string() + " --screenshot-every 0.2");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::is_regular_file(dir / "shots" / "shot-0001.png"));
  EXPECT_TRUE(fs::is_regular_file(dir / "shots" / "shot-0002.png"));
  EXPECT_FALSE(fs::exists(dir / "shots" / "shot-0003.png")) << "0.6 s is after the end";
  EXPECT_TRUE(fs::is_regular_file(dir / "p.sqlite"));
}

// A demo or a scripted run given no store leaves the player's own alone; a plain run uses it.
TEST(Program, AScriptedRunWithoutAStoreLeavesThePlayersStoreAlone) {
  const struct {
    const char* args;
    bool uses_players_store;
  } cases[] = {
      {"", true},
      {"--autoplay --seed 3", false},
      {"--screenshot-dir shots", false},
      {"--screenshot-dir shots --shot-when PlayButton", false},
      {"--press Escape@0.1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const support::ScratchDir dir("spadetricks-program-test");
    const std::string env = "cd " + dir.path().string() + " && HOME=" + dir.path().string() + " XDG_DATA_HOME=" +
                            (dir / "data").string() + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    const Outcome r = run(env, std::string("--size 640x360 --quit-after 0.3 ") + c.args);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(fs::exists(dir / "data/spadetricks/prefs.sqlite"), c.uses_players_store) << r.output;
  }
}

// Scripted presses come through the window's events in order, each at its moment, and the
// pictures wait for the last of them.
TEST(Program, ScriptedPressesArriveInOrderAndThePicturesWaitForTheLast) {
  const struct {
    const char* args;
    const char* picture;
    bool taken;
  } cases[] = {
      // The Table tab, a box on its page, then the back key: the main menu shows.
      {"--start-scene 3 --press tap:SettingsTableTab@SettingsTitle,tap:SHUFFLE_BETWEEN_DEALS@SettingsTablePage,"
       "Escape@SettingsTablePage",
       "PlayButton", true},
      {"--start-scene 4 --press Escape@0.3", "PlayButton", true},
      // The settings show from the start, but their picture waits for a press that leaves them.
      {"--start-scene 3 --press Escape@0.5", "SettingsTitle", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const support::ScratchDir dir("spadetricks-program-test");
    const Outcome r = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                          "--size 640x360 --log --quit-after 3 --prefs " + (dir / "p.sqlite").string() +
                              " --screenshot-dir " + (dir / "shots").string() + " --shot-when " + c.picture + " " +
                              c.args);
    // A picture never taken ends the run with 1, naming it.
    EXPECT_EQ(r.status, c.taken ? 0 : 1) << r.output;
    EXPECT_EQ(fs::is_regular_file(dir / "shots" / (std::string(c.picture) + ".png")), c.taken) << r.output;
    EXPECT_EQ(r.output.find("no picture taken of " + std::string(c.picture)) != std::string::npos, !c.taken) << r.output;
  }
}

// The last "window WxH at X,Y" line of a logged run.
std::string window_line(const std::string& output) {
  std::string last;
  // The step of 7 is the length of "window ", and it is also taken after a continue, so the search
  // moves past every match.
  for (std::size_t at = 0; (at = output.find("window ", at)) != std::string::npos; at += 7) {
    // A match in the middle of a line is skipped; testing at against 0 first keeps the look at the
    // character before it inside the string.
    if (at != 0 && output[at - 1] != '\n') continue;
    // If no newline follows, find gives npos and the length becomes huge, which substr cuts to the
    // end of the output.
    last = output.substr(at, output.find('\n', at) - at);
  }
  return last;
}

TEST(Program, TheWindowComesBackWhereAndAsItWasAndCentredOffEveryDisplay) {
  const support::ScratchDir dir("spadetricks-program-test");
  const std::string prefs = " --log --quit-after 0.1 --prefs " + (dir / "p.sqlite").string();
  // Each run starts from what the run before it left in the store.
  const struct {
    std::string args, window;
  } runs[] = {
      {"--size 800x600", "window 800x600 at 112,84"},  // centred on the offscreen driver's 1024x768
      {"", "window 800x600 at 112,84"},
      {"--pref windowX=30 --pref windowY=40", "window 800x600 at 30,40"},
      {"", "window 800x600 at 30,40"},
      {"--pref windowX=5000", "window 800x600 at 112,84"},  // on a display that has gone
      // partly off the left, as a 1280x720 window centred on this 1024x768 display stood
      {"--pref windowX=-128 --pref windowY=24", "window 800x600 at 112,84"},
      {"--pref windowX=224 --pref windowY=168", "window 800x600 at 224,168"},  // flush with the corner
      {"--pref windowX=225 --pref windowY=168", "window 800x600 at 112,84"},   // a pixel past
      {"--size 640x360 --fullscreen", "window 640x360 at 112,84, fullscreen"},
      {"", "window 640x360 at 112,84, fullscreen"},
      {"--windowed", "window 640x360 at 112,84"},
  };
  for (const auto& r : runs) {
    const Outcome o = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", r.args + prefs);
    EXPECT_EQ(o.status, 0) << r.args << "\n" << o.output;
    EXPECT_EQ(window_line(o.output), r.window) << r.args;
  }
}

// "Full screen" on the main menu toggles the window as F11 does, and the next run comes back as the
// window was left (where the offscreen driver puts a window back is its own affair).
TEST(Program, TheFullScreenButtonTogglesTheWindowAsF11Does) {
  const support::ScratchDir dir("spadetricks-program-test");
  const std::string prefs = " --size 640x360 --log --quit-after 1 --prefs " + (dir / "p.sqlite").string();
  const struct {
    std::string args;
    bool full;
  } runs[] = {
      {"--press tap:FullscreenButton@PlayButton", true},
      {"--press tap:FullscreenButton@PlayButton", false},
      {"--press F11@PlayButton", true},
      {"--press tap:FullscreenButton@PlayButton", false},
  };
  for (const auto& r : runs) {
    const Outcome o = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", r.args + prefs);
    ASSERT_EQ(o.status, 0) << r.args << "\n" << o.output;
    const std::string next = window_line(run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", prefs).output);
    EXPECT_EQ(next.find(", fullscreen") != std::string::npos, r.full) << r.args << ": " << next;
  }
}

}  // namespace
