/*
 * Moves the settings between the store and the controls of a settings screen, which can also be a
 * dialog over the table. As a screen, start() shows the stored values or, on a first run, writes
 * the defaults. As a dialog, marked by on_close being set before start(), it loads them in
 * show_over_table() instead. save_and_back() writes the choices and then either loads the main
 * menu or calls on_close. The in_play functions replace unusable stored values, so their callers
 * need no range checks.
 */
#include "shell/audio_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/app.h"
#include "shell/scene_ids.h"

namespace {

const std::string kNegFlag = "NEG_FLAG";
const std::string kAllowance = "NO_OF_TRICKS_FOR_NEG";
constexpr int kMaxAllowance = 2;
// These two serve both for a missing key and for the first-run store. setting_in_play() returns
// them unchecked, so they must stay within 0..1.
constexpr float kFirstRunVolume = 0.9f;
constexpr float kFirstRunSpeed = 0.99f;

// A damaged or hand-edited store must not leave a control or the game with something it cannot hold.
float setting_in_play(plat::App& app, const std::string& key, float first_run) {
  const std::optional<float> stored = app.prefs().find_float(key);
  if (!stored) return first_run;
  if (!std::isnan(*stored) && *stored >= 0 && *stored <= 1) return *stored;
  // clamp would pass NaN through, so NaN becomes 0 separately; a stored 1.7 becomes 1.
  const float used = std::isnan(*stored) ? 0.0f : std::clamp(*stored, 0.0f, 1.0f);
  app.log().write("stored " + key + "=" + std::to_string(*stored) + " is outside 0..1; using " + std::to_string(used));
  return used;
}

}  // namespace

float AudioManagerScript::volume_in_play(plat::App& app) { return setting_in_play(app, volumePref, kFirstRunVolume); }

float AudioManagerScript::speed_in_play(plat::App& app) { return setting_in_play(app, speedPref, kFirstRunSpeed); }

int AudioManagerScript::seat_kind_in_play(plat::App& app) {
  const int kind = app.prefs().get_int(seatKindPref);
  if (kind == 0 || kind == 1) return kind;
  app.log().write("stored " + seatKindPref + "=" + std::to_string(kind) + " is neither 0 nor 1; using 0");
  return 0;
}

void AudioManagerScript::start() {
  dropdown1->options = {"0", "1", "2"};
  if (seatKindList) {
    seatKindList->options = {"Classic", "Expert"};
    // The options must be in place before one is selected; index 0 is "Classic" and 1 is "Expert",
    // the same numbers the store holds.
    seatKindList->select(seat_kind_in_play(app()));
  }
  if (on_close) return;  // a dialog reads the store when it opens
  firstPlayInt = app().prefs().get_int(FirstPlay);
  // 0 marks a store without a first run; apply_first_run_defaults() sets -1, so later starts take
  // the other branch.
  if (firstPlayInt != 0)
    show_stored_settings();
  else
    apply_first_run_defaults();
  // Whatever state the scene data gave the check box, the list follows it from the start.
  toggle_click();
}

// Reads the store afresh at each opening, so changes left unsaved in the controls do not reappear.
void AudioManagerScript::show_over_table() {
  shown_over_table = true;
  firstPlayInt = app().prefs().get_int(FirstPlay);
  show_stored_settings();
  if (seatKindList) seatKindList->select(seat_kind_in_play(app()));
  toggle_click();
}

void AudioManagerScript::show_stored_settings() {
  plat::Prefs& prefs = app().prefs();
  plat::Log& log = app().log();
  negative_on->set(prefs.get_int(kNegFlag) == 1);

  const int n = prefs.get_int(kAllowance);
  log.write("y=" + std::to_string(n));
  // The option's index equals the allowance, so a stored 5 selects index 2.
  const int option = std::clamp(n, 0, kMaxAllowance);
  if (option != n)
    log.write("stored " + kAllowance + "=" + std::to_string(n) + " is outside 0.." + std::to_string(kMaxAllowance) +
              "; showing " + std::to_string(option));
  dropdown1->select(option);

  volumeVal = volume_in_play(app());
  animationSpeedVal = speed_in_play(app());
  volumeSlider->set_value(volumeVal);
  animationSpeedSlider->set_value(animationSpeedVal);
}

// Sets the controls and the store to the same values, so what is shown is already saved.
void AudioManagerScript::apply_first_run_defaults() {
  volumeVal = kFirstRunVolume;
  animationSpeedVal = kFirstRunSpeed;
  negative_on->set(true);
  dropdown1->select(1);
  volumeSlider->set_value(volumeVal);
  animationSpeedSlider->set_value(animationSpeedVal);

  plat::Prefs& prefs = app().prefs();
  prefs.set_int(kAllowance, 1);
  prefs.set_int(kNegFlag, 1);
  prefs.set_float(volumePref, volumeVal);
  prefs.set_float(speedPref, animationSpeedVal);
  prefs.set_int(FirstPlay, -1);
}

// The allowance matters only while the negative option is on, so its list is locked otherwise.
void AudioManagerScript::toggle_click() { dropdown1->interactable = negative_on->is_on; }

void AudioManagerScript::saveSoundSettings() {
  app().prefs().set_float(volumePref, volumeSlider->value);
  app().prefs().set_float(speedPref, animationSpeedSlider->value);
}

void AudioManagerScript::on_focus(bool focused) {
  // A closed dialog's sliders show nothing the player chose.
  if (!focused && (!on_close || shown_over_table)) saveSoundSettings();
}

// Reads every choice from the controls before leaving, since loading the menu or closing the
// dialog comes last.
void AudioManagerScript::save_and_back() {
  plat::Prefs& prefs = app().prefs();
  prefs.set_int(kAllowance, selected_allowance());
  // Stored as exactly 1 or 0 because the readers compare with 1.
  prefs.set_int(kNegFlag, negative_on->is_on ? 1 : 0);
  // Written only when changed: a store that never chose stays as it was.
  if (const int kind = seatKindList && seatKindList->selected == 1 ? 1 : 0; kind != seat_kind_in_play(app()))
    prefs.set_int(seatKindPref, kind);
  saveSoundSettings();
  if (!on_close) {
    app().load(scenes::kMainMenu);
    return;
  }
  // Cleared before the callback, so a later loss of focus does not save the closed dialog's
  // sliders.
  shown_over_table = false;
  on_close();
}

// Parses the selected option's text rather than using its index: "2" gives 2. No valid selection,
// or text that does not start with a number, gives 0.
int AudioManagerScript::selected_allowance() const {
  const auto& options = dropdown1->options;
  if (dropdown1->selected < 0 || dropdown1->selected >= static_cast<int>(options.size())) return 0;
  const std::string& text = options[static_cast<std::size_t>(dropdown1->selected)];
  int n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}
