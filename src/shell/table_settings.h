#pragma once
// The settings that change how the table looks and answers, as the settings screen shows them: each
// a key of its own (prefs/keys.h), whose value when missing is the setting's default, so an older
// installation plays as before.
#include <iterator>
#include <span>

#include "platform/core/object.h"
#include "platform/core/ui.h"
#include "prefs/keys.h"

namespace table_settings {

struct Flag {
  const pref::Flag& key;
  const char* label;
  bool missing_on_touch = false;  // never set, it is on where the device reports touch
};

inline constexpr Flag kShowPlayable{pref::kShowPlayable, "Show playable cards"};
inline constexpr Flag kShuffle{pref::kShuffle, "Shuffle between deals"};
inline constexpr Flag kPlayForced{pref::kPlayForced, "Play a forced card for me"};
inline constexpr Flag kCentreMyHand{pref::kCentreMyHand, "Centre my hand"};
inline constexpr Flag kFourColour{pref::kFourColour, "Four-colour deck"};
inline constexpr Flag kVibrateOnRefusal{pref::kVibrateOnRefusal, "Vibrate on a refused card", true};
inline constexpr int kRefusalVibrationMs = 60;

bool is_on(plat::App& app, const Flag& flag);
void set(plat::App& app, const Flag& flag, bool on);

// A setting of a few named values, stored as the index of the one chosen.
struct Choice {
  const pref::Int& key;
  const char* label;
  std::span<const char* const> names;
};

inline constexpr const char* kCardSizes[] = {"Normal", "Large"};
static_assert(std::ssize(kCardSizes) == pref::kCardSize.high + 1);
inline constexpr Choice kCardSize{pref::kCardSize, "Card size", kCardSizes};

// A finished trick waits the usual moment, 1.5 s of game time more, or until the player taps (the
// computer seats wait with it).
inline constexpr const char* kAfterTrickWaits[] = {"Go on", "Wait a moment", "Wait for my tap"};
static_assert(std::ssize(kAfterTrickWaits) == pref::kAfterTrick.high + 1);
inline constexpr Choice kAfterTrick{pref::kAfterTrick, "After each trick", kAfterTrickWaits};
enum AfterTrick { kGoOn = 0, kWaitAMoment = 1, kWaitForTap = 2 };

int chosen(plat::App& app, const Choice& choice);
void choose(plat::App& app, const Choice& choice, int index);

}  // namespace table_settings

// A check box on the settings screen that shows one flag and stores each change at once.
class FlagToggle : public plat::Component {
 public:
  const table_settings::Flag* flag = nullptr;
  plat::Toggle* toggle = nullptr;

  void start() override;
};

// A drop-down list on the settings screen that shows one choice and stores each change at once.
class ChoiceList : public plat::Component {
 public:
  const table_settings::Choice* choice = nullptr;
  plat::Dropdown* list = nullptr;

  void start() override;
};
