#pragma once
// The settings that change how the table looks and answers, each kept under its own key. A store
// without a key reads the setting's default, so an older installation plays as before.
#include <span>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ui.h"

namespace table_settings {

struct Flag {
  const char* key;
  const char* label;
  bool default_on;
};

inline constexpr Flag kShowPlayable{"SHOW_PLAYABLE_CARDS", "Show playable cards", true};
// The gathered tricks are shuffled before the cut, so a new hand no longer takes a card of each trick.
inline constexpr Flag kShuffle{"SHUFFLE_BETWEEN_DEALS", "Shuffle between deals", false};
// The human's only legal card goes by itself, after the pause a computer seat's card takes.
inline constexpr Flag kPlayForced{"PLAY_FORCED_CARD", "Play a forced card for me", false};
// After each card the human's row closes up on its middle instead of on its left end.
inline constexpr Flag kCentreMyHand{"CENTRE_MY_HAND", "Centre my hand", false};
// Green clubs and blue diamonds, so that each suit has an ink of its own.
inline constexpr Flag kFourColour{"FOUR_COLOUR_DECK", "Four-colour deck", false};

bool is_on(plat::App& app, const Flag& flag);
void set(plat::App& app, const Flag& flag, bool on);

// A setting of a few named values, stored as the index of the one chosen.
struct Choice {
  const char* key;
  const char* label;
  std::span<const char* const> names;
  int default_index;
};

// The size of the human's hand and of the trick's cards.
inline constexpr const char* kCardSizes[] = {"Normal", "Large"};
inline constexpr Choice kCardSize{"CARD_SIZE", "Card size", kCardSizes, 0};

// How long a finished trick stays on the table before it is taken: the usual moment, 1.5 s of game
// time more, or until the player taps (the computer seats wait with it).
inline constexpr const char* kAfterTrickWaits[] = {"Go on", "Wait a moment", "Wait for my tap"};
inline constexpr Choice kAfterTrick{"AFTER_TRICK", "After each trick", kAfterTrickWaits, 0};
enum AfterTrick { kGoOn = 0, kWaitAMoment = 1, kWaitForTap = 2 };

// A stored index out of range reads as the default.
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
