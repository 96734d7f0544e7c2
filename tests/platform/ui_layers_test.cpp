// The interface layer lies over the world, and a panel opened later over one opened before it: in
// the drawing order, in which control a press goes to, and in what a press can still reach below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "support/headless_game.h"

namespace {

struct UiLayersTest : ::testing::Test {
  support::HeadlessGame game;

  void SetUp() override {
    game.app().register_scene(0, "layers", [](plat::Scene&) {});
    game.app().load(0);
  }
  plat::Scene& scene() { return game.scene(); }

  // A world card with a high drawing order, as cards on the table have.
  plat::Object& card(const std::string& name, plat::Vec3 at) {
    plat::Object& o = scene().create(name);
    o.transform.position = at;
    o.add<plat::Picture>().order = 50;
    o.add<plat::Collider>();
    return o;
  }
  // A dialog: a panel with a titled text and a button, the button's label on a child.
  plat::Object& dialog(const std::string& name, plat::Vec3 at, int& clicks) {
    plat::Object& panel = scene().create(name);
    panel.ui = true;
    panel.transform.position = at;
    auto& img = panel.add<plat::Image>();
    img.width = 4;
    img.height = 3;
    scene().create(name + "Title", &panel).add<plat::Text>();
    plat::Object& button = scene().create(name + "Button", &panel);
    button.transform.position = {0, -1, 0};
    button.add<plat::Button>().on_click = [&clicks] { ++clicks; };
    scene().create(name + "Label", &button).add<plat::Text>();
    return panel;
  }
  // Object names in drawing order, one per drawn component.
  std::vector<std::string> drawn() {
    std::vector<plat::DrawItem> items;
    scene().draw_list(items);
    std::vector<std::string> names;
    for (const plat::DrawItem& i : items) names.push_back(i.object->name);
    return names;
  }
};

TEST_F(UiLayersTest, EveryPanelDrawsAboveAllCardsAndAboveThePanelsOpenedBeforeIt) {
  int a_clicks = 0, b_clicks = 0;
  plat::Object& a = dialog("A", {0, 0, 0}, a_clicks);
  plat::Object& b = dialog("B", {0, 0, 0}, b_clicks);
  card("Card", {0, 0, 0});  // made last, with the highest order of the world
  const std::vector<std::string> by_creation{"Card", "A", "ATitle", "AButton", "ALabel",
                                             "B", "BTitle", "BButton", "BLabel"};
  EXPECT_EQ(drawn(), by_creation);

  plat::open_panel(a, {1, 1, 1}, 0);  // opened after B: now over it, its whole tree at once
  const std::vector<std::string> a_on_top{"Card", "B", "BTitle", "BButton", "BLabel",
                                          "A", "ATitle", "AButton", "ALabel"};
  EXPECT_EQ(drawn(), a_on_top);

  // Raising through a child raises the dialog it belongs to; a world object has no stack.
  scene().bring_to_front(*scene().find_object("BLabel"));
  scene().bring_to_front(*scene().find_object("Card"));
  EXPECT_EQ(drawn(), by_creation);

  b.transform.scale = {0, 0, 0};  // hidden with everything in it
  const std::vector<std::string> only_a{"Card", "A", "ATitle", "AButton", "ALabel"};
  EXPECT_EQ(drawn(), only_a);
}

TEST_F(UiLayersTest, APressOnAPanelGoesToThatPanelOnlyAndNeverReachesWhatIsUnderIt) {
  int low_clicks = 0, high_clicks = 0;
  plat::Object& low = dialog("Low", {0, 0, 0}, low_clicks);
  dialog("High", {0, 1.5f, 0}, high_clicks);  // its panel spans y 0..3, so it covers Low's top half
  plat::Object& covered = card("Covered", {1.5f, 1, 0});
  plat::Object& open = card("Open", {1.5f, -4, 0});
  struct Case {
    const char* where;
    plat::Vec3 at;
    const plat::Control* control;
    const plat::Object* hit;
    bool reaches_table;
  };
  const plat::Control* high_button = scene().find_object("HighButton")->get<plat::Control>();
  const plat::Control* low_button = scene().find_object("LowButton")->get<plat::Control>();
  for (const Case& c : {Case{"the top panel's button", {0, 0.5f, 0}, high_button, nullptr, false},
                        Case{"the top panel over a card", {1.5f, 1, 0}, nullptr, nullptr, false},
                        Case{"the lower panel's button, uncovered", {0, -1, 0}, low_button, nullptr, false},
                        Case{"the lower panel's background", {-1.5f, -1.2f, 0}, nullptr, nullptr, false},
                        Case{"a card no panel covers", {1.5f, -4, 0}, nullptr, &open, true}}) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(scene().control_at(c.at), c.control);
    EXPECT_EQ(scene().hit_test(c.at), c.hit);
    game.tap(c.at);
    EXPECT_EQ(game.app().input().pointer_went_down(), c.reaches_table);
  }
  EXPECT_EQ(high_clicks, 1);
  EXPECT_EQ(low_clicks, 1);

