/*
 * Exercises scenes, cloning, hit tests, controls, the camera and the grid in a headless game, by
 * stepping frames or tapping and then reading the state. The fixture registers two scenes, and
 * load() starts the first, filling it through the `build` function; a test with its own `build`
 * must therefore set it before calling load(). Objects created after load() go straight into the
 * running scene. The camera test needs no scene and works on a Camera of its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "support/headless_game.h"

namespace {

// Counts its lifecycle calls. The name is copied in start() to show whether an object was already
// named when it started.
struct Counter : plat::Cloneable<Counter> {
  int starts = 0, updates = 0, awakes = 0;
  std::string name_at_start;
  void awake() override { ++awakes; }
  void start() override {
    ++starts;
    name_at_start = object().name;
  }
  void update() override { ++updates; }
};

struct Single : plat::Component {};

struct SceneTest : ::testing::Test {
  support::HeadlessGame game;
  std::function<void(plat::Scene&)> build = [](plat::Scene&) {};
  void load() {
    game.app().register_scene(0, "test", [this](plat::Scene& s) { build(s); });
    game.app().register_scene(1, "other", [](plat::Scene& s) { s.create("x"); });
    // The tests use the scene right after this call, so the first load has to take effect at once,
    // unlike a load asked for while a scene is running.
    game.app().load(0);
  }
};

TEST_F(SceneTest, ChildTransformsComposeWithTheirParent) {
  load();
  auto& parent = game.scene().create("parent");
  parent.transform.position = {2, 1, 0};
  parent.transform.scale = {2, 2, 1};
  auto& child = game.scene().create("child", &parent);
  child.transform.position = {1, 0.5f, 3};
  // The child's position is scaled by the parent and then moved by it: x = 2 + 2 * 1 = 4, y = 1 +
  // 2 * 0.5 = 2, z = 0 + 1 * 3 = 3.
  const plat::Vec3 w = child.world_position();
  EXPECT_FLOAT_EQ(w.x, 4);
  EXPECT_FLOAT_EQ(w.y, 2);
  EXPECT_FLOAT_EQ(w.z, 3);
  parent.transform.scale = {0, 0, 0};
  EXPECT_FALSE(plat::Scene::shown(child));  // a panel at scale 0 hides all it holds
}

TEST_F(SceneTest, FindReturnsTheSingleInstanceAndNullWhenThereIsNone) {
  build = [](plat::Scene& s) { s.create("holder").add<Single>(); };
  load();
  ASSERT_NE(game.find<Single>(), nullptr);
  EXPECT_EQ(game.find<Single>()->object().name, "holder");
  EXPECT_EQ(game.find<Counter>(), nullptr);
}

TEST_F(SceneTest, ClonesCopyTheTemplateAndStartAfterTheyAreNamed) {
  load();
  auto& tmpl = game.scene().create_template("card");
  tmpl.add<Counter>();
  tmpl.add<plat::Collider>().width = 1;
  tmpl.tag = "T";
  auto& copy = game.scene().clone(tmpl, {1, 2, 3}, 90);
  // Renamed after clone() has returned: start() waits for the next frame, so it sees "S14" and not
  // the template's name.
  copy.name = "S14";
  EXPECT_EQ(copy.get<Counter>()->starts, 0);
  game.step();
  EXPECT_EQ(copy.get<Counter>()->starts, 1);
  EXPECT_EQ(copy.get<Counter>()->name_at_start, "S14");
  EXPECT_EQ(copy.tag, "T");
  EXPECT_FLOAT_EQ(copy.transform.rotation_z, 90);
  EXPECT_EQ(tmpl.get<Counter>()->starts, 0);  // a template never runs
  EXPECT_EQ(tmpl.get<Counter>()->updates, 0);
  // Lookups by name pass over templates, so one cannot be mistaken for an object in play.
  EXPECT_EQ(game.scene().find_object("card"), nullptr);
}

TEST_F(SceneTest, DestroyedObjectsStopUpdatingAndLeaveTheScene) {
  load();
  auto& o = game.scene().create("o");
  auto& c = o.add<Counter>();
  game.step();
  EXPECT_EQ(c.updates, 1);
  game.scene().destroy(o);
  // Lookups stop finding the object as soon as destroy() is called, before another frame runs. The
  // reference `c` is not read after that, as its component may be gone.
  EXPECT_EQ(game.scene().find_object("o"), nullptr);
  game.step();
  EXPECT_EQ(game.scene().find<Counter>(), nullptr);
}

TEST_F(SceneTest, ALoadReplacesTheSceneAtTheEndOfTheFrame) {
  load();
  game.app().load("other");
  EXPECT_EQ(game.app().scene_index(), 0);
  game.step();
  EXPECT_EQ(game.app().scene_index(), 1);
  EXPECT_NE(game.scene().find_object("x"), nullptr);
}

TEST_F(SceneTest, HitTestFindsTheTopMostColliderUnderThePoint) {
  load();
  auto make = [&](const char* name, float x, int order, float z) -> plat::Object& {
    auto& o = game.scene().create(name);
    o.transform.position = {x, 0, z};
    o.add<plat::Collider>();
    o.add<plat::Picture>().order = order;
    return o;
  };
  make("low", 0, 1, 0);
  make("high", 0.2f, 2, 5);
  make("far", 5, 0, 0);
  // x = 0.1 lies in both boxes, and the one with order 2 is returned. x = -0.45 is within 0.5 of
  // "low" but 0.65 away from "high", so "low" answers.
  EXPECT_EQ(game.scene().hit_test({0.1f, 0, 0})->name, "high");
  EXPECT_EQ(game.scene().hit_test({-0.45f, 0, 0})->name, "low");
  EXPECT_EQ(game.scene().hit_test({3, 3, 0}), nullptr);
  // A card turned a quarter is hit across its rotated box.
  auto& turned = make("turned", -5, 0, 0);
  turned.get<plat::Collider>()->height = 1.4f;
  // The turn lays the height of 1.4 along x, reaching 0.7 to each side: 0.6 to the left is a hit.
  // The smaller width now lies along y, so 0.6 upwards is a miss.
  turned.transform.rotation_z = 90;
  ASSERT_NE(game.scene().hit_test({-5.6f, 0, 0}), nullptr);
  EXPECT_EQ(game.scene().hit_test({-5.6f, 0, 0})->name, "turned");
  EXPECT_EQ(game.scene().hit_test({-5, 0.6f, 0}), nullptr);
}

TEST_F(SceneTest, APressOnAControlIsTakenByItAndNeverReachesTheWorld) {
  int clicks = 0;
  load();
  auto& card = game.scene().create("card");
  card.add<plat::Collider>();
  auto& panel = game.scene().create("panel");
  panel.ui = true;
  auto& btn_obj = game.scene().create("ok", &panel);
  auto& btn = btn_obj.add<plat::Button>();
  btn.on_click = [&] { ++clicks; };
  // The card and the button both lie at the origin, so this one tap could hit either.
  game.tap({0, 0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(game.app().input().pointer_went_down());
  // Hidden by its panel's zero scale, the button lets the press through to the card.
  panel.transform.scale = {0, 0, 0};
  game.tap({0, 0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(game.app().input().pointer_went_down());
  // Pressing by name obeys the same rule: a hidden button refuses and returns false.
  EXPECT_FALSE(game.press("ok"));
}

TEST_F(SceneTest, SlidersTogglesAndDropdownsAnswerPresses) {
  load();
  auto& s_obj = game.scene().create("slider");
  s_obj.transform.position = {0, 2, 0};
  auto& slider = s_obj.add<plat::Slider>();
  slider.width = 4;
  // The slider is centred on x = 0 and 4 wide, so it spans -2 to 2; a press at 1 gives (1 + 2) / 4
  // = 0.75.
  game.tap({1, 2, 0});
  EXPECT_NEAR(slider.value, 0.75f, 0.01f);

  auto& t_obj = game.scene().create("toggle");
  auto& toggle = t_obj.add<plat::Toggle>();
  game.tap({0, 0, 0});
  EXPECT_TRUE(toggle.is_on);

  auto& d_obj = game.scene().create("dropdown");
  d_obj.transform.position = {0, -2, 0};
  auto& dd = d_obj.add<plat::Dropdown>();
  dd.options = {"0", "1", "2"};
  int changed = -1;
  dd.on_change = [&](int i) { changed = i; };
  game.tap({0, -2, 0});
  EXPECT_TRUE(dd.open);
  // 0.5 down from the centre is the lower edge of the closed control, and 1.5 rows of height 1
  // below that is the middle of the second row, which has index 1.
  game.tap({0, -2 - 0.5f - 1.5f, 0});  // the second row of the open list
  EXPECT_FALSE(dd.open);
  EXPECT_EQ(dd.selected, 1);
  EXPECT_EQ(changed, 1);
  dd.interactable = false;
  game.tap({0, -2, 0});
  EXPECT_FALSE(dd.open);
}

TEST_F(SceneTest, TheWholeViewIsLetterboxedIntoAnyWindow) {
  using plat::Camera;
  plat::Camera cam;
  struct Case {
    int w, h;
    bool portrait;  // taller than wide: the 9:16 view
  };
  // 500x501 and 501x500 lie on either side of the change of view. The square 600x600 counts as
  // landscape, so portrait needs a height strictly greater than the width.
  for (Case c : {Case{1280, 720, false}, Case{800, 600, false}, Case{1920, 1080, false}, Case{720, 1280, true},
                 Case{2560, 1080, false}, Case{320, 180, false}, Case{390, 844, true}, Case{360, 640, true},
                 Case{500, 501, true}, Case{501, 500, false}, Case{600, 600, false}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    cam.screen_width = c.w;
    cam.screen_height = c.h;
    ASSERT_EQ(cam.portrait(), c.portrait);
    const float view_w = c.portrait ? Camera::portrait_width : Camera::view_width;
    const float view_top = c.portrait ? Camera::portrait_top : Camera::view_top;
    const float view_bottom = c.portrait ? Camera::portrait_bottom : Camera::view_bottom;
    const plat::Vec3 centre = cam.screen_to_world(c.w / 2.0f, c.h / 2.0f);
    EXPECT_NEAR(centre.x, 0, 1e-4);
    // The middle of the window shows the middle of the view, whose y need not be 0 because top and
    // bottom are separate limits.
    EXPECT_NEAR(centre.y, (view_top + view_bottom) / 2, 1e-4);
    float left, top, right, bottom;
    cam.world_to_screen({-view_w / 2, view_top, 0}, left, top);
    cam.world_to_screen({view_w / 2, view_bottom, 0}, right, bottom);
    EXPECT_GE(left, -0.5f);
    EXPECT_GE(top, -0.5f);
    EXPECT_LE(right, c.w + 0.5f);
    EXPECT_LE(bottom, c.h + 0.5f);
    // It fills the window one way: bars on two sides at most.
    EXPECT_TRUE(std::fabs(right - left - c.w) < 1 || std::fabs(bottom - top - c.h) < 1);
    // Takes a corner of the view to the screen and back, so the two conversions must be inverses
    // of each other.
    const plat::Vec3 back = cam.screen_to_world(right, top);
    EXPECT_NEAR(back.x, view_w / 2, 1e-3);
    EXPECT_NEAR(back.y, view_top, 1e-3);
  }
}

TEST_F(SceneTest, GridLaysChildrenOutInRowsInCreationOrder) {
  load();
  auto& grid_obj = game.scene().create("grid");
  auto& grid = grid_obj.add<plat::Grid>();
  grid.columns = 5;
  grid.cell_width = 2;
  grid.cell_height = 1;
  std::vector<plat::Object*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(&game.scene().create("c", &grid_obj));
  // The grid places its children during a frame, so their positions are read after one.
  game.step();
  // A cell's centre is at (column + 0.5) * 2: the fifth child, in column 4, is at 9. The sixth
  // wraps to column 0 of the second row, giving x = 1 and y = -(1 + 0.5) * 1 = -1.5.
  EXPECT_FLOAT_EQ(cells[4]->transform.position.x, 9);
  EXPECT_FLOAT_EQ(cells[5]->transform.position.x, 1);
  EXPECT_FLOAT_EQ(cells[5]->transform.position.y, -1.5f);
}

}  // namespace
