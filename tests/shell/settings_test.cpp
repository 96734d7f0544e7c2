/*
 * Opens the settings screen in a headless game over an in-memory store and checks both directions:
 * what the screen shows for the stored values, and what a change writes back. SettingsScreen fills
 * the store before the game exists, works the controls by taps and presses, and reads the store
 * again. The game page's check box and list are written when the screen is left by its back button
 * or the back key; the sliders are written then and also when focus is lost. The table page's
 * controls write each change at once, so those tests need no leaving.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scenes/scenes.h"
#include "shell/audio_manager.h"
#include "platform/core/input.h"
#include "shell/table_settings.h"
#include "support/headless_game.h"

namespace {

using Stored = std::map<std::string, plat::PrefValue>;

// The settings screen opened on a device whose store holds `stored`.
class SettingsScreen {
 public:
  explicit SettingsScreen(Stored stored = {}) : game_(options(std::move(stored))) {
    scenes::register_all(game_.app());
    game_.app().load(scenes::kSettings);
    game_.step();  // commits whatever the screen's start stored
  }

  support::HeadlessGame& game() { return game_; }
  // Dereferences what find returns, so it may be called only while the settings scene stands;
  // after the back button the tests turn to the store instead.
  AudioManagerScript& screen() { return *game_.find<AudioManagerScript>(); }
  const Stored& store() { return game_.stored().values; }

  // Empty when the key is missing and also when it holds another type, so a setting written as a
  // float fails an int comparison instead of throwing.
  std::optional<int> stored_int(const std::string& key) {
    const auto it = store().find(key);
    if (it == store().end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
    return std::get<int>(it->second);
  }
  std::optional<float> stored_float(const std::string& key) {
    const auto it = store().find(key);
    if (it == store().end() || !std::holds_alternative<float>(it->second)) return std::nullopt;
    return std::get<float>(it->second);
  }

  // Taps a slider at a fraction of its length, as a finger would.
  void slide(const std::string& name, float fraction) {
    plat::Object* o = game_.named(name);
    const auto* slider = o->get<plat::Slider>();
    // Positions on the object count from its centre: fraction 0.25 gives (0.25 - 0.5) * width, a
    // quarter of the length left of the middle, and 1.0 gives the right end.
    game_.tap(o->to_world({(fraction - 0.5f) * slider->width, 0, 0}));
  }
  // Opens a drop-down list and taps one of its options.
  void choose(int option, const std::string& list_name = "dropdown1") {
    ASSERT_TRUE(game_.press(list_name));
    plat::Object* o = game_.named(list_name);
    const auto* list = o->get<plat::Dropdown>();
    ASSERT_TRUE(list->open);
    // Distance from the list's centre to the middle of the option's row: half the closed list,
    // then whole rows, then half a row. Option 2 lies height / 2 + 2.5 * option_height down, and
    // the tap negates it because y grows upwards.
    const float below = list->height / 2 + (static_cast<float>(option) + 0.5f) * list->option_height();
    game_.tap(o->to_world({0, -below, 0}));
  }

 private:
  // Static because it runs in the constructor's initialiser list, before game_ exists. The store
  // is filled here so that the game finds the values from its first read.
  static support::GameOptions options(Stored stored) {
    support::GameOptions o;
    o.prefs = std::make_shared<plat::MemoryPrefBackend>();
    o.prefs->values = std::move(stored);
    return o;
  }
  support::HeadlessGame game_;
};

// FirstPlay is set but no setting is. The screen then writes no defaults of its own, so a key
// found in the store later was put there by the test's own actions.
const Stored kGameStartedFirst = {{"FirstPlay", 1}};

TEST(Settings, FirstOpeningOnANewDeviceShowsAndStoresTheDefaults) {
  SettingsScreen s;
  AudioManagerScript& a = s.screen();
  EXPECT_FLOAT_EQ(a.volumeSlider->value, 0.9f);
  EXPECT_FLOAT_EQ(a.animationSpeedSlider->value, 0.99f);
  EXPECT_TRUE(a.negative_on->is_on);
  EXPECT_EQ(a.dropdown1->options, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(a.dropdown1->selected, 1);
  EXPECT_TRUE(a.dropdown1->interactable);

  EXPECT_EQ(s.stored_int("NO_OF_TRICKS_FOR_NEG"), 1);
  EXPECT_EQ(s.stored_int("NEG_FLAG"), 1);
  EXPECT_EQ(s.stored_float("volumePref"), 0.9f);
  EXPECT_EQ(s.stored_float("speedPref"), 0.99f);
  // Marks that the defaults have been written: the cases that start with it at -1 show their
  // stored values instead.
  EXPECT_EQ(s.stored_int("FirstPlay"), -1);
}

// The sliders show what the game plays with, so that saving the screen keeps what the player heard.
TEST(Settings, AfterTheGameStartedFirstTheScreenShowsWhatTheGamePlaysWithAndWritesNothing) {
  SettingsScreen s(kGameStartedFirst);
  AudioManagerScript& a = s.screen();
  EXPECT_FLOAT_EQ(a.volumeSlider->value, 0.9f);
  EXPECT_FLOAT_EQ(a.animationSpeedSlider->value, 0.99f);
  EXPECT_FALSE(a.negative_on->is_on);
  EXPECT_EQ(a.dropdown1->options.at(static_cast<std::size_t>(a.dropdown1->selected)), "0");
  EXPECT_FALSE(a.dropdown1->interactable);
  EXPECT_TRUE(s.game().log_has("y=0"));
  EXPECT_EQ(s.store(), kGameStartedFirst);
}

struct StoredCase {
  const char* what;
  int neg_flag;
  int allowance;
  float volume;
  float speed;
  bool shown_on;
  int shown_option;
  float shown_volume;
  float shown_speed;
  const char* log_line;  // the line that reports a value out of range; null when none is expected
};

class StoredSettings : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredSettings, AreShownAsTheNearestValueTheScreenCanHold) {
  const StoredCase c = GetParam();
  SettingsScreen s({{"FirstPlay", -1},
                    {"NEG_FLAG", c.neg_flag},
                    {"NO_OF_TRICKS_FOR_NEG", c.allowance},
                    {"volumePref", c.volume},
                    {"speedPref", c.speed}});
  AudioManagerScript& a = s.screen();
  EXPECT_EQ(a.negative_on->is_on, c.shown_on);
  EXPECT_EQ(a.dropdown1->interactable, c.shown_on);
  EXPECT_EQ(a.dropdown1->selected, c.shown_option);
  EXPECT_FLOAT_EQ(a.volumeSlider->value, c.shown_volume);
  EXPECT_FLOAT_EQ(a.animationSpeedSlider->value, c.shown_speed);
  EXPECT_FLOAT_EQ(a.volumeVal, c.shown_volume);
  EXPECT_FLOAT_EQ(a.animationSpeedVal, c.shown_speed);
  // The log has the allowance as stored, before it is brought into range: a stored 7 gives y=7
  // while the list shows option 2.
  EXPECT_TRUE(s.game().log_has("y=" + std::to_string(c.allowance)));
  if (c.log_line) {
    EXPECT_TRUE(s.game().log_has(c.log_line)) << c.log_line;
  } else {
    EXPECT_FALSE(s.game().log_has("outside"));
  }
}

// Every ordered comparison with NaN is false, so it would come through a plain clamp unchanged.
// The cases expect such a value to be shown as 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A flag of 2 is shown as off, although it is not zero. An allowance of 7 becomes option 2 and -1
// becomes option 0; a volume of 3.5 becomes 1 and -1 becomes 0. With the rule off the list still
// shows its stored option 1, though it cannot be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettings,
    ::testing::Values(StoredCase{"in range", 1, 2, 0.4f, 0.7f, true, 2, 0.4f, 0.7f, nullptr},
                      StoredCase{"rule off", 0, 1, 1.0f, 0.0f, false, 1, 1.0f, 0.0f, nullptr},
                      StoredCase{"flag neither 0 nor 1", 2, 0, 0.5f, 0.5f, false, 0, 0.5f, 0.5f, nullptr},
                      StoredCase{"allowance too high", 1, 7, 0.5f, 0.5f, true, 2, 0.5f, 0.5f,
                                 "NO_OF_TRICKS_FOR_NEG=7 is outside 0..2"},
                      StoredCase{"allowance negative", 1, -1, 0.5f, 0.5f, true, 0, 0.5f, 0.5f,
                                 "NO_OF_TRICKS_FOR_NEG=-1 is outside 0..2"},
                      StoredCase{"volume too loud", 1, 1, 3.5f, 0.5f, true, 1, 1.0f, 0.5f, "volumePref=3.5"},
                      StoredCase{"volume negative", 1, 1, -1.0f, 0.5f, true, 1, 0.0f, 0.5f, "volumePref=-1"},
                      StoredCase{"volume not a number", 1, 1, kNaN, 0.5f, true, 1, 0.0f, 0.5f, "volumePref=nan"},
                      StoredCase{"speed too fast", 1, 1, 0.5f, 3.5f, true, 1, 0.5f, 1.0f, "speedPref=3.5"},
                      StoredCase{"speed not a number", 1, 1, 0.5f, kNaN, true, 1, 0.5f, 0.0f, "speedPref=nan"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(Settings, CheckBoxOffMakesTheListUnusableButItsOptionIsStillSaved) {
  SettingsScreen s;
  s.choose(2);
  ASSERT_EQ(s.screen().dropdown1->selected, 2);
  ASSERT_TRUE(s.game().press("negative_on"));
  EXPECT_FALSE(s.screen().negative_on->is_on);
  EXPECT_FALSE(s.screen().dropdown1->interactable);
  EXPECT_FALSE(s.game().pressable("dropdown1"));

  ASSERT_TRUE(s.game().press("SettingsBackButton"));
  EXPECT_EQ(s.stored_int("NEG_FLAG"), 0);
  EXPECT_EQ(s.stored_int("NO_OF_TRICKS_FOR_NEG"), 2);
  EXPECT_EQ(s.game().app().scene_index(), scenes::kMainMenu);
}

TEST(Settings, CheckBoxOnAgainMakesTheListUsable) {
  SettingsScreen s(kGameStartedFirst);
  ASSERT_FALSE(s.game().pressable("dropdown1"));
  ASSERT_TRUE(s.game().press("negative_on"));
  EXPECT_TRUE(s.game().pressable("dropdown1"));
}

TEST(Settings, SaveAndBackStoresAllFourSettings) {
  SettingsScreen s(kGameStartedFirst);
  s.slide("volumeSlider", 0.25f);
  s.slide("animationSpeedSlider", 0.75f);
  // The box goes on before the list is used: this store opens the screen with the rule off, and
  // choose would fail on a list that is not interactable.
  ASSERT_TRUE(s.game().press("negative_on"));
  s.choose(2);
  ASSERT_TRUE(s.game().press("SettingsBackButton"));
  EXPECT_EQ(s.stored_int("NEG_FLAG"), 1);
  EXPECT_EQ(s.stored_int("NO_OF_TRICKS_FOR_NEG"), 2);
  // The value has gone through a world position and back, so it is compared with a small
  // tolerance.
  EXPECT_NEAR(*s.stored_float("volumePref"), 0.25f, 1e-4);
  EXPECT_NEAR(*s.stored_float("speedPref"), 0.75f, 1e-4);
  EXPECT_EQ(s.game().app().scene_index(), scenes::kMainMenu);
}

TEST(Settings, LosingFocusStoresTheSlidersButNotTheCheckBoxOrTheList) {
  SettingsScreen s(kGameStartedFirst);
  s.slide("volumeSlider", 0.25f);
  s.slide("animationSpeedSlider", 0.75f);
  ASSERT_TRUE(s.game().press("negative_on"));
  s.choose(2);
  s.game().app().set_focus(false);
  s.game().step();
  EXPECT_NEAR(*s.stored_float("volumePref"), 0.25f, 1e-4);
  EXPECT_NEAR(*s.stored_float("speedPref"), 0.75f, 1e-4);
  // An empty optional means the key is missing; a stored 0 would fail this check.
  EXPECT_FALSE(s.stored_int("NEG_FLAG"));
  EXPECT_FALSE(s.stored_int("NO_OF_TRICKS_FOR_NEG"));

  // Regaining focus stores nothing.
  s.slide("volumeSlider", 1.0f);
  s.game().app().set_focus(true);
  s.game().step();
  // The slider was tapped at its far end just before, so a write on regaining focus would show
  // here as a value near 1.
  EXPECT_NEAR(*s.stored_float("volumePref"), 0.25f, 1e-4);
  EXPECT_EQ(s.game().app().scene_index(), scenes::kSettings);
}

TEST(Settings, BackKeySavesAndReturnsToTheMainMenu) {
  SettingsScreen s;
  ASSERT_TRUE(s.game().press("negative_on"));
  s.game().app().back();
  s.game().step();
  EXPECT_EQ(s.stored_int("NEG_FLAG"), 0);
  EXPECT_EQ(s.game().app().scene_index(), scenes::kMainMenu);
}

// The first opening stored 1 for both keys. Option 0 and the cleared box are changes on the screen
// only, and loading another scene directly passes by the save that the back button does, so both
// keys still read 1.
TEST(Settings, LeavingAnotherWayDropsTheCheckBoxAndTheList) {
  SettingsScreen s;
  s.choose(0);
  ASSERT_TRUE(s.game().press("negative_on"));
  s.game().app().load(scenes::kHelp);
  s.game().step();
  EXPECT_EQ(s.stored_int("NEG_FLAG"), 1);
  EXPECT_EQ(s.stored_int("NO_OF_TRICKS_FOR_NEG"), 1);
}

// Each table flag's box shows what the game plays with, a missing key reading the default, and a
// press stores the change at once.
class TableFlagBox : public ::testing::TestWithParam<const table_settings::Flag*> {};

// Takes the key, default and label from the flag itself, so a changed default needs no change
// here. The three rounds start with the key missing, stored as 0 and stored as 1, each in a new
// game.
TEST_P(TableFlagBox, ShowsTheStoredValueOrTheDefaultAndStoresEachPress) {
  const table_settings::Flag& flag = *GetParam();
  for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{1}}) {
    SettingsScreen s(stored ? Stored{{flag.key.name, *stored}} : Stored{});
    ASSERT_TRUE(s.game().press("SettingsTableTab"));
    const bool shown = stored ? *stored != 0 : flag.key.missing;
    const plat::Object* box = s.game().named(flag.key.name);
    ASSERT_NE(box, nullptr) << flag.key.name << " has no row";
    EXPECT_EQ(box->get<plat::Toggle>()->is_on, shown) << flag.key.name;
    // Compares optionals: with no stored value the key must still be missing, even though this
    // same first opening writes the defaults of the game page.
    EXPECT_EQ(s.stored_int(flag.key.name), stored) << flag.key.name << ": opening the screen writes nothing";
    EXPECT_EQ(s.game().text_of(std::string(flag.key.name) + "Label"), flag.label);
    ASSERT_TRUE(s.game().press(flag.key.name)) << flag.key.name;
    s.game().step();
    EXPECT_EQ(s.stored_int(flag.key.name), shown ? 0 : 1) << flag.key.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, TableFlagBox,
                         ::testing::Values(&table_settings::kShowPlayable, &table_settings::kPlayForced,
                                           &table_settings::kShuffle, &table_settings::kCentreMyHand,
                                           &table_settings::kFourColour));

}  // namespace

namespace {

struct LookCase {
  const char* what;
  Stored stored;
  int size_shown;
  bool four_colour_shown;
};

// The card size and the four-colour deck show what is stored (what is not, or cannot be, as the
// default), and each change is stored at once; the deck's the next frame paints.
TEST(Settings, TheCardSizeAndFourColourRowsShowWhatIsStoredAndStoreEachChangeAtOnce) {
  // A size of 5 falls back to the default 0 and not to the nearest option 1, unlike the allowance
  // on the game page, which takes the nearest.
  const LookCase cases[] = {
      {"a new device", {}, 0, false},
      {"both set", {{"CARD_SIZE", 1}, {"FOUR_COLOUR_DECK", 1}}, 1, true},
      {"a size out of range", {{"CARD_SIZE", 5}, {"FOUR_COLOUR_DECK", 0}}, 0, false},
  };
  for (const LookCase& c : cases) {
    SettingsScreen s(c.stored);
    ASSERT_TRUE(s.game().press("SettingsTableTab"));
    const auto* size = s.game().named("CARD_SIZE")->get<plat::Dropdown>();
    const auto* deck = s.game().named("FOUR_COLOUR_DECK")->get<plat::Toggle>();
    EXPECT_EQ(size->options, (std::vector<std::string>{"Normal", "Large"})) << c.what;
    EXPECT_EQ(size->selected, c.size_shown) << c.what;
    EXPECT_EQ(deck->is_on, c.four_colour_shown) << c.what;
    EXPECT_EQ(s.game().app().picture_style().four_colour, c.four_colour_shown) << c.what;

    // There are two sizes, so 1 - size_shown is the other one: 0 gives 1 and 1 gives 0.
    s.choose(1 - c.size_shown, "CARD_SIZE");
    ASSERT_TRUE(s.game().press("FOUR_COLOUR_DECK"));
    s.game().step();
    EXPECT_EQ(s.stored_int("CARD_SIZE"), 1 - c.size_shown) << c.what;
    EXPECT_EQ(s.stored_int("FOUR_COLOUR_DECK"), c.four_colour_shown ? 0 : 1) << c.what;
    EXPECT_EQ(s.game().app().picture_style().four_colour, !c.four_colour_shown) << c.what;
  }
}

// The table's flags have a page of their own, a row each; a box stores its flag the moment it changes.
TEST(Settings, TheTablePageGivesEachTableFlagARowWhoseBoxStoresAtOnce) {
  struct Case {
    const char* key;
    bool default_on;
  };
  SettingsScreen s(kGameStartedFirst);
  EXPECT_FALSE(s.game().pressable("SHOW_PLAYABLE_CARDS"));  // the game page shows first
  ASSERT_TRUE(s.game().press("SettingsTableTab"));
  EXPECT_FALSE(s.game().pressable("volumeSlider"));
  EXPECT_FALSE(s.game().pressable("negative_on"));
  // Keys and defaults are written out here rather than taken from table_settings, so a changed
  // name or default fails this test.
  for (const Case c : {Case{"SHOW_PLAYABLE_CARDS", true}, Case{"PLAY_FORCED_CARD", false},
                       Case{"SHUFFLE_BETWEEN_DEALS", false}}) {
    SCOPED_TRACE(c.key);
    plat::Object* box = s.game().named(c.key);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->get<plat::Toggle>()->is_on, c.default_on);
    EXPECT_FALSE(s.game().text_of(std::string(c.key) + "Label").empty());
    ASSERT_TRUE(s.game().press(c.key));
    s.game().step();
    EXPECT_EQ(s.stored_int(c.key), c.default_on ? 0 : 1);
  }
  ASSERT_TRUE(s.game().press("SettingsGameTab"));
  EXPECT_TRUE(s.game().pressable("negative_on"));
  EXPECT_FALSE(s.game().pressable("PLAY_FORCED_CARD"));
}

TEST(Settings, TheScreenOpensOnItsFirstTabAndTheKeysReachTheTablePageAndBack) {
  SettingsScreen s(kGameStartedFirst);
  plat::App& app = s.game().app();
  ASSERT_NE(app.focused_button(), nullptr);
  EXPECT_EQ(app.focused_button()->object().name, "SettingsGameTab");
  // Both keys are handled in the one step, in the order pushed: Tab moves from the first tab to
  // the second and Enter presses it.
  app.input().push_key({plat::Key::tab});
  app.input().push_key({plat::Key::enter});
  s.game().step();
  EXPECT_TRUE(s.game().pressable("SHUFFLE_BETWEEN_DEALS"));
  // Tab goes from the table tab straight to the back button, past the page's check boxes, which
  // are no stops on its round.
  app.input().push_key({plat::Key::tab});
  app.input().push_key({plat::Key::enter});
  s.game().step();
  EXPECT_EQ(app.scene_index(), scenes::kMainMenu);
}

}  // namespace
