#pragma once
// The settings screen: sound volume, animation speed, the negative-score rule and its allowance,
// all kept in the preference store. On a device where neither this screen nor the game has run
// yet, it writes the first-run defaults.
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ui.h"
#include "prefs/keys.h"

class AudioManagerScript : public plat::Component {
 public:
  // Preference keys, shared with the game scene.
  static constexpr const pref::Int& FirstPlay = pref::kFirstPlay;
  static constexpr const pref::Float& volumePref = pref::kVolume;
  static constexpr const pref::Float& speedPref = pref::kSpeed;

  // The volume, the animation speed and the kind of the computer seats in the next match, as the
  // game plays with them.
  static float volume_in_play(plat::App& app);
  static float speed_in_play(plat::App& app);
  static int seat_kind_in_play(plat::App& app);

  int firstPlayInt = 0;
  // The screen's controls, set by the scene data.
  plat::Toggle* negative_on = nullptr;
  plat::Slider* volumeSlider = nullptr;
  plat::Slider* animationSpeedSlider = nullptr;
  plat::Dropdown* dropdown1 = nullptr;
  plat::Dropdown* seatKindList = nullptr;  // "Classic", "Expert"
  float volumeVal = 0;
  float animationSpeedVal = 0;

  // Set where the settings are a dialog over the table: save_and_back stores everything and calls
  // it instead of going to the main menu. Such a dialog shows the store as it opens (show_over_table),
  // never writes the first-run defaults, and leaves the back key to the table.
  std::function<void()> on_close;
  bool shown_over_table = false;
  void show_over_table();

  void start() override;
  void on_focus(bool focused) override;
  // The back key leaves the screen the way its back button does.
  void on_back() override {
    if (!on_close) save_and_back();
  }

  void save_and_back();
  void toggle_click();
  void saveSoundSettings();

 private:
  void show_stored_settings();
  void apply_first_run_defaults();
  // The allowance the selected option shows, 0 when the list is empty.
  int selected_allowance() const;
};
