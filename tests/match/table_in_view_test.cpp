// Whatever the window, the whole view shows; in it every card of a hand and of the trick lies whole,
// and every won trick lies out of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace {

using plat::Camera;

struct Box {
  float left, right, bottom, top;
};

Box box_of(const plat::Object& card) {
  const auto* pic = card.get<plat::Picture>();
  const plat::Transform& t = card.transform;
  float w = pic->width * std::fabs(t.scale.x), h = pic->height * std::fabs(t.scale.y);
  if (std::fabs(std::fmod(std::fabs(t.rotation_z), 180.0f) - 90) < 1) std::swap(w, h);  // lying on its side
  return {t.position.x - w / 2, t.position.x + w / 2, t.position.y - h / 2, t.position.y + h / 2};
}

bool inside_view(const Box& b) {
  return b.left >= -Camera::view_width / 2 && b.right <= Camera::view_width / 2 && b.bottom >= Camera::view_bottom &&
         b.top <= Camera::view_top;
}

bool outside_view(const Box& b) {
  return b.right <= -Camera::view_width / 2 || b.left >= Camera::view_width / 2 || b.top <= Camera::view_bottom ||
         b.bottom >= Camera::view_top;
}

TEST(TableInView, EveryCardInAHandOrOnTheTableShowsWholeAndEveryWonTrickLiesOutOfSight) {
  support::HeadlessGame game;
  game.preset({{"speedPref", 0.99f}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  auto* gc = game.find<GameControllerScript>();
  ASSERT_NE(gc, nullptr);
  Autoplayer human(3);
  int checked = 0, taken = 0;
  std::string fault;
  auto check_at_rest = [&] {
    if (game.scene().tweens().active() > 0 || !fault.empty()) return;
    ++checked;
    for (const CardList* hand : {&gc->yourCards, &gc->westCards, &gc->northCards, &gc->eastCards})
      for (const plat::Object* card : *hand)
        if (!inside_view(box_of(*card))) fault = card->name + " of a hand is cut at the view's edge";
    // A won trick lies on the table until it is taken, and then out of sight: never in part.
    std::set<const plat::Object*> won;
    for (const CardList* pile : {&gc->YourWonCards, &gc->WestWonCards, &gc->NorthWonCards, &gc->EastWonCards})
      for (const plat::Object* card : *pile) {
        won.insert(card);
        const Box b = box_of(*card);
        if (outside_view(b)) ++taken;
        else if (!inside_view(b)) fault = card->name + " of a won trick shows in part";
      }
    for (const std::string& entry : gc->cardsOnBoard) {
      const plat::Object* card = gc->getCardObject(entry.substr(1));
      if (!won.count(card) && !inside_view(box_of(*card))) fault = entry + " on the table is cut";
    }
  };
  ASSERT_TRUE(game.run_until(
      [&] {
        check_at_rest();
        human.act(game.app());
        return gc->end_game_flag;
      },
      400));
  EXPECT_GT(checked, 100);
  EXPECT_GT(taken, 0);
  EXPECT_EQ(fault, "");
}

}  // namespace
