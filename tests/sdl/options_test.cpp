// The game program's number and name options: a value is taken only as written, never wrapped,
// saturated or read in another base, and an error echoes at most the first 80 characters of it.
#include <gtest/gtest.h>

#include <string>

#include "support/run_command.h"
#include "support/scratch_dir.h"

namespace {

using support::Outcome;

// Without a video driver a run that parsed its options ends with 1, one that did not with 2.
Outcome run(const std::string& args) {
  // The arguments enter the command line as they stand, so a caller must itself quote a value that
  // is empty or has spaces. Stderr is joined in because the tests look for the error messages in
  // the output.
  return support::run_command("SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy " SPADETRICKS_EXE " " + args +
                              " 2>&1");
}

TEST(Options, ASeedIsAnUnsignedDecimalFromZeroTo2To64Less1) {
  // The upper bound is exact: 18446744073709551615 is 2^64 - 1 and is taken, one more is refused.
  // Leading zeros do not make a number octal or invalid.
  const struct {
    const char* seed;
    int status;
  } cases[] = {
      {"''", 2},
      {"-1", 2},
      {"+5", 2},
      {"' 5'", 2},
      {"0x10", 2},
      {"1e3", 2},
      {"18446744073709551616", 2},
      {"99999999999999999999", 2},
      {"123456789012345678901234567890123456789012345678901234567890", 2},
      {"0", 1},
      {"007", 1},
      {"18446744073709551615", 1},
  };
  for (const auto& c : cases) {
    const Outcome r = run(std::string("--seed ") + c.seed);
    EXPECT_EQ(r.status, c.status) << c.seed << "\n" << r.output;
    if (c.status == 2) {
      EXPECT_NE(r.output.find("expected a whole number"), std::string::npos) << r.output;
    }
  }
}

TEST(Options, AWindowSizePastAnIntIsRefusedNotWrapped) {
  // 4294967616 is 2^32 + 320 and 4294967476 is 2^32 + 180, so cut to 32 bits the first two would
  // pass for 320x720 and 1280x180.
  for (const char* size : {"4294967616x720", "1280x4294967476", "-1280x720", "+1280x720", "1280x 720", "1280x720x1"}) {
    const Outcome r = run(std::string("--size '") + size + "'");
    EXPECT_EQ(r.status, 2) << size << "\n" << r.output;
  }
  // The same 320 and 180 written plainly are taken, so the first two refusals are not for a size
  // too small.
  EXPECT_EQ(run("--size 320x180").status, 1);
}

TEST(Options, APictureIsTakenOfAnObjectByItsNameAlone) {
  // A picture's file is named after its object, so a slash or ".." could lead out of the
  // screenshot folder.
  for (const char* name : {"../PlayButton", "shots/PlayButton", "..", "/etc/passwd"}) {
    const Outcome r = run(std::string("--screenshot-dir /tmp --shot-when '") + name + "'");
    EXPECT_EQ(r.status, 2) << name << "\n" << r.output;
  }
}

TEST(Options, APictureOfWhatNeverShowsEndsTheRunWithOneNamingIt) {
  const support::ScratchDir dir("spadetricks-options");
  const Outcome r = support::run_command("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " SPADETRICKS_EXE
                                         " --quit-after 0.5 --prefs " + (dir / "p.sqlite").string() +
                                         " --screenshot-dir " + (dir / "shots").string() +
                                         " --shot-when PlayButton,NoSuchObject 2>&1");
  EXPECT_EQ(r.status, 1) << r.output;
  // The whole output is compared, so PlayButton, which did show, must not be named as well.
  EXPECT_EQ(r.output, "spadetricks: no picture taken of NoSuchObject: never shown at rest\n");
}

TEST(Options, AnOverlongValueIsEchoedByItsFirstEightyCharacters) {
  const std::string digits(100000, '7');
  for (const char* option : {"--size", "--seed", "--human", "--start-scene", "--quit-after"}) {
    const Outcome r = run(std::string(option) + " " + digits);
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_LT(r.output.size(), 400u) << option << ": " << r.output.substr(0, 400);
    // Eighty sevens in a row are allowed; 81 would mean the echo was cut too late.
    EXPECT_EQ(r.output.find(std::string(81, '7')), std::string::npos) << option;
  }
}

}  // namespace
