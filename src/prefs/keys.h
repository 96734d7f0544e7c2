#pragma once
// Every key the program keeps in the preference store: its type, what it reads as while it was never
// stored, the values its readers take, what a stored value outside them reads as, and the value the
// settings screen writes on a device's first run, where it writes one. The store is read and written
// only through these declarations, so a key reads the same wherever it is read.
//
// A read never changes what is stored, and a write stores the value as given: a value stored by
// another build keeps its meaning, and one out of range is logged each time it is read.
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/prefs.h"

namespace pref {

// What a read makes of a stored value outside the key's range.
enum class OutOfRange {
  nearest,  // the nearest value in range
  missing,  // the key's value when missing, as if it had never been stored
};

// An int or a float within low and high. A stored NaN reads as low.
template <class T>
struct Number {
  const char* name;
  T missing;
  T low;
  T high;
  OutOfRange out_of_range = OutOfRange::nearest;
  std::optional<T> first_run = std::nullopt;
};
using Int = Number<int>;
using Float = Number<float>;

// A yes or no, stored as 1 or 0.
struct Flag {
  const char* name;
  bool missing;
  bool other_values;  // what a stored int other than 0 and 1 means
  std::optional<bool> first_run = std::nullopt;
};

// A list of ints kept an entry a key: the prefix followed by the entry's index in decimal, without
// leading zeros (YOUR_SCORE0, YOUR_SCORE1, ...).
struct IntList {
  const char* prefix;
  int max_length;
  int missing;  // an entry never stored
  int low;
  int high;
  OutOfRange out_of_range = OutOfRange::nearest;
};

// ---- the saved match ----

inline constexpr int kDealsInAMatch = 12;
// No deal scores more than a made call of 13 or loses more than a failed one.
inline constexpr int kMaxDealScore = 130;

// Written 1 by the game scene's first start, -1 by the settings screen's; any value but 0 means the
// first run is over.
inline constexpr Int kFirstPlay{.name = "FirstPlay", .missing = 0, .low = -1, .high = 1, .first_run = -1};
// Starts of the game scene; the fifth and the tenth ask for a review.
inline constexpr Int kTimesLaunched{.name = "TimesLaunched", .missing = 0, .low = 0, .high = INT_MAX};
// The finished deals of the saved match; a count no match can have means no saved match.
inline constexpr Int kNoOfGames{
    .name = "NOG", .missing = 0, .low = 0, .high = kDealsInAMatch, .out_of_range = OutOfRange::missing};
// The seat index (0 You) that led the first trick of the last finished deal.
inline constexpr Int kTurn{.name = "TURN", .missing = 0, .low = 0, .high = 3};
// One score per finished deal, in deal order.
inline constexpr IntList kYourScore{"YOUR_SCORE", kDealsInAMatch, 0, -kMaxDealScore, kMaxDealScore};
inline constexpr IntList kWestScore{"WEST_SCORE", kDealsInAMatch, 0, -kMaxDealScore, kMaxDealScore};
inline constexpr IntList kNorthScore{"NORTH_SCORE", kDealsInAMatch, 0, -kMaxDealScore, kMaxDealScore};
inline constexpr IntList kEastScore{"EAST_SCORE", kDealsInAMatch, 0, -kMaxDealScore, kMaxDealScore};
// In seat index order.
inline constexpr const IntList* kScoreLists[] = {&kYourScore, &kWestScore, &kNorthScore, &kEastScore};
// Which seats of the saved match search: bit i for seat index i. A match saved before there were
// expert seats has none.
inline constexpr Int kMatchExpertSeats{
    .name = "MATCH_EXPERT_SEATS", .missing = 0, .low = 0, .high = 15, .out_of_range = OutOfRange::missing};

// ---- the settings screen ----

// The negative-score rule: on only when stored as 1.
inline constexpr Flag kNegFlag{.name = "NEG_FLAG", .missing = false, .other_values = false, .first_run = true};
// The tricks over its call a seat may take before the rule applies.
inline constexpr Int kTricksForNeg{.name = "NO_OF_TRICKS_FOR_NEG", .missing = 0, .low = 0, .high = 2, .first_run = 1};
// The game plays with the first-run volume and speed until the settings screen has stored them.
inline constexpr Float kVolume{.name = "volumePref", .missing = 0.9f, .low = 0, .high = 1, .first_run = 0.9f};
inline constexpr Float kSpeed{.name = "speedPref", .missing = 0.99f, .low = 0, .high = 1, .first_run = 0.99f};
// The computer seats of the next match: 0 Classic, 1 Expert.
inline constexpr Int kSeatKind{.name = "seatKind", .missing = 0, .low = 0, .high = 1, .out_of_range = OutOfRange::missing};

// ---- the table's settings ----

// While it is the human's turn, the cards it may not play are greyed.
inline constexpr Flag kShowPlayable{.name = "SHOW_PLAYABLE_CARDS", .missing = true, .other_values = true};
// The gathered tricks are shuffled before the cut, so a new hand no longer takes a card of each trick.
inline constexpr Flag kShuffle{.name = "SHUFFLE_BETWEEN_DEALS", .missing = false, .other_values = true};
// The human's only legal card goes by itself, after the pause a computer seat's card takes.
inline constexpr Flag kPlayForced{.name = "PLAY_FORCED_CARD", .missing = false, .other_values = true};
// After each card the human's row closes up on its middle instead of on its left end.
inline constexpr Flag kCentreMyHand{.name = "CENTRE_MY_HAND", .missing = false, .other_values = true};
// Green clubs and blue diamonds, so that each suit has an ink of its own.
inline constexpr Flag kFourColour{.name = "FOUR_COLOUR_DECK", .missing = false, .other_values = true};
// A short vibration when the follow rule refuses a card, where the device can vibrate. Missing, it
// reads as whether the device reports touch (shell/table_settings.h); `missing` is a device without.
inline constexpr Flag kVibrateOnRefusal{.name = "VIBRATE_ON_REFUSAL", .missing = false, .other_values = true};
// The size of the human's hand and of the trick's cards: 0 Normal, 1 Large.
inline constexpr Int kCardSize{.name = "CARD_SIZE", .missing = 0, .low = 0, .high = 1, .out_of_range = OutOfRange::missing};
// How long a finished trick stays: 0 the usual moment, 1 a moment more, 2 until the player taps.
inline constexpr Int kAfterTrick{
    .name = "AFTER_TRICK", .missing = 0, .low = 0, .high = 2, .out_of_range = OutOfRange::missing};

// ---- the rest of the game ----

// 1 once the note on the "(call/taken)" texts has shown.
inline constexpr Flag kCallTakenLegendShown{.name = "CALL_TAKEN_LEGEND_SHOWN", .missing = false, .other_values = true};
// The score card shows its chart (1) instead of its grid (0).
inline constexpr Flag kScoreCardView{.name = "SCORE_CARD_VIEW", .missing = false, .other_values = false};
// The history's id of the match in play, 0 before its first deal is saved.
inline constexpr Int kMatchId{.name = "MATCH_ID", .missing = 0, .low = 0, .high = INT_MAX};
// The statistics count the matches from this history id on.
inline constexpr Int kStatsSinceMatch{.name = "STATS_SINCE_MATCH", .missing = 0, .low = 0, .high = INT_MAX};

// ---- the desktop window, as it was left ----

inline constexpr Int kWindowX{.name = "windowX", .missing = 0, .low = INT_MIN, .high = INT_MAX};
inline constexpr Int kWindowY{.name = "windowY", .missing = 0, .low = INT_MIN, .high = INT_MAX};
inline constexpr Int kWindowWidth{.name = "windowWidth", .missing = 0, .low = 320, .high = 16384};
inline constexpr Int kWindowHeight{.name = "windowHeight", .missing = 0, .low = 180, .high = 16384};
inline constexpr Flag kWindowFullscreen{.name = "windowFullscreen", .missing = false, .other_values = true};
// Set once the GPU's renderer turned out to be a software one: later runs draw with our own.
inline constexpr Flag kGlSoftwareOnly{.name = "glSoftwareOnly", .missing = false, .other_values = true};

// ---- reading and writing ----

// The value stored under the key, as a reader takes it; none while the key is missing, holds the other
// type (a damaged store), or holds a value out of range that reads as missing.
std::optional<int> find(const plat::Prefs& prefs, const Int& key);
std::optional<float> find(const plat::Prefs& prefs, const Float& key);
std::optional<bool> find(const plat::Prefs& prefs, const Flag& key);

// The same, or the key's value when missing.
int read(const plat::Prefs& prefs, const Int& key);
float read(const plat::Prefs& prefs, const Float& key);
bool read(const plat::Prefs& prefs, const Flag& key);
// Entries 0 to count - 1, count kept within 0 and the list's length.
std::vector<int> read(const plat::Prefs& prefs, const IntList& list, int count);

// What is stored as it stands, in range or not; none when missing or damaged. For what reports or
// checks the store itself.
std::optional<int> stored(const plat::Prefs& prefs, const Int& key);

void write(plat::Prefs& prefs, const Int& key, int value);
void write(plat::Prefs& prefs, const Float& key, float value);
void write(plat::Prefs& prefs, const Flag& key, bool value);
// Every entry of the list; an empty list writes nothing.
void write(plat::Prefs& prefs, const IntList& list, const std::vector<int>& values);

std::string entry_name(const IntList& list, int index);

// ---- every key, by name ----

using Key = std::variant<const Int*, const Float*, const Flag*, const IntList*>;

// A key and its value given as text, KEY=VALUE (NOG=11, speedPref=0.5, FOUR_COLOUR_DECK=1,
// YOUR_SCORE3=41): a declared key or list entry, and a value of its type within its range.
struct Assignment {
  std::string key;
  plat::PrefValue value;
};
// None when refused, with the reason in why.
std::optional<Assignment> parse_assignment(std::string_view text, std::string& why);
void write(plat::Prefs& prefs, const Assignment& assignment);

}  // namespace pref
