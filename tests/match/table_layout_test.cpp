// Nothing at the table stands on anything else: no text, control or card meets another text or
// control, with the hint's two lines up beside the "(call/taken)" note, the longest message the
// store can give on the message line and the prompt a finished trick waits with, at either card
// size. Every box is taken in world units, the texts' as the faces draw them at most (the pixel
// sizes of every window share them: the view is the same 16:9 in any window).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "human/autoplayer.h"
#include "human/calling_tricks.h"
#include "match/expert_seats.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/store_status.h"
#include "platform/core/text_measure.h"
#include "platform/core/ui.h"
#include "scenes/scenes.h"
#include "shell/store_notice.h"
#include "support/headless_game.h"
#include "table/table_message.h"

namespace {

struct Box {
  const plat::Object* object;
  float left, right, bottom, top;
  bool picture;
};

const plat::Object* root_of(const plat::Object& o) {
  const plat::Object* r = &o;
  while (r->parent()) r = r->parent();
  return r;
}

bool lies_on_its_side(const plat::Transform& w) {
  return std::fabs(std::fmod(std::fabs(w.rotation_z), 180.0f) - 90) < 1;
}

Box centred(const plat::Object& o, float w, float h, bool picture) {
  const plat::Transform t = o.world();
  w *= std::fabs(t.scale.x);
  h *= std::fabs(t.scale.y);
  if (lies_on_its_side(t)) std::swap(w, h);
  return {&o, t.position.x - w / 2, t.position.x + w / 2, t.position.y - h / 2, t.position.y + h / 2, picture};
}

Box text_box(const plat::Object& o, const plat::Text& text) {
  const plat::Transform t = o.world();
  const float size = text.size * std::fabs(t.scale.y);
  const float w = plat::text_width(text.text, size, text.bold), h = plat::text_height(text.text, size);
  const float left = text.align == plat::Align::left    ? t.position.x
                     : text.align == plat::Align::right ? t.position.x - w
                                                        : t.position.x - w / 2;
  return {&o, left, left + w, t.position.y - h / 2, t.position.y + h / 2, false};
}

// Every text, control and picture that shows, and the panels of the dialogs.
std::vector<Box> boxes_of(const plat::Scene& scene) {
  std::vector<Box> out;
  for (const plat::Object* o : scene.objects()) {
    // The cloth lies under everything; the glow under the hinted card is the card's.
    if (!plat::Scene::shown(*o) || o->name == "Table" || o->name == "HintGlow") continue;
    if (const auto* t = o->get<plat::Text>(); t && !t->text.empty() && t->color.a > 0) out.push_back(text_box(*o, *t));
    if (const auto* c = o->get<plat::Control>()) out.push_back(centred(*o, c->width, c->height, false));
    if (const auto* p = o->get<plat::Picture>(); p && p->visible) out.push_back(centred(*o, p->width, p->height, true));
    const auto* img = o->get<plat::Image>();
    if (img && img->visible && o->in_ui() && !o->get<plat::Control>()) out.push_back(centred(*o, img->width, img->height, false));
  }
  return out;
}

// Boxes that only touch, by the width of a hair, do not count.
bool overlap(const Box& a, const Box& b) {
  constexpr float kHair = 0.01f;
  return a.left + kHair < b.right && b.left + kHair < a.right && a.bottom + kHair < b.top && b.bottom + kHair < a.top;
}

// The pairs that stand on each other, but for the parts of one dialog or button and cards on cards.
std::string overlaps(const plat::Scene& scene) {
  const std::vector<Box> boxes = boxes_of(scene);
  std::string found;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if ((a.picture && b.picture) || root_of(*a.object) == root_of(*b.object) || !overlap(a, b)) continue;
      found += a.object->name + " meets " + b.object->name + "; ";
    }
  return found;
}

struct TableLayout : ::testing::TestWithParam<int> {
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;
  Autoplayer human{4};

  void SetUp() override {
    ExpertSeats::search_within_frame = true;
    game.preset({{"speedPref", 0.99f}, {"CARD_SIZE", GetParam()}, {"AFTER_TRICK", 2}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    gc = game.find<GameControllerScript>();
  }
  void TearDown() override { ExpertSeats::search_within_frame = false; }

  bool at_rest() { return game.scene().tweens().active() == 0; }
  bool shows(const char* name) { return game.named(name) && plat::Scene::shown(*game.named(name)); }
  // Asks the hint and waits for its words and for the table to come to rest.
  void hint() {
    game.step();  // the button shows from the frame after the turn comes
    ASSERT_TRUE(game.press("HintButton"));
    ASSERT_TRUE(game.run_until([&] { return game.text_of("HintText").find("thinking") == std::string::npos && at_rest(); }, 10));
    ASSERT_TRUE(shows("HintText"));
  }
};

TEST_P(TableLayout, NoTextControlOrCardMeetsAnotherTextOrControl) {
  CallingTricks* calls = game.find<CallingTricks>();
  ASSERT_TRUE(game.run_until([&] { return calls->input_enabled && at_rest(); }, 60));
  ASSERT_TRUE(shows("CallTakenLegend")) << "the note shows in the first deal";
  ASSERT_NO_FATAL_FAILURE(hint());
  EXPECT_EQ(overlaps(game.scene()), "") << "calling, the hint up: " << game.text_of("HintText");

  // The human's turn with a card on the table.
  ASSERT_TRUE(game.run_until(
      [&] {
        if (gc->input_enabled() && !gc->state.board.empty()) return true;
        human.act(game.app());
        return false;
      },
      120));
  ASSERT_TRUE(game.run_until([&] { return at_rest(); }, 5));
  ASSERT_TRUE(shows("CallTakenLegend"));
  ASSERT_NO_FATAL_FAILURE(hint());
  EXPECT_EQ(overlaps(game.scene()), "") << "playing, the hint up: " << game.text_of("HintText");

  const std::string detail(70, 'x');
  const std::string longest =
      store_notice::deal_line({plat::StoreTrouble::io_error, "disk I/O error (" + detail + ")"});
  game.find<TableMessage>()->hold(longest);
  game.step();
  EXPECT_EQ(overlaps(game.scene()), "") << "playing, the message up: " << game.text_of("TableMessageText");
  EXPECT_LE(plat::text_width(game.text_of("TableMessageText"), game.named("TableMessageText")->get<plat::Text>()->size, false),
            plat::Camera::view_width);

  // A finished trick waits for a tap, the message still up.
  ASSERT_TRUE(game.run_until(
      [&] {
        if (shows("TrickWaitText") && at_rest()) return true;
        if (gc->input_enabled()) human.act(game.app());
        return false;
      },
      120));
  EXPECT_EQ(overlaps(game.scene()), "") << "a trick waiting";
}

INSTANTIATE_TEST_SUITE_P(CardSizes, TableLayout, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Normal" : "Large"; });

}  // namespace
