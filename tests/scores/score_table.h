#pragma once
// A small game scene for the score card and the game-over dialog: the two panels, a main menu to
// return to, the 52 cards and what the next deal lays them out by, and a match controller whose own
// start-up is left out, so a test sets its fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match/game_controller.h"
#include "platform/core/ui.h"
#include "match/utils.h"
#include "scenes/game_parts.h"
#include "scenes/scenes.h"
#include "scores/game_over.h"
#include "scores/populate_grid.h"
#include "scores/scorer.h"
#include "shell/sound_manager.h"
#include "support/headless_game.h"

namespace scores_test {

struct QuietController : GameControllerScript {
  void start() override {}
};

struct ScoreTable : ::testing::Test {
  support::HeadlessGame game;
  QuietController* gc = nullptr;
  PopulateGrid* card = nullptr;
  GameOver* over = nullptr;
  Scorer* scorer = nullptr;

  void SetUp() override {
    game.app().register_scene(scenes::kMainMenu, "menu", [](plat::Scene& s) { s.create("MenuTitle"); });
    game.app().register_scene(scenes::kGame, "table", [this](plat::Scene& s) {
      gc = &s.create("GameController").add<QuietController>();
      s.create("Utils").add<Utils>();
      s.create("SoundManager").add<SoundManagerScript>();
      for (auto [field, name] : {std::pair{&gc->YourPits, "YourPits"}, {&gc->WestPits, "WestPits"},
                                 {&gc->NorthPits, "NorthPits"}, {&gc->EastPits, "EastPits"}}) {
        *field = &s.create(name);
        (*field)->add<plat::Text>();
      }
      for (auto [field, name] : {std::pair{&gc->WestLabel, "WestLabel"}, {&gc->EastLabel, "EastLabel"},
                                 {&gc->ExitButton, "ExitButton"}})
        *field = &s.create(name);
      gc->cardTemplate = &build_card_template(s);
      card = &build_score_card(s);
      over = &build_game_over(s);
      gc->scoreCard = s.find_object("scoreCard");
      scorer = &s.create("Scorer").add<Scorer>();
    });
    game.app().load(scenes::kGame);
    gc->utils = game.find<Utils>();
    const std::array<rules::Card, 52> pack = rules::full_pack();
    gc->state.deck.assign(pack.begin(), pack.end());
    gc->Deal();
  }

  // The deal's 52 cards among the tricks the seats took, as the end of a deal leaves them.
  void cards_won() {
    for (std::size_t i = 0; i < gc->state.deck.size(); ++i) gc->state.seats[i % 4].won.push_back(gc->state.deck[i]);
  }

  // n finished deals, each seat scoring its whole total in the first one.
  void finished_deals(int n, int you, int west, int north, int east) {
    gc->state.no_of_games = n;
    gc->state.seats[0].scores.assign(static_cast<std::size_t>(n), 0);
    gc->state.seats[1].scores.assign(static_cast<std::size_t>(n), 0);
    gc->state.seats[2].scores.assign(static_cast<std::size_t>(n), 0);
    gc->state.seats[3].scores.assign(static_cast<std::size_t>(n), 0);
    if (n == 0) return;
    gc->state.seats[0].scores[0] = you;
    gc->state.seats[1].scores[0] = west;
    gc->state.seats[2].scores[0] = north;
    gc->state.seats[3].scores[0] = east;
  }

  std::vector<std::string> cell_texts() const {
    std::vector<std::string> out;
    for (const plat::Object* c : card->score_txtx) out.push_back(c->get<plat::Text>()->text);
    return out;
  }
  float scale_of(const std::string& name) { return game.named(name)->transform.scale.x; }
  bool picture_shown(const std::string& name) { return game.named(name)->get<plat::Picture>()->visible; }
};

}  // namespace scores_test
