// A finger's targets on a phone held upright: at 360×640, 390×844 and 430×932 pixels every card of
// your hand keeps a strip of at least 44×44 pixels that takes its taps, every control of the table
// and of its dialogs is at least 44 pixels in its smaller side, and every text is set at least 12
// pixels high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace {

constexpr float kFinger = 44, kSmallestText = 12;

struct Box {
  float left, right, bottom, top;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};

Box card_box(const plat::Object& card) {
  const auto* pic = card.get<plat::Picture>();
  const plat::Vec3 at = card.transform.position, s = card.transform.scale;
  const float w = pic->width * std::fabs(s.x), h = pic->height * std::fabs(s.y);
  return {at.x - w / 2, at.x + w / 2, at.y - h / 2, at.y + h / 2};
}

bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// What shows of a card under the ones drawn over it (nearer: a smaller z), which lie to its right or
// below it: its top-left corner.
Box visible_strip(const plat::Object& card, const std::vector<plat::Object*>& hand) {
  Box strip = card_box(card);
  for (const plat::Object* other : hand) {
    if (other == &card || other->transform.position.z >= card.transform.position.z) continue;
    const Box over = card_box(*other);
    if (!overlap(strip, over)) continue;
    if (over.left > strip.left && over.top >= strip.top) strip.right = std::min(strip.right, over.left);
    else if (over.top < strip.top) strip.bottom = std::max(strip.bottom, over.top);
  }
  return strip;
}

// The dialogs and notes that show later, at the scale they open to.
struct Shown {
  const char* name;
  float scale;
};
constexpr Shown kOpened[] = {{"CallDialog", 160},       {"msgBox", 1},          {"scoreCard", 1},
                             {"gameOverDialog", 1},     {"lastHandPanel", 160}, {"continueGameDialog", 1},
                             {"ExitConfMsgBox", 1},     {"CallTakenLegend", 1}, {"lastHandButton", 1},
                             {"ViewScoreCardButton", 1}, {"YourTurnText", 1},    {"TrickWaitText", 1},
                             {"SettingsDialog", 1},      {"SettingsGamePage", 1}, {"SettingsTablePage", 1}};

struct Measured {
  std::string faults;
  float smallest_control = 1e9f, smallest_text = 1e9f;
};

// Every control and text of the scene that shows, at the view's scale.
Measured measure(const plat::Scene& scene, float pixels_per_unit) {
  Measured m;
  std::ostringstream faults;
  for (const plat::Object* o : scene.objects()) {
    if (o->is_template() || !plat::Scene::shown(*o)) continue;
    const plat::Vec3 s = o->world_scale();
    if (const auto* c = o->get<plat::Control>()) {
      const float side = pixels_per_unit * std::min(c->width * std::fabs(s.x), c->height * std::fabs(s.y));
      m.smallest_control = std::min(m.smallest_control, side);
      if (side < kFinger) faults << o->name << " is " << side << " px in its smaller side\n";
    }
    if (const auto* t = o->get<plat::Text>()) {
      const float size = pixels_per_unit * t->size * std::fabs(s.y);
      m.smallest_text = std::min(m.smallest_text, size);
      if (size < kSmallestText) faults << o->name << " is set " << size << " px high\n";
    }
  }
  m.faults = faults.str();
  return m;
}

class PortraitTargets : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const auto [w, h] = GetParam();
    game_.app().input().camera.screen_width = w;
    game_.app().input().camera.screen_height = h;
    game_.preset({{"speedPref", 0.99f}, {"CALL_TAKEN_LEGEND_SHOWN", 1}});
    scenes::register_all(game_.app());
    game_.app().load(scenes::kGame);
    gc_ = game_.find<GameControllerScript>();
    ASSERT_NE(gc_, nullptr);
    Autoplayer human(3);
    // The human's first card of the deal, its thirteen cards at rest.
    ASSERT_TRUE(game_.run_until(
        [&] {
          if (gc_->input_enabled()) return true;
          human.act(game_.app());
          return false;
        },
        200));
    game_.run_for(1.0);  // the hand comes to rest
    ASSERT_TRUE(game_.app().input().camera.portrait());
  }
  float pixels(float units) { return units * game_.app().input().camera.pixels_per_unit(); }

  support::HeadlessGame game_;
  GameControllerScript* gc_ = nullptr;
};

