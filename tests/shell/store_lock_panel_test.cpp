// The panel over every scene while another tab of the game has the store.
#include "scenes/store_lock_panel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "human/calling_tricks.h"
#include "match/game_controller.h"
#include "platform/core/input.h"
#include "platform/core/store_lock.h"
#include "scenes/scenes.h"
#include "shell/scene_ids.h"
#include "support/headless_game.h"

namespace {

using State = plat::StoreLock::State;

// Remembers what the lock asked of the browser; the test answers for it.
struct Port : plat::LockPort {
  int looks = 0, waits = 0, let_gos = 0, asks = 0;
  void take_if_free() override { ++looks; }
  void take_when_free() override { ++waits; }
  void let_go() override { ++let_gos; }
  void ask_holder_to_let_go() override { ++asks; }
};

struct StoreLockPanelTest : ::testing::Test {
  support::HeadlessGame game;
  Port port;
  int opens = 0, saves = 0;
  // Declared after port and the counters because it is handed port and callbacks that count in
  // them. The first callback runs when this tab gets the store, the second when a holder must save
  // before letting go.
  plat::StoreLock lock{port, {[this] { ++opens; }, [this] { ++saves; }}};

  void SetUp() override { scenes::register_all(game.app(), &lock); }
  // The lock as the browser answered its first look.
  void started(bool free) {
    // The port answers nothing by itself, so on_taken() plays the browser's reply. With free true
    // the open callback runs once; with false opens stays 0 and the panel covers the scene loaded
    // next.
    lock.start();
    lock.on_taken(free);
  }
  void open(int scene) {
    game.app().load(scene);
    game.run_for(1.0);
  }
  // Every button of the scene a press could reach now, by name.
  std::vector<std::string> pressable_buttons() {
    std::vector<std::string> out;
    // Asks pressable() by name in the order the scene holds its objects, so a covered button is
    // left out and the result can be compared as a whole list.
    for (plat::Object* o : game.scene().objects())
      if (o->get<plat::Button>() && game.pressable(o->name)) out.push_back(o->name);
    return out;
  }
};

struct SceneCase {
  int scene;
  const char* name;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class PanelOverEveryScene : public StoreLockPanelTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(PanelOverEveryScene, OnlyPlayHereTakesAPressWhileAnotherTabHasTheStore) {
  started(false);
  open(GetParam().scene);
  EXPECT_EQ(game.text_of("StoreLockText"), "The game is open in another tab.");
  // Comparing the whole list catches a button of the scene left within reach, not just a missing
  // PlayHereButton.
  EXPECT_EQ(pressable_buttons(), std::vector<std::string>{"PlayHereButton"});
  EXPECT_EQ(game.focused(), "PlayHereButton");
  EXPECT_EQ(opens, 0);
}

TEST_P(PanelOverEveryScene, NoPanelWhileThisTabHasTheStore) {
  started(true);
  open(GetParam().scene);
  EXPECT_FALSE(game.pressable("PlayHereButton"));
  // Shows that pressable_buttons() does find this scene's own buttons, without which the list of
  // one in the test above would prove little.
  EXPECT_GT(pressable_buttons().size(), 0u);
  EXPECT_EQ(opens, 1);
}

// The lambda turns the name into the test's suffix, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, PanelOverEveryScene,
                         ::testing::Values(SceneCase{scenes::kMainMenu, "MainMenu"},
                                           SceneCase{scenes::kGame, "Table"},
                                           SceneCase{scenes::kSettings, "Settings"},
                                           SceneCase{scenes::kHelp, "Help"},
                                           SceneCase{scenes::kStatistics, "Statistics"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PressCase {
  const char* name;
  bool by_key;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PlayHereTaken : public StoreLockPanelTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PlayHereTaken, AsksTheHolderToLetGoAndWaitsForTheStore) {
  started(false);
  open(scenes::kMainMenu);
  if (GetParam().by_key) {
    // Enter works without moving the focus first, because the panel puts it on PlayHereButton.
    game.key({plat::Key::enter});
  } else {
    ASSERT_TRUE(game.press("PlayHereButton"));
  }
  game.step();
  EXPECT_EQ(lock.state(), State::taking);
  // One press both queues for the store and asks the holder to give it up; a higher count would
  // mean it was acted on twice.
  EXPECT_EQ(port.waits, 1);
  EXPECT_EQ(port.asks, 1);
  // Still nobody's store here until the holder lets go.
  EXPECT_EQ(game.text_of("StoreLockText"), "The game is open in another tab.");
  lock.on_taken(true);
  game.run_for(0.5);
  EXPECT_EQ(opens, 1);
  EXPECT_FALSE(game.pressable("PlayHereButton"));
  EXPECT_TRUE(game.pressable("PlayButton"));
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayHereTaken, ::testing::Values(PressCase{"Tap", false}, PressCase{"Enter", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// From the frame it shows in: a panel still growing would let a press past its shade.
TEST_F(StoreLockPanelTest, NothingUnderThePanelTakesAPressFromItsFirstFrame) {
  started(true);
  open(scenes::kGame);
  ASSERT_GT(pressable_buttons().size(), 1u);
  lock.on_asked_to_let_go();
  // One step and no more: running on would give a growing panel time to cover the buttons and hide
  // the failure.
  game.step();
  EXPECT_EQ(pressable_buttons(), std::vector<std::string>{"PlayHereButton"});
}

TEST_F(StoreLockPanelTest, TheTableWaitsWhileAnotherTabTookTheStoreAndGoesOnWhenTakenBack) {
  started(true);
  open(scenes::kGame);
  auto* gc = game.find<GameControllerScript>();
  auto* calls = game.find<CallingTricks>();
  ASSERT_TRUE(game.run_until([&] {
    if (calls->input_enabled) game.key({plat::Key::enter});
    return gc->input_enabled();
  }, 120));

  lock.on_asked_to_let_go();
  game.step();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(game.text_of("StoreLockText"), "The game was opened in another tab.");
  // The save callback here only counts, so the test itself reports the save as done; by then the
  // port must have been told to let go once.
  lock.saved();
  EXPECT_EQ(port.let_gos, 1);
  // Counted at the human's turn. A card let through by a key, or thrown by another seat in the 20
  // seconds below, would raise it.
  const std::size_t played = gc->state.plays.size();
  // Neither a key nor time moves the table on behind the panel.
  for (int i = 0; i < 5; ++i) {
    game.key({plat::Key::right});
    game.key({plat::Key::enter});
    game.app().key('l');
  }
  game.run_for(20);
  EXPECT_FALSE(gc->input_enabled());
  EXPECT_EQ(gc->state.plays.size(), played);
  EXPECT_EQ(pressable_buttons(), std::vector<std::string>{"PlayHereButton"});

  ASSERT_TRUE(game.press("PlayHereButton"));
  lock.on_taken(true);
  game.run_for(0.5);
  // One open came from started(true), the second from taking the store back; the human's turn is
  // then open again.
  EXPECT_EQ(opens, 2);
  EXPECT_TRUE(gc->input_enabled());
}

}  // namespace
