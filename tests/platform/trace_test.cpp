/*
 * Checks the text that a Trace writes while an App runs: one line per event, starting with the
 * frame number and the microseconds since the start. The fixture's App is given a Trace that
 * writes into a string stream, and the tests drive scenes, sounds, prefs and the log by hand, then
 * compare the lines. Events between two frames carry the stamp of the frame before them, while a
 * commit carries that of the frame that makes it. The last test covers the number format that
 * keeps traced values exact.
 */
#include "platform/core/trace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace {

// getline yields nothing after a final line break, so a trace that ends with one gives no empty
// last entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// One scene whose start plays a sound, starts a tween and writes the store out of key order.
struct TraceTest : ::testing::Test {
  // The order matters: members are destroyed from the last to the first, so the app goes before
  // the trace it points to, and the trace before the stream it writes to.
  std::ostringstream out;
  plat::Trace trace{out};
  std::unique_ptr<plat::App> app;

  void SetUp() override {
    plat::AppConfig config;
    config.trace = &trace;
    app = std::make_unique<plat::App>(std::move(config));
    app->register_scene(3, "Table", [](plat::Scene& scene) {
      plat::Object& card = scene.create("S14");
      card.transform.position = {1, 2, 0};
      scene.tweens().move(card, {0.1f, -3, 13}, 0.2, plat::Ease::ease_in_quad, 2);
      scene.tweens().scale(card, {0, 0, 0}, 0);
    });
  }
};

TEST_F(TraceTest, EachEngineEventIsOneLineStampedWithFrameAndMicroseconds) {
  app->load(3);
  const plat::SoundId tap = app->audio().load("tap");
  // 1/60 s is 16667 microseconds when rounded, and two frames make 33333. The three prefs set
  // after this frame are saved together at the next, in one line sorted by key and not in the
  // order they were set.
  app->frame(1.0 / 60);
  app->audio().play(tap, 0.9f);
  app->prefs().set_int("TURN", 2);
  app->prefs().set_float("volumePref", 0.5f);
  app->prefs().set_int("NOG", 7);
  app->log().write("deal done");
  app->frame(1.0 / 60);
  EXPECT_EQ(lines_of(out.str()), (std::vector<std::string>{
                                     "0 0 load Table 3",
                                     "0 0 tween S14 move from (1,2,0) to (0.1,-3,13) over 0.2 ease_in_quad x2",
                                     "0 0 tween S14 scale from (1,1,1) to (0,0,0) over 0 linear x1",
                                     "1 16667 sound tap volume 0.9",
                                     "1 16667 log deal done",
                                     "2 33333 commit NOG=7 TURN=2 volumePref=0.5f",
                                 }));
  EXPECT_EQ(trace.lines(), 6u);
}

TEST_F(TraceTest, AFailedCommitIsTracedAndSoIsItsRetry) {
  class RefusingOnce : public plat::PrefBackend {
   public:
    std::map<std::string, plat::PrefValue> load_all() override { return {}; }
    // The count is compared before it goes up, so the first call gives 0 > 0 and fails, and later
    // ones succeed.
    bool commit(const plat::PrefChanges&) override { return refused++ > 0; }
    int refused = 0;
  };
  plat::AppConfig config;
  config.prefs = std::make_shared<RefusingOnce>();
  config.trace = &trace;
  // The new App is built before the assignment destroys the one from SetUp. The stamped lines
  // below show that the old one's end does not detach the trace from its successor.
  app = std::make_unique<plat::App>(std::move(config));
  app->prefs().set_int("NOG", 1);
  // The frame's delta is capped at 0.1 s; the kept save waits a second for its next try.
  for (int i = 0; i < 12; ++i) app->frame(0.5);
  const auto lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "1 100000 commit NOG=1 failed");
  EXPECT_EQ(lines[1], "1 100000 log prefs: could not save 1 changes; keeping them to try again");
  EXPECT_EQ(lines[2], "12 1200000 commit NOG=1");
  EXPECT_EQ(lines[3], "12 1200000 log prefs: saved after 1 failed attempts");
}

TEST_F(TraceTest, TheLogIsHeardByTheTraceWithoutASinkOfItsOwn) {
  EXPECT_TRUE(app->log().enabled());
  EXPECT_FALSE(plat::App().log().enabled());
}

TEST_F(TraceTest, AnAppGoneLeavesTheTraceUnstamped) {
  app.reset();
  EXPECT_EQ(trace.attached(), nullptr);
  // With no app to ask for a frame or a time, dashes take the place of both numbers and the line
  // is still written.
  trace.write("after");
  EXPECT_EQ(out.str(), "- - after\n");
}

TEST(TraceNumbers, ReadBackAsTheSameValue) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0.2, "0.2"}, Case{0.1 + 0.2, "0.30000000000000004"}, Case{-0.0, "-0"},
                        Case{double(0.102f), "0.10199999809265137"}, Case{1e-9, "1e-09"}})
    EXPECT_EQ(plat::exact(c.value), c.text);
  // As a float, 0.102 needs just these digits to read back the same. Widened to double, as in the
  // loop above, the same value needs seventeen.
  EXPECT_EQ(plat::exact(0.102f), "0.102");
  EXPECT_EQ(plat::exact(plat::Vec3{7.6f, -0.7f, 13}), "(7.6,-0.7,13)");
}

}  // namespace