  // Opened again, the lower dialog comes over the other one and takes its presses there.
  plat::open_panel(low, {1, 1, 1}, 0);
  EXPECT_EQ(scene().control_at({0, -1, 0}), low_button);
  EXPECT_EQ(scene().ui_root_at({0, 0.5f, 0}), &low);
  game.tap({0, 0.5f, 0});  // High's button, now under Low's panel
  EXPECT_EQ(high_clicks, 1);
  EXPECT_EQ(scene().hit_test(covered.world_position()), nullptr);
}

}  // namespace

// A finger's target: a control drawn smaller than the target's side takes taps in a box grown to it,
// the nearer middle winning where two grown boxes meet; a card keeps its own area; without a
// target side nothing changes.
TEST_F(UiLayersTest, AControlDrawnSmallerThanAFingerTakesTapsAroundIt) {
  int clicks[4] = {0, 0, 0, 0};
  plat::Object& panel = scene().create("Panel");
  panel.ui = true;
  auto& img = panel.add<plat::Image>();
  img.width = 4;
  img.height = 3;
  plat::Control* small[4];
  const auto button = [&](const char* name, plat::Object* parent, plat::Vec3 at, int& count) {
    plat::Object& o = scene().create(name, parent);
    o.transform.position = at;
    auto& b = o.add<plat::Button>();
    b.width = b.height = 0.2f;
    b.on_click = [&count] { ++count; };
    return &b;
  };
  small[0] = button("Left", &panel, {-0.3f, 0, 0}, clicks[0]);
  small[1] = button("Right", &panel, {0.3f, 0, 0}, clicks[1]);
  small[2] = button("Table", nullptr, {3, -3, 0}, clicks[2]);  // a world control, with a card beside it
  card("Card", {3.6f, -3, 0});
  // A button that is an interface root of its own, in front of the panel, as a menu's are.
  small[3] = button("Own", nullptr, {1.2f, 1, 0}, clicks[3]);
  scene().find_object("Own")->ui = true;
  struct Case {
    const char* where;
    plat::Vec3 at;
    float side;
    int control;  // which takes the tap; -1 none
  };
  for (const Case& c : {Case{"on the left button", {-0.3f, 0.05f, 0}, 1, 0},
                        Case{"between the two, nearer the left", {-0.1f, 0, 0}, 1, 0},
                        Case{"between the two, nearer the right", {0.05f, 0.2f, 0}, 1, 1},
                        Case{"beside the left only in its grown box", {-0.7f, 0.4f, 0}, 1, 0},
                        Case{"past every grown box, on the panel", {-0.9f, 0, 0}, 1, -1},
                        Case{"above the right one, within its grown box", {0.3f, 0.45f, 0}, 1, 1},
                        Case{"on the panel near a button of its own in front", {1.2f, 0.6f, 0}, 1, 3},
                        Case{"near the table's button", {2.7f, -3, 0}, 1, 2},
                        Case{"on the card beside it, within the button's grown box", {3.4f, -3, 0}, 1, -1},
                        Case{"near a button, without a finger's target", {-0.1f, 0, 0}, 0, -1},
                        Case{"on a button, without a finger's target", {0.3f, 0, 0}, 0, 1}}) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(scene().control_at(c.at, c.side), c.control < 0 ? nullptr : small[c.control]);
    // A tap there, through the app's input, clicks the same control.
    const int before[4] = {clicks[0], clicks[1], clicks[2], clicks[3]};
    game.app().input().target_side = c.side;
    game.tap(c.at);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(clicks[i] - before[i], i == c.control ? 1 : 0) << "button " << i;
  }
  game.app().input().target_side = 0;
}
