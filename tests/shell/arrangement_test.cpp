// The portrait arrangement is laid over the wide one and taken off again: turned and turned back,
// every scene is exactly as it was built, and what the game changed meanwhile stays changed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "scenes/scenes.h"
#include "shell/arrangement.h"
#include "support/headless_game.h"
#include "table/card_components.h"

namespace {

// Everything a layout sets of an object, written out so that two of them compare exactly.
std::string layout_of(const plat::Object& o, bool with_words) {
  std::ostringstream out;
  out.precision(9);
  const plat::Vec3 p = o.transform.position;
  out << o.name << " at " << p.x << "," << p.y << "," << p.z;
  if (const auto* c = o.get<plat::Picture>()) out << " picture " << c->width << "x" << c->height;
  if (const auto* c = o.get<plat::Image>()) out << " image " << c->width << "x" << c->height;
  if (const auto* c = o.get<plat::Control>()) out << " control " << c->width << "x" << c->height;
  if (const auto* c = o.get<plat::Collider>()) out << " collider " << c->width << "x" << c->height;
  if (const auto* t = o.get<plat::Text>()) {
    out << " text " << t->size;
    if (with_words) out << " \"" << t->text << "\"";
  }
  return out.str();
}

// The scene's layout, its cards left out: they are laid out by the match, not by the arrangement.
std::vector<std::string> layout(plat::Scene& s, bool with_words) {
  std::vector<std::string> out;
  for (const plat::Object* o : s.objects())
    if (!o->get<Selectable>()) out.push_back(layout_of(*o, with_words));
  return out;
}

void turn(support::HeadlessGame& game, int w, int h) {
  game.app().input().camera.screen_width = w;
  game.app().input().camera.screen_height = h;
  game.step();
}

TEST(Arrangement, EveryScreenTurnedToPortraitAndBackIsExactlyAsBuilt) {
  struct Case {
    int scene;
    bool with_words;  // the game writes none of its texts while it stands
  };
  for (const Case c : {Case{scenes::kMainMenu, true}, Case{scenes::kSettings, true}, Case{scenes::kHelp, true},
                       Case{scenes::kStatistics, true}, Case{scenes::kGame, false}}) {
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    support::HeadlessGame game;
    scenes::register_all(game.app());
    game.app().load(c.scene);
    game.step();
    const std::vector<std::string> wide = layout(game.scene(), c.with_words);
    turn(game, 720, 1280);
    ASSERT_TRUE(arrangement::portrait(game.scene()));
    EXPECT_NE(layout(game.scene(), c.with_words), wide) << "the portrait arrangement moved nothing";
    turn(game, 1280, 720);
    turn(game, 390, 844);
    turn(game, 1920, 1080);
    ASSERT_FALSE(arrangement::portrait(game.scene()));
    EXPECT_EQ(layout(game.scene(), c.with_words), wide);
  }
}

TEST(Arrangement, UndoGivesBackWhatItChangedAndLeavesWhatTheGameWrote) {
  support::HeadlessGame game;
  game.app().register_scene(0, "t", [](plat::Scene& s) {
    plat::Object& button = s.create("Button");
    button.add<plat::Image>();
    button.add<plat::Button>();
    plat::Object& label = s.create("Label", &button);
    label.add<plat::Text>().text = "wide words";
    s.create("Line").add<plat::Text>().text = "(0/0)";
  });
  game.app().load(0);
  plat::Object& button = *game.named("Button");
  plat::Object& label = *game.named("Label");
  plat::Object& line = *game.named("Line");
  button.transform.position = {1, 2, 3};
  const std::vector<std::string> before = layout(game.scene(), true);

  Relayout r;
  r.place(&button, -4, 5).size(&button, 3, 1.1f).enlarge_content(&button, 2);
  r.text(&label, "narrow\nwords").text_size(&line, 0.5f);
  EXPECT_EQ(button.transform.position, (plat::Vec3{-4, 5, 3})) << "its depth kept";
  EXPECT_EQ(button.get<plat::Button>()->height, 1.1f);
  EXPECT_EQ(label.get<plat::Text>()->size, 0.8f);
  line.get<plat::Text>()->text = "(4/1)";  // the game's own writing, meanwhile
  r.undo();
  line.get<plat::Text>()->text = "(0/0)";
  EXPECT_EQ(layout(game.scene(), true), before);
  r.text_size(&line, 0.6f);
  line.get<plat::Text>()->text = "(4/1)";
  r.undo();
  EXPECT_EQ(line.get<plat::Text>()->text, "(4/1)") << "words it never changed are the game's";
}

}  // namespace
