#pragma once
// A stand-in for the human player, for the simulator, demos and tests. It looks only at what a
// player sees — face-up cards, the cards on the table, the dialogs showing — and acts only by
// tapping and pressing, never by calling into the game.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/app.h"
#include "rules/cards.h"

class Autoplayer {
 public:
  explicit Autoplayer(std::uint64_t seed) : rng_(static_cast<std::uint32_t>(seed)) {}

  // Called once before each frame: does at most one tap or press when something is for it to do.
  // Returns whether it acted.
  bool act(plat::App& app);

  // Whether to answer a continue dialog with yes.
  bool continue_saved_match = true;
  // Whether to press play on the main menu.
  bool play_from_menu = true;
  int taps = 0;

  // What the player sees of its own hand and of the trick in progress.
  static rules::Cards visible_hand(plat::Scene& scene);
  static rules::Cards visible_board(plat::Scene& scene);  // board entries in playing order, seat 0 unknown

 private:
  // The named object, remembered while the scene's objects stay the same: the autoplayer looks for
  // its dialogs every frame. The objects it asks for are never renamed.
  plat::Object* find(plat::Scene& scene, std::string_view name);
  bool fully_shown(plat::Scene& scene, std::string_view name, float full = 1.0f);
  bool press(plat::App& app, std::string_view object_name);
  void tap(plat::App& app, plat::Vec3 world);
  bool play_a_card(plat::App& app);
  bool make_a_call(plat::App& app);
  std::mt19937 rng_;
  std::int64_t last_frame_ = -1;
  struct Found {
    std::string name;
    plat::Object* object;
  };
  std::vector<Found> found_;
  std::uint64_t found_in_ = 0;  // the scene version found_ belongs to
};
