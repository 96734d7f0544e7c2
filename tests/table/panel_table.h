#pragma once
// A small game scene for the last-trick viewer and the exit confirmation: the two panels, the
// sound player, a main menu to return to, and a match controller whose own start-up is left out.
#include <gtest/gtest.h>

#include <string>

#include "match/game_controller.h"
#include "platform/core/ui.h"
#include "scenes/game_parts.h"
#include "scenes/scenes.h"
#include "shell/sound_manager.h"
#include "support/headless_game.h"
#include "table/card_components.h"
#include "table/continue_game.h"
#include "table/last_hand.h"

namespace table_test {

struct QuietController : GameControllerScript {
  void start() override {}
};

struct PanelTable : ::testing::Test {
  support::HeadlessGame game;
  QuietController* gc = nullptr;
  LastHand* viewer = nullptr;
  ExitConfirmation* exit_box = nullptr;

  void SetUp() override {
    game.app().register_scene(scenes::kMainMenu, "menu", [](plat::Scene& s) { s.create("MenuTitle"); });
    game.app().register_scene(scenes::kGame, "table", [this](plat::Scene& s) {
      gc = &s.create("GameController").add<QuietController>();
      s.create("SoundManager").add<SoundManagerScript>();
      auto& faces = s.create("CardFaces").add<CardFaces>();
      for (int i = 0; i < 52; ++i) faces.pictures.push_back("face:" + std::to_string(i));
      viewer = &build_last_hand(s);
      exit_box = &build_exit_confirmation(s);
    });
    game.app().load(scenes::kGame);
  }

  float scale_of(const std::string& name) { return game.named(name)->transform.scale.x; }
  const plat::Picture& picture(const std::string& name) { return *game.named(name)->get<plat::Picture>(); }
};

}  // namespace table_test
