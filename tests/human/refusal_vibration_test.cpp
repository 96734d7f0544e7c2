// A card the follow rule refuses gives a short vibration where the device has a vibrator and
// "Vibrate on a refused card" is on; never stored, the setting is on where the device reports touch.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "human_table.h"
#include "scenes/scenes.h"
#include "shell/table_settings.h"

namespace {

struct VibrationCase {
  const char* what;
  bool touch;
  // Empty differs from a stored 0: empty lets touch decide, while 0 turns the setting off even on
  // a touch device.
  std::optional<int> stored;  // VIBRATE_ON_REFUSAL, none when never stored
  bool on;
};

// GoogleTest finds this through the argument's namespace and names a failing case by its words
// instead of dumping its bytes.
void PrintTo(const VibrationCase& c, std::ostream* os) { *os << c.what; }

const VibrationCase kCases[] = {
    {"touch, never stored", true, std::nullopt, true},
    {"no touch, never stored", false, std::nullopt, false},
    {"touch, stored off", true, 0, false},
    {"no touch, stored on", false, 1, true},
    {"touch, stored on", true, 1, true},
    {"no touch, stored off", false, 0, false},
};

// The phone habits stay on for either value, so a case without touch still has a vibrator to ask.
support::GameOptions phone(bool touch) {
  support::GameOptions options;
  options.phone_habits = true;
  options.touch = touch;
  return options;
}

// GoogleTest sets the parameter before it builds the fixture, so GetParam already works in the
// constructor, where the game needs its options.
struct RefusalVibration : human_test::HumanTable, ::testing::WithParamInterface<VibrationCase> {
  RefusalVibration() : HumanTable(phone(GetParam().touch)) {}

  void SetUp() override {
    // Tests whether a value is there, not what it is, so a stored 0 is written too. It goes in
    // before the base SetUp loads the scene.
    if (GetParam().stored) game.preset({{"VIBRATE_ON_REFUSAL", *GetParam().stored}});
    HumanTable::SetUp();
  }
};

TEST_P(RefusalVibration, TheSettingReadsByTheDevicesTouchUntilStored) {
  EXPECT_EQ(table_settings::is_on(game.app(), table_settings::kVibrateOnRefusal), GetParam().on);
}

TEST_P(RefusalVibration, ARefusedCardVibratesOnlyWithTheSettingOnAndAnAllowedOneNever) {
  plat::Object& club = hand_card("C03", 0, -7.6f);
  plat::Object& heart = hand_card("H05", 1, -6.55f);
  // Must follow both hand_card calls, since it rebuilds the deal from the hand held at that
  // moment. East's nine of hearts leads and the hand has a heart, so C03 is refused and H05
  // allowed.
  trick_to_follow({"4H09"});
  gc->start_sequence(gc->continue_play(rules::Seat::You));

  game.tap(club.world_position());
  game.run_for(0.6);
  // Proves the tap was refused; without that, an empty vibration list would say nothing about the
  // setting.
  ASSERT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");
  const std::vector<int> buzz{table_settings::kRefusalVibrationMs};
  EXPECT_EQ(game.vibrator()->asked, GetParam().on ? buzz : std::vector<int>{});

  game.tap(heart.world_position());
  game.run_for(0.6);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), (card_codes::Cards{"4H09", "1H05"}));
  // The list keeps what was asked earlier, so an unchanged list means the allowed card added
  // nothing.
  EXPECT_EQ(game.vibrator()->asked, GetParam().on ? buzz : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Devices, RefusalVibration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VibrationCase>& info) {
                           // GoogleTest takes no spaces or commas in a case name, so "touch,
                           // stored off" becomes "touchstoredoff". The names must stay distinct
                           // after this.
                           std::string name;
                           for (const char ch : std::string(info.param.what))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

// The Table page shows the setting only where the device can vibrate, checked as it reads, and
// every row of the page stays inside its panel.
TEST(VibrationSetting, ShowsOnTheTablePageOnlyWhereTheDeviceCanVibrate) {
  // The habits decide whether the row exists and touch whether it starts checked; with no row, the
  // last case's checked value is never read.
  const struct {
    const char* what;
    bool habits, touch;
    bool row, checked;
  } cases[] = {
      {"a phone", true, true, true, true},
      {"a tablet without touch reported", true, false, true, false},
      {"no vibrator", false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::GameOptions options;
    options.phone_habits = c.habits;
    options.touch = c.touch;
    support::HeadlessGame game(options);
    scenes::register_all(game.app());
    game.app().load(scenes::kSettings);
    game.run_for(0.3);
    const plat::Object* toggle = game.named("VIBRATE_ON_REFUSAL");
    ASSERT_EQ(toggle != nullptr, c.row);
    if (!toggle) continue;
    EXPECT_EQ(toggle->get<plat::Toggle>()->is_on, c.checked);
    EXPECT_EQ(game.text_of("VIBRATE_ON_REFUSALLabel"), "Vibrate on a refused card");
    const plat::Object* panel = game.named("SettingsPanel");
    const plat::Object* hint = game.named("VIBRATE_ON_REFUSALHint");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(hint, nullptr);
    const float panel_bottom = panel->world_position().y - panel->get<plat::Image>()->height / 2;
    // Leaves one text size below the hint's position: with the panel's bottom at -5, a hint at -4
    // of size 0.5 reaches -4.5 and passes.
    EXPECT_GT(hint->world_position().y - hint->get<plat::Text>()->size, panel_bottom);
  }
}

}  // namespace
