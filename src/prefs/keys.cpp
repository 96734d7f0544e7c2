/*
 * Reads and writes preferences through typed keys that carry their own range and missing value.
 * Reads go through find, which checks what is stored against the key and answers none where it
 * counts as missing; read then fills in the key's missing value. Writes store the value as given,
 * so the range is enforced on the way in from the store. The second half turns a KEY=VALUE text
 * into an assignment: the name is looked up among the listed keys, and the key's kind decides how
 * the value is parsed and which type is stored.
 */
#include "prefs/keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/shortest.h"

namespace pref {
namespace {

// These two overloads let the range templates below print an int or a float with the same code.
std::string text_of(int v) { return std::to_string(v); }
std::string text_of(float v) { return plat::shortest_decimal(v); }

template <class T>
void report_out_of_range(const plat::Prefs& prefs, const std::string& name, T stored, T low, T high, T used) {
  // The line is put together after the log is known to be enabled, so a silent log costs no string
  // work.
  if (const plat::Log* log = prefs.log(); log && log->enabled())
    log->write("stored " + name + "=" + text_of(stored) + " is outside " + text_of(low) + ".." + text_of(high) +
               "; using " + text_of(used));
}

// A stored value as a reader takes it; none where it reads as missing.
template <class T>
std::optional<T> in_range(const plat::Prefs& prefs, const std::string& name, T stored, T low, T high, OutOfRange rule,
                          T missing) {
  // Both ends belong to the range. For a range of 1..5, a stored 9 fails here and reads as 5, or
  // as none under OutOfRange::missing.
  if (stored >= low && stored <= high) return stored;
  const bool use_missing = rule == OutOfRange::missing;
  // A NaN compares false both ways: it reads as the low end.
  const T used = use_missing ? missing : stored > high ? high : low;
  report_out_of_range(prefs, name, stored, low, high, used);
  if (use_missing) return std::nullopt;
  return used;
}

}  // namespace

std::optional<int> find(const plat::Prefs& prefs, const Int& key) {
  const std::optional<int> v = prefs.find_int(key.name);
  return v ? in_range(prefs, key.name, *v, key.low, key.high, key.out_of_range, key.missing) : std::nullopt;
}

std::optional<float> find(const plat::Prefs& prefs, const Float& key) {
  const std::optional<float> v = prefs.find_float(key.name);
  return v ? in_range(prefs, key.name, *v, key.low, key.high, key.out_of_range, key.missing) : std::nullopt;
}

// A flag is stored as an int. Anything but 0 or 1 is answered by the key's own other_values, and
// unlike a number out of range it leaves no line in the log.
std::optional<bool> find(const plat::Prefs& prefs, const Flag& key) {
  const std::optional<int> v = prefs.find_int(key.name);
  if (!v) return std::nullopt;
  if (*v == 0 || *v == 1) return *v == 1;
  return key.other_values;
}

// A caller that must tell an absent value from one equal to key.missing needs find; here the two
// look the same.
int read(const plat::Prefs& prefs, const Int& key) { return find(prefs, key).value_or(key.missing); }

float read(const plat::Prefs& prefs, const Float& key) { return find(prefs, key).value_or(key.missing); }

bool read(const plat::Prefs& prefs, const Flag& key) { return find(prefs, key).value_or(key.missing); }

std::vector<int> read(const plat::Prefs& prefs, const IntList& list, int count) {
  std::vector<int> out;
  // A negative count gives an empty list, and a count above max_length stops there: 12 asked of a
  // list of 10 reads entries 0..9.
  for (int i = 0; i < std::clamp(count, 0, list.max_length); ++i) {
    const std::string name = entry_name(list, i);
    const std::optional<int> v = prefs.find_int(name);
    const std::optional<int> taken =
        v ? in_range(prefs, name, *v, list.low, list.high, list.out_of_range, list.missing) : std::nullopt;
    // An absent or refused entry still takes its place, so out[i] is entry i and the result has
    // the full clamped length.
    out.push_back(taken.value_or(list.missing));
  }
  return out;
}

// The raw value, with no range check and no log line: it can lie outside key.low..key.high, which
// find would not return.
std::optional<int> stored(const plat::Prefs& prefs, const Int& key) { return prefs.find_int(key.name); }

void write(plat::Prefs& prefs, const Int& key, int value) { prefs.set_int(key.name, value); }

void write(plat::Prefs& prefs, const Float& key, float value) { prefs.set_float(key.name, value); }

void write(plat::Prefs& prefs, const Flag& key, bool value) { prefs.set_int(key.name, value ? 1 : 0); }

// Touches the entries that values covers and no others: writing three values leaves entry 3 and
// those after it as they were.
void write(plat::Prefs& prefs, const IntList& list, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) prefs.set_int(entry_name(list, static_cast<int>(i)), values[i]);
}

// Reading and writing both build an entry's name here, and entry_index takes it apart again, so
// the three must agree on its form.
std::string entry_name(const IntList& list, int index) { return list.prefix + std::to_string(index); }

// ---- every key, by name ----

