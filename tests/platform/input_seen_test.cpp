// A key or a press counts for what was on the screen when it was made: a dialog takes keys once it
// has shown open, presses once it has shown at all, and nothing meant for what showed before it
// reaches it or what it covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "support/headless_game.h"

namespace {

// What reaches the scene beside the dialog's button: the keys no control took, letters and presses
// on the table.
struct Table : plat::Component {
  std::vector<plat::KeyPress> keys;
  std::string letters;
  int presses = 0;
  void update() override {
    for (const plat::KeyPress& k : app().input().keys()) keys.push_back(k);
    if (app().input().pointer_went_down()) ++presses;
  }
  void on_key(char letter) override { letters += letter; }
};

struct InputSeenTest : ::testing::Test {
  support::HeadlessGame game;
  Table* table = nullptr;
  plat::Object* dialog = nullptr;
  int clicks = 0;

  void SetUp() override {
    game.app().register_scene(0, "seen", [this](plat::Scene& s) {
      table = &s.create("Table").add<Table>();
      dialog = &s.create("Dialog");
      dialog->ui = true;
      dialog->transform.scale = {0, 0, 0};
      auto& img = dialog->add<plat::Image>();
      img.width = 4;
      img.height = 3;
      auto& ok = s.create("Ok", dialog).add<plat::Button>();
      ok.is_default = true;
      ok.on_click = [this] { ++clicks; };
    });
    game.app().load(0);
    game.step();
  }
  // The frame on the screen now: what is made before the next frame sees it.
  std::int64_t shown() { return game.app().frame_count(); }
  void open(double seconds) {
    plat::open_panel(*dialog, {1, 1, 1}, seconds);
    game.step();
  }
  void enter(std::int64_t seen = plat::kSeenNow) {
    game.app().input().push_key({plat::Key::enter, 0, seen});
    game.step();
  }
  void press_on_dialog(std::int64_t seen) {
    float sx = 0, sy = 0;
    game.app().input().camera.world_to_screen({0, 0, 0}, sx, sy);
    game.app().input().push({plat::PointerEvent::Type::down, sx, sy, seen});
    game.app().input().push({plat::PointerEvent::Type::up, sx, sy, seen});
    game.step();
  }
};

TEST_F(InputSeenTest, AKeyReachesADialogOnlyOnceItHasShownOpen) {
  open(1.0);
  const std::int64_t growing = shown();
  enter();
  game.app().key('x');
  game.step();
  EXPECT_EQ(clicks, 0) << "the dialog is still growing";
  EXPECT_TRUE(table->keys.empty()) << "nor does the key go to what the dialog covers";
  EXPECT_EQ(table->letters, "");

  ASSERT_TRUE(game.run_until([&] { return dialog->transform.scale.x == 1; }, 2));
  const std::int64_t open_from = shown();  // the first frame that showed it open
  game.run_for(0.5);
  struct Case {
    const char* what;
    std::int64_t seen;
    int clicks;
  };
  const std::vector<Case> cases = {{"made while it grew", growing, 0},
                                   {"made a frame before it showed open", open_from - 1, 0},
                                   {"made once it showed open", open_from, 1},
                                   {"made just now", plat::kSeenNow, 2}};
  for (const Case& c : cases) {
    enter(c.seen);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
  EXPECT_TRUE(table->keys.empty());
  game.app().key('x', open_from - 1);
  EXPECT_EQ(table->letters, "");
  game.app().key('x');
  EXPECT_EQ(table->letters, "x");
}

TEST_F(InputSeenTest, APressMadeBeforeADialogShowedReachesNeitherItNorWhatIsUnderIt) {
  const std::int64_t before = shown();
  open(0);
  press_on_dialog(before);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(table->presses, 0);
  press_on_dialog(shown());
  EXPECT_EQ(clicks, 1);
  // Closed, it takes nothing: the same old press goes to the table as made.
  dialog->transform.scale = {0, 0, 0};
  game.step();
  press_on_dialog(before);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(table->presses, 1);
}

TEST_F(InputSeenTest, WithNoDialogInFrontAKeyCountsWhenItWasMade) {
  const std::int64_t before = shown();
  game.run_for(0.5);
  enter(before);
  ASSERT_EQ(table->keys.size(), 1u);
  EXPECT_EQ(table->keys[0], plat::KeyPress{plat::Key::enter});
}

}  // namespace
