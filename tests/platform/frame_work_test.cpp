// The frame visits only the components with per-frame work and remembers what it looks up; these
// tests hold it to the order and the answers of a frame that asked every object afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "support/headless_game.h"

namespace {

// Notes each update in a shared log; optionally switches another object off while it runs.
struct Noter : plat::Component {
  std::vector<std::string>* log = nullptr;
  std::string label;  // the object's name when empty
  plat::Object* switch_off = nullptr;
  void update() override {
    log->push_back(label.empty() ? object().name : label);
    if (switch_off) switch_off->active = false;
  }
};

struct Quiet : plat::Component {};

struct FrameWorkTest : ::testing::Test {
  support::HeadlessGame game;
  std::vector<std::string> log;
  void SetUp() override {
    game.app().register_scene(0, "test", [](plat::Scene&) {});
    game.app().load(0);
  }
  Noter& noter(plat::Object& o) {
    auto& n = o.add<Noter>();
    n.log = &log;
    return n;
  }
};

TEST_F(FrameWorkTest, UpdatesFollowObjectCreationWhateverTheOrderComponentsStartedIn) {
  auto& first = game.scene().create("first");
  auto& second = game.scene().create("second");
  noter(second);
  first.add<Quiet>();
  game.step();
  noter(first);  // starts a frame after the object created later
  log.clear();
  game.step();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FrameWorkTest, ComponentsOfOneObjectUpdateInTheOrderTheyWereAdded) {
  auto& o = game.scene().create("o");
  noter(o).label = "a";
  o.add<Quiet>();
  game.step();
  noter(o).label = "b";
  log.clear();
  game.step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(FrameWorkTest, AnObjectSwitchedOffEarlierInTheFrameIsPassedOverAndOneSwitchedOffLaterIsNot) {
  auto& early = game.scene().create("early");
  auto& late = game.scene().create("late");
  noter(early).switch_off = &late;
  noter(late);
  game.step();
  EXPECT_EQ(log, (std::vector<std::string>{"early"}));

  auto& a = game.scene().create("a");
  auto& b = game.scene().create("b");
  noter(a);
  noter(b).switch_off = &a;
  log.clear();
  game.step();
  EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "b"}));
}

TEST_F(FrameWorkTest, AComponentWithoutUpdateKeepsItsNeighboursUpdating) {
  auto& o = game.scene().create("o");
  o.add<Quiet>();
  noter(o);
  o.add<Quiet>();
  for (int i = 0; i < 3; ++i) game.step();
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(FrameWorkTest, LookupsSeeComponentsAddedAfterThem) {
  auto& o = game.scene().create("o");
  EXPECT_EQ(o.get<plat::Control>(), nullptr);
  EXPECT_EQ(game.scene().control_at({0, 0, 0}), nullptr);
  auto& button = o.add<plat::Button>();
  EXPECT_EQ(o.get<plat::Control>(), &button);  // the first component that is one
  EXPECT_EQ(game.scene().control_at({0, 0, 0}), &button);
  EXPECT_EQ(game.scene().hit_test({0, 0, 0}), nullptr);
  o.add<plat::Collider>();
  EXPECT_EQ(game.scene().hit_test({0, 0, 0}), &o);
}

TEST_F(FrameWorkTest, ADestroyedObjectIsNeitherPressedNorHit) {
  auto& o = game.scene().create("o");
  o.add<plat::Button>();
  o.add<plat::Collider>();
  ASSERT_NE(game.scene().control_at({0, 0, 0}), nullptr);
  ASSERT_EQ(game.scene().hit_test({0, 0, 0}), &o);
  game.scene().destroy(o);
  EXPECT_EQ(game.scene().control_at({0, 0, 0}), nullptr);
  EXPECT_EQ(game.scene().hit_test({0, 0, 0}), nullptr);
  game.step();
  EXPECT_EQ(game.scene().control_at({0, 0, 0}), nullptr);
}

}  // namespace

namespace {

// A loop that draws only on demand must still show a scene that a click loaded, without waiting
// for the next event: the frame after a load is owed to the new scene.
TEST(SceneLoad, ASceneLoadedAtAFramesEndIsOwedTheNextFrameAndOnlyThat) {
  support::HeadlessGame game;
  int drawn_in_second = 0;
  game.app().register_scene(0, "first", [](plat::Scene&) {});
  game.app().register_scene(1, "second", [](plat::Scene&) {});
  game.app().set_renderer([&](plat::Scene& s) { drawn_in_second += s.index() == 1; });
  game.app().load(0);
  game.app().frame(1.0 / 60);
  EXPECT_FALSE(game.app().busy()) << "a still scene, once drawn, needs no frame";
  game.app().load(1);
  game.app().frame(1.0 / 60);  // the load happens at this frame's end, after its drawing
  EXPECT_EQ(drawn_in_second, 0);
  EXPECT_TRUE(game.app().busy()) << "the loaded scene has not been shown";
  game.app().frame(1.0 / 60);
  EXPECT_EQ(drawn_in_second, 1);
  EXPECT_FALSE(game.app().busy());
}

}  // namespace
