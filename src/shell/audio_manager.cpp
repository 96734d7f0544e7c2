/*
 * Moves the settings between the preference store and the screen's controls. start() fills the
 * lists and, on a screen of its own, either shows the stored values or writes the first-run ones;
 * a dialog waits for show_over_table() instead. save_and_back() stores everything and then loads
 * the main menu or calls on_close. The presence of on_close is what tells the two uses apart, so
 * it must be set before start() runs.
 */
#include "shell/audio_manager.h"

#include <charconv>
#include <string>

#include "platform/core/app.h"
#include "shell/scene_ids.h"

float AudioManagerScript::volume_in_play(plat::App& app) { return pref::read(app.prefs(), volumePref); }

float AudioManagerScript::speed_in_play(plat::App& app) { return pref::read(app.prefs(), speedPref); }

int AudioManagerScript::seat_kind_in_play(plat::App& app) { return pref::read(app.prefs(), pref::kSeatKind); }

void AudioManagerScript::start() {
  // The lists are filled before the early return below, since a dialog selects from them later
  // without filling them again.
  dropdown1->options = {"0", "1", "2"};
  if (seatKindList) {
    seatKindList->options = {"Classic", "Expert"};
    seatKindList->select(seat_kind_in_play(app()));
  }
  if (on_close) return;  // a dialog reads the store when it opens
  firstPlayInt = pref::read(app().prefs(), FirstPlay);
  if (firstPlayInt != 0)
    show_stored_settings();
  else
    apply_first_run_defaults();
  // Whatever state the scene data gave the check box, the list follows it from the start.
  toggle_click();
}

// May run each time the dialog opens: the controls are read afresh, so changes left unsaved
// earlier do not linger.
void AudioManagerScript::show_over_table() {
  shown_over_table = true;
  firstPlayInt = pref::read(app().prefs(), FirstPlay);
  show_stored_settings();
  // start() selects the kind only once, so a dialog has to do it again here.
  if (seatKindList) seatKindList->select(seat_kind_in_play(app()));
  toggle_click();
}

void AudioManagerScript::show_stored_settings() {
  const plat::Prefs& prefs = app().prefs();
  negative_on->set(pref::read(prefs, pref::kNegFlag));
  // The line tells what is stored; the list shows it as the game takes it.
  app().log().write("y=" + std::to_string(pref::stored(prefs, pref::kTricksForNeg).value_or(0)));
  dropdown1->select(pref::read(prefs, pref::kTricksForNeg));

  volumeVal = volume_in_play(app());
  animationSpeedVal = speed_in_play(app());
  volumeSlider->set_value(volumeVal);
  animationSpeedSlider->set_value(animationSpeedVal);
}

// Each key used here must have a first-run value, as each is dereferenced without a test.
void AudioManagerScript::apply_first_run_defaults() {
  volumeVal = *volumePref.first_run;
  animationSpeedVal = *speedPref.first_run;
  negative_on->set(*pref::kNegFlag.first_run);
  dropdown1->select(*pref::kTricksForNeg.first_run);
  volumeSlider->set_value(volumeVal);
  animationSpeedSlider->set_value(animationSpeedVal);

  plat::Prefs& prefs = app().prefs();
  pref::write(prefs, pref::kTricksForNeg, *pref::kTricksForNeg.first_run);
  pref::write(prefs, pref::kNegFlag, *pref::kNegFlag.first_run);
  pref::write(prefs, volumePref, volumeVal);
  pref::write(prefs, speedPref, animationSpeedVal);
  // start() chooses its path by this key, so it is written after the settings it stands for.
  pref::write(prefs, FirstPlay, *FirstPlay.first_run);
}

// Only the list's response to input changes. Its selection stays, and save_and_back() stores the
// allowance even with the rule off.
void AudioManagerScript::toggle_click() { dropdown1->interactable = negative_on->is_on; }

// Takes the sliders' present values, not volumeVal and animationSpeedVal, which keep what was last
// loaded.
void AudioManagerScript::saveSoundSettings() {
  pref::write(app().prefs(), volumePref, volumeSlider->value);
  pref::write(app().prefs(), speedPref, animationSpeedSlider->value);
}

void AudioManagerScript::on_focus(bool focused) {
  // A closed dialog's sliders show nothing the player chose.
  if (!focused && (!on_close || shown_over_table)) saveSoundSettings();
}

void AudioManagerScript::save_and_back() {
  plat::Prefs& prefs = app().prefs();
  pref::write(prefs, pref::kTricksForNeg, selected_allowance());
  pref::write(prefs, pref::kNegFlag, negative_on->is_on);
  // Written only when changed: a store that never chose stays as it was.
  if (const int kind = seatKindList && seatKindList->selected == 1 ? 1 : 0; kind != seat_kind_in_play(app()))
    pref::write(prefs, pref::kSeatKind, kind);
  saveSoundSettings();
  // Everything is stored by now, so the scene loaded next or the table's callback can read the new
  // values.
  if (!on_close) {
    app().load(scenes::kMainMenu);
    return;
  }
  // Cleared before the callback, so that a later loss of focus no longer saves the closed dialog's
  // sliders.
  shown_over_table = false;
  on_close();
}

// Reads the number from the option's text instead of using its index, so the options may be
// reordered: with "0", "2", "1", index 1 gives 2. An index out of range gives 0, and so does text
// that does not start with a number, as from_chars then leaves n alone.
int AudioManagerScript::selected_allowance() const {
  const auto& options = dropdown1->options;
  if (dropdown1->selected < 0 || dropdown1->selected >= static_cast<int>(options.size())) return 0;
  const std::string& text = options[static_cast<std::size_t>(dropdown1->selected)];
  int n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}
