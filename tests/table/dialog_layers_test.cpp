// The dialogs of the real table hide what is under them: each draws whole above every card and
// every dialog opened before it, and takes every press on its panel, while the rest of the table
// stays visible and live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "human/calling_tricks.h"
#include "match/game_controller.h"
#include "platform/core/ui.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "table/card_components.h"

namespace {

bool inside_tree(const plat::Object* o, const plat::Object* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

struct DialogLayersTest : ::testing::Test {
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;

  // A saved match, continued, the call dialog up over thirteen cards in each hand and the human to call.
  void SetUp() override {
    game.preset({{"FirstPlay", 1}, {"NOG", 2}, {"TURN", 1}, {"YOUR_SCORE0", 20}, {"YOUR_SCORE1", 11}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    ASSERT_TRUE(game.run_until([&] { return game.pressable("ContinueYesButton"); }, 2));
    ASSERT_TRUE(game.press("ContinueYesButton"));
    ASSERT_TRUE(game.run_until([&] { return game.find<CallingTricks>()->input_enabled; }, 30));
    game.run_for(1.1);
    gc = game.find<GameControllerScript>();
    ASSERT_EQ(gc->state.deal.hand(rules::Seat::You).size(), 13u);
    ASSERT_EQ(gc->state.deal.hand(rules::Seat::North).size(), 13u);
  }

  std::vector<plat::DrawItem> drawn() {
    std::vector<plat::DrawItem> items;
    game.scene().draw_list(items);
    return items;
  }
  // Everything of `over` is drawn after everything of `under` (null: every card).
  void expect_drawn_over(const std::string& over, const char* under) {
    const plat::Object* top = game.named(over);
    const plat::Object* below = under ? game.named(under) : nullptr;
    const auto items = drawn();
    const auto first_top = std::find_if(items.begin(), items.end(), [&](const plat::DrawItem& i) {
      return inside_tree(i.object, top);
    });
    ASSERT_NE(first_top, items.end()) << over << " is not drawn";
    for (auto it = first_top; it != items.end(); ++it) {
      EXPECT_TRUE(inside_tree(it->object, top)) << it->object->name << " is drawn over " << over;
      const bool is_under = below ? inside_tree(it->object, below) : it->object->get<Selectable>() != nullptr;
      EXPECT_FALSE(is_under) << it->object->name << " is drawn over " << over;
    }
  }
  plat::Object* hand_card_at_x(float x) {
    for (plat::Object* c : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
      if (std::abs(c->world_position().x - x) < 0.6f) return c;
    return nullptr;
  }
};

TEST_F(DialogLayersTest, TheScoreCardCoversTheCardsAndTheCallDialogOpenedBeforeIt) {
  ASSERT_TRUE(game.press("ViewScoreCardButton"));
  game.run_for(1.1);
  expect_drawn_over("scoreCard", nullptr);
  expect_drawn_over("scoreCard", "CallDialog");
  // Under the card nothing of the call dialog or the hand can be pressed or hit.
  for (const char* name : {"CallOkButton", "CallLeftButton", "CallCloseButton"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(game.pressable(name));
  }
  plat::Object* covered = hand_card_at_x(0);
  ASSERT_NE(covered, nullptr);
  EXPECT_EQ(game.scene().hit_test(covered->world_position()), nullptr);
  // The table beside the card stays live.
  plat::Object* beside = hand_card_at_x(-7.6f);
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(game.scene().hit_test(beside->world_position()), beside);
  EXPECT_TRUE(game.pressable("ScoreCardCloseButton"));
  EXPECT_TRUE(game.pressable("ViewScoreCardButton"));
}

TEST_F(DialogLayersTest, LeaveTheTableOverTheCallDialogTakesThePressesOnItsPanel) {
  ASSERT_TRUE(game.press("ExitButton"));
  game.run_for(0.6);
  expect_drawn_over("ExitConfMsgBox", "CallDialog");
  expect_drawn_over("ExitConfMsgBox", nullptr);
  // The arrows lie under the box: a press there goes to the box, which ignores it.
  const int call = std::stoi(game.text_of("YourTricksCntText"));
  game.tap(game.named("CallRightButton")->world_position());
  EXPECT_EQ(std::stoi(game.text_of("YourTricksCntText")), call);
  EXPECT_EQ(game.scene().ui_root_at(game.named("CallRightButton")->world_position()), game.named("ExitConfMsgBox"));
  // The call dialog's buttons below the box, and the whole hand, are still there to be used.
  EXPECT_TRUE(game.pressable("CallOkButton"));
  for (plat::Object* card : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
    EXPECT_EQ(game.scene().hit_test(card->world_position()), card);
  ASSERT_TRUE(game.press("ExitNoButton"));
  game.run_for(0.6);
  ASSERT_TRUE(game.press("CallRightButton"));
  EXPECT_EQ(std::stoi(game.text_of("YourTricksCntText")), call + 1);
}

TEST_F(DialogLayersTest, EveryDialogPanelIsOpaque) {
  for (const char* name : {"CallDialog", "msgBox", "scoreCard", "gameOverDialog", "lastHandPanel",
                           "continueGameDialog", "ExitConfMsgBox"}) {
    SCOPED_TRACE(name);
    const plat::Object* root = game.named(name);
    const plat::Image* panel = root->get<plat::Image>();
    if (!panel) panel = root->child("content")->get<plat::Image>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->color.a, 255);
  }
}

}  // namespace
