// Whatever the window, the whole view shows; in it every card of a hand and of the trick lies whole,
// and every won trick lies out of sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "scenes/scenes.h"
#include "shell/table_settings.h"
#include "table/card_components.h"
#include "support/headless_game.h"
#include "support/table_boxes.h"

namespace {

using plat::Camera;

using support::Box;
using support::box_of;
using support::overlap;
using support::readable_box;

// The view shown: the wide one, or the portrait one in a tall window.
bool inside_view(const Box& b, const Camera& c) {
  return b.left >= -c.shown_width() / 2 && b.right <= c.shown_width() / 2 && b.bottom >= c.shown_bottom() &&
         b.top <= c.shown_top();
}

bool outside_view(const Box& b, const Camera& c) {
  return b.right <= -c.shown_width() / 2 || b.left >= c.shown_width() / 2 || b.top <= c.shown_bottom() ||
         b.bottom >= c.shown_top();
}

struct Watched {
  int checked = 0, taken = 0;
  std::string fault;
};

struct Window {
  int width = 1280, height = 720;
  bool centre_my_hand = false;  // the Table setting
};

// Plays one match with the card size stored as `size` and looks at the table whenever nothing moves.
// With `readable` it also checks that no card of the human's hand or of the trick covers a text or
// marker of the table, and that the trick shows at `scale` and the hand at `hand_scale`.
Watched watch_a_match(int size, bool readable, float scale, Window window = {}, float hand_scale = 0) {
  if (hand_scale == 0) hand_scale = scale;
  support::HeadlessGame game;
  game.app().input().camera.screen_width = window.width;
  game.app().input().camera.screen_height = window.height;
  const Camera& view = game.app().input().camera;
  game.preset({{"speedPref", 0.99f}, {"CARD_SIZE", size}, {"CENTRE_MY_HAND", window.centre_my_hand ? 1 : 0}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  auto* gc = game.find<GameControllerScript>();
  Watched w;
  if (!gc) {
    w.fault = "no game controller";
    return w;
  }
  Autoplayer human(3);
  std::string& fault = w.fault;
  auto check_readable = [&](const plat::Object& card, float scale) {
    // A card takes its size as it turns face up: one still turning (face down, or its width apart
    // from its height) may not be there yet.
    const float w = std::fabs(card.transform.scale.x), h = std::fabs(card.transform.scale.y);
    const bool turned = card.get<Selectable>()->faceup && std::fabs(w - h) < 1e-3f;
    if (turned && std::fabs(h - scale) > 1e-2f) fault = card.name + " shows at another size";
    for (const plat::Object* o : game.scene().objects()) {
      if (o->in_ui() || !plat::Scene::shown(*o)) continue;
      const auto* t = o->get<plat::Text>();
      const auto* pic = o->get<plat::Picture>();
      const bool marker = pic && pic->visible && pic->image == "turn";
      if ((!t || t->text.empty()) && !marker) continue;
      if (overlap(box_of(card), readable_box(*o))) fault = card.name + " covers " + o->name;
    }
  };
  auto check_at_rest = [&] {
    if (game.scene().tweens().active() > 0 || !fault.empty()) return;
    ++w.checked;
    for (const rules::Seat seat : rules::kSeats)
      for (const plat::Object* card : gc->objects_of(gc->state.deal.hand(seat)))
        if (!inside_view(box_of(*card), view)) fault = card->name + " of a hand is cut at the view's edge";
    if (readable)
      for (const plat::Object* card : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
        check_readable(*card, hand_scale);
    // A won trick lies on the table until it is taken, and then out of sight: never in part.
    std::set<const plat::Object*> won;
    for (const SeatState& seat : gc->state.seats)
      for (const rules::Card c : seat.won) {
        const plat::Object* card = gc->card_object(c);
        won.insert(card);
        const Box b = box_of(*card);
        if (outside_view(b, view)) ++w.taken;
        else if (!inside_view(b, view)) fault = card->name + " of a won trick shows in part";
      }
    std::vector<Box> trick;
    for (const std::string& entry : card_codes::entries_of(gc->state.board)) {
      const plat::Object* card = gc->getCardObject(entry.substr(1));
      if (won.count(card)) continue;
      if (!inside_view(box_of(*card), view)) fault = entry + " on the table is cut";
      if (!readable) continue;
      check_readable(*card, scale);
      for (const Box& other : trick)
        if (overlap(other, box_of(*card))) fault = entry + " on the table lies over another card of the trick";
      trick.push_back(box_of(*card));
    }
  };
  const bool ended = game.run_until(
      [&] {
        check_at_rest();
        human.act(game.app());
        return gc->end_game_flag;
      },
      400);
  if (!ended && fault.empty()) fault = "the match did not end";
  return w;
}

TEST(TableInView, EveryCardInAHandOrOnTheTableShowsWholeAndEveryWonTrickLiesOutOfSight) {
  const Watched w = watch_a_match(0, false, 1);
  EXPECT_GT(w.checked, 100);
  EXPECT_GT(w.taken, 0);
  EXPECT_EQ(w.fault, "");
}

// At either card size the human's hand and the trick show whole, at their size, over none of the
// table's texts and marks and with the trick's cards apart; a stored size the game does not know
// plays as Normal.
TEST(TableInView, AtEitherCardSizeTheHandAndTheTrickShowWholeAndCoverNothingToRead) {
  const struct {
    const char* what;
    int stored;
    float scale;
  } cases[] = {{"Normal", 0, 1}, {"Large", 1, 1.25f}, {"unknown", 9, 1}};
  for (const auto& c : cases) {
    const Watched w = watch_a_match(c.stored, true, c.scale);
    EXPECT_GT(w.checked, 100) << c.what;
    EXPECT_GT(w.taken, 0) << c.what;
    EXPECT_EQ(w.fault, "") << c.what;
  }
}

// In a tall window the portrait arrangement holds the same: the hand (larger there) and the trick
// whole, at their sizes, over nothing to read, the won tricks out of sight, at either card size.
TEST(TableInView, InATallWindowThePortraitTableShowsWholeAndCoversNothingToRead) {
  const struct {
    const char* what;
    int stored;
    float scale, hand_scale;
    Window window;
  } cases[] = {{"Normal 720x1280", 0, 1, 1.45f, {720, 1280}},
               {"Large 720x1280", 1, 1.25f, 1.6f, {720, 1280}},
               {"Normal 390x844", 0, 1, 1.45f, {390, 844}},
               {"Large 360x640", 1, 1.25f, 1.6f, {360, 640}},
               {"Large 430x932, centred hand", 1, 1.25f, 1.6f, {430, 932, true}}};
  for (const auto& c : cases) {
    const Watched w = watch_a_match(c.stored, true, c.scale, c.window, c.hand_scale);
    EXPECT_GT(w.checked, 100) << c.what;
    EXPECT_GT(w.taken, 0) << c.what;
    EXPECT_EQ(w.fault, "") << c.what;
  }
}

// Changed while the human is to play, the card size shows at once: the hand and the trick take
// the new size where that size lays them, and back again.
TEST(TableInView, ACardSizeChangedAtTheTableShowsAtOnce) {
  support::HeadlessGame game;
  game.preset({{"speedPref", 0.99f}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  auto* gc = game.find<GameControllerScript>();
  ASSERT_NE(gc, nullptr);
  Autoplayer human(3);
  // The autoplayer calls; the first card of the human's with a card already on the table waits.
  ASSERT_TRUE(game.run_until(
      [&] {
        if (gc->input_enabled() && !gc->state.board.empty()) return true;
        human.act(game.app());
        return false;
      },
      200));
  for (const auto& [size, scale] : {std::pair{1, 1.25f}, std::pair{0, 1.0f}}) {
    table_settings::choose(game.app(), table_settings::kCardSize, size);
    game.run_for(0.5);
    std::vector<plat::Object*> hand = gc->objects_of(gc->state.deal.hand(rules::Seat::You));
    std::sort(hand.begin(), hand.end(), [](const plat::Object* a, const plat::Object* b) { return a->name < b->name; });
    for (std::size_t k = 0; k < hand.size(); ++k) {
      const plat::Vec3 at = gc->hand_place(rules::Seat::You, static_cast<int>(k));
      EXPECT_FLOAT_EQ(hand[k]->transform.scale.y, scale) << hand[k]->name;
      EXPECT_NEAR(hand[k]->transform.position.x, at.x, 1e-4) << hand[k]->name;
      EXPECT_NEAR(hand[k]->transform.position.y, at.y, 1e-4) << hand[k]->name;
    }
    for (const rules::Play& play : gc->state.board) {
      const plat::Object* card = gc->getCardObject(play.card.code());
      const plat::Vec3 at = gc->table_place(play.seat);
      EXPECT_FLOAT_EQ(card->transform.scale.y, scale) << card->name;
      EXPECT_NEAR(card->transform.position.x, at.x, 1e-4) << card->name;
      EXPECT_NEAR(card->transform.position.y, at.y, 1e-4) << card->name;
    }
  }
  EXPECT_FLOAT_EQ(gc->hand_place(rules::Seat::You, 0).y, -4) << "Normal lays the hand where it always lay";
}

}  // namespace