namespace {

// A new key gets its line here, so that it can be given on the desktop's command line.
constexpr Key kEveryKey[] = {
    // the saved match
    &kFirstPlay, &kTimesLaunched, &kNoOfGames, &kTurn, &kYourScore, &kWestScore, &kNorthScore, &kEastScore,
    &kMatchExpertSeats,
    // the settings screen
    &kNegFlag, &kTricksForNeg, &kVolume, &kSpeed, &kSeatKind,
    // the table's settings
    &kShowPlayable, &kShuffle, &kPlayForced, &kCentreMyHand, &kFourColour, &kCardSize, &kAfterTrick,
    &kVibrateOnRefusal,
    // the rest of the game
    &kCallTakenLegendShown, &kScoreCardView, &kMatchId, &kStatsSinceMatch,
    // the desktop window
    &kWindowX, &kWindowY, &kWindowWidth, &kWindowHeight, &kWindowFullscreen, &kGlSoftwareOnly,
};

std::optional<int> whole_number(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Parsing has to reach the end of the text, so "12x" is refused although 12 was read from it; a
  // number too large for an int fails through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// strtof rather than from_chars: the web build's C++ library has no float from_chars.
std::optional<float> decimal_number(std::string_view text) {
  // strtof needs a terminated string, which a view into a longer text does not promise; hence the
  // copy.
  const std::string s(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || std::isnan(v)) return std::nullopt;
  return v;
}

// The list entry a name stands for: the list's prefix and an index in decimal within its length.
std::optional<int> entry_index(const IntList& list, std::string_view name) {
  const std::string_view prefix = list.prefix;
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // An index has one spelling, the one entry_name writes. Without this test "07" would pass as
  // entry 7 and be stored under a name that no read asks for.
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0') || digits[0] == '-' || digits[0] == '+')
    return std::nullopt;
  const std::optional<int> i = whole_number(digits);
  if (!i || *i >= list.max_length) return std::nullopt;
  return i;
}

std::string range_text(int low, int high) { return text_of(low) + ".." + text_of(high); }

// The visitor for a Key: the overload for the key's kind parses the value. A refusal puts its
// reason into why, which refers to the caller's string, and gives no assignment.
struct Assigner {
  std::string_view name;
  std::string_view value;
  std::string& why;

  std::optional<Assignment> refuse(const std::string& reason) {
    why = reason;
    return std::nullopt;
  }
  std::optional<Assignment> ints(int low, int high) {
    const std::optional<int> v = whole_number(value);
    if (!v || *v < low || *v > high) return refuse(std::string(name) + " takes a whole number in " + range_text(low, high));
    // Keeps the name as typed rather than the key's, since for a list the key knows the prefix
    // while the name holds the entry's index as well.
    return Assignment{std::string(name), *v};
  }
  std::optional<Assignment> operator()(const Int* k) { return ints(k->low, k->high); }
  std::optional<Assignment> operator()(const IntList* k) { return ints(k->low, k->high); }
  std::optional<Assignment> operator()(const Flag*) {
    if (value != "0" && value != "1") return refuse(std::string(name) + " takes 0 or 1");
    return Assignment{std::string(name), value == "1" ? 1 : 0};
  }
  std::optional<Assignment> operator()(const Float* k) {
    const std::optional<float> v = decimal_number(value);
    // A NaN would slip past both comparisons; decimal_number has already refused it.
    if (!v || *v < k->low || *v > k->high)
      return refuse(std::string(name) + " takes a number in " + text_of(k->low) + ".." + text_of(k->high));
    return Assignment{std::string(name), *v};
  }
};

std::optional<Key> key_named(std::string_view name) {
  for (const Key& key : kEveryKey) {
    const bool named = std::visit(
        [name](const auto* k) {
          // A list answers to a family of names, so it is matched by prefix and index; the other
          // kinds have one name and must equal it. The choice is made at compile time because each
          // kind has different fields.
          if constexpr (std::is_same_v<decltype(k), const IntList*>) return entry_index(*k, name).has_value();
          else return name == k->name;
        },
        key);
    if (named) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Assignment> parse_assignment(std::string_view text, std::string& why) {
  // The first equals sign splits the text: in "NOG=11" it is at 3, giving NOG and 11. The test
  // below refuses an empty name, a missing sign and an empty value, so the parsers get at least
  // one character.
  const std::size_t eq = text.find('=');
  if (eq == 0 || eq == std::string_view::npos || eq + 1 == text.size()) {
    why = "expected KEY=VALUE, e.g. NOG=11";
    return std::nullopt;
  }
  const std::string_view name = text.substr(0, eq);
  const std::optional<Key> key = key_named(name);
  if (!key) {
    why = "no stored key is named " + std::string(name);
    return std::nullopt;
  }
  return std::visit(Assigner{name, text.substr(eq + 1), why}, *key);
}

void write(plat::Prefs& prefs, const Assignment& assignment) {
  // The type held here picks the setter, and it must be the one find reads back: a Float key given
  // "3" holds a float and goes to set_float, not set_int.
  if (const int* i = std::get_if<int>(&assignment.value)) prefs.set_int(assignment.key, *i);
  else prefs.set_float(assignment.key, std::get<float>(assignment.value));
}

}  // namespace pref