TEST_P(PortraitTargets, EachCardOfYourHandKeepsAFingersStripThatTakesItsTaps) {
  const std::vector<plat::Object*> hand = gc_->objects_of(gc_->state.deal.hand(rules::Seat::You));
  ASSERT_EQ(hand.size(), 13u);
  float smallest = 1e9f;
  for (const plat::Object* card : hand) {
    const Box strip = visible_strip(*card, hand);
    smallest = std::min({smallest, pixels(strip.width()), pixels(strip.height())});
    EXPECT_GE(pixels(strip.width()), kFinger) << card->name;
    EXPECT_GE(pixels(strip.height()), kFinger) << card->name;
    // Its strip's middle and its edges just inside take the card, so a tap on the border between
    // two cards goes to the one whose strip holds it.
    const float in = 0.02f;
    for (const plat::Vec3 at : {plat::Vec3{(strip.left + strip.right) / 2, (strip.bottom + strip.top) / 2, 0},
                                plat::Vec3{strip.right - in, strip.top - in, 0},
                                plat::Vec3{strip.left + in, strip.bottom + in, 0}})
      EXPECT_EQ(game_.scene().hit_test(at), card) << card->name << " at (" << at.x << ", " << at.y << ")";
  }
  RecordProperty("smallest_strip_px", std::to_string(smallest));
  std::cout << GetParam().first << "x" << GetParam().second << ": the smallest strip of a card is " << smallest
            << " px\n";
}

TEST_P(PortraitTargets, EveryControlIsFingerSizedAndEveryTextReadable) {
  // Everything that opens later, opened.
  std::vector<std::pair<plat::Object*, plat::Vec3>> closed;
  for (const Shown& s : kOpened) {
    plat::Object* o = game_.named(s.name);
    ASSERT_NE(o, nullptr) << s.name;
    closed.emplace_back(o, o->transform.scale);
    o->transform.scale = {s.scale, s.scale, 1};
  }
  const Measured m = measure(game_.scene(), pixels(1));
  for (auto& [o, scale] : closed) o->transform.scale = scale;
  EXPECT_EQ(m.faults, "");
  std::cout << GetParam().first << "x" << GetParam().second << ": the smallest control is " << m.smallest_control
            << " px, the smallest text " << m.smallest_text << " px\n";
}

// The main menu, the settings, the help and the statistics, on the same phones.
TEST_P(PortraitTargets, TheMenuScreensAreFingerSizedAndReadable) {
  for (const int scene : {scenes::kMainMenu, scenes::kSettings, scenes::kHelp, scenes::kStatistics}) {
    game_.app().load(scene);
    game_.run_for(0.5);
    ASSERT_EQ(game_.app().scene_index(), scene);
    std::vector<std::pair<plat::Object*, plat::Vec3>> closed;
    // Every page and part that shows in its turn.
    for (const char* page : {"SettingsGamePage", "SettingsTablePage", "StatisticsFigures", "StatisticsMatchFigures",
                             "StatisticsConfirm"})
      if (plat::Object* o = game_.named(page)) {
        closed.emplace_back(o, o->transform.scale);
        o->transform.scale = {1, 1, 1};
      }
    const Measured m = measure(game_.scene(), pixels(1));
    for (auto& [o, scale] : closed) o->transform.scale = scale;
    EXPECT_EQ(m.faults, "") << "scene " << scene;
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, PortraitTargets,
                         ::testing::Values(std::pair{360, 640}, std::pair{390, 844}, std::pair{430, 932}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
