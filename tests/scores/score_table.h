#pragma once
// A small game scene for the score card and the game-over dialog: the two panels, a main menu to
// return to, and a match controller whose own start-up is left out, so a test sets its fields.
#include <gtest/gtest.h>

#include <numeric>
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
      card = &build_score_card(s);
      over = &build_game_over(s);
      gc->scoreCard = s.find_object("scoreCard");
      connect_score_panels(*gc, *card, *over);
    });
    game.app().load(scenes::kGame);
    gc->utils = game.find<Utils>();
  }

  // n finished deals, each seat scoring its whole total in the first one.
  void finished_deals(int n, int you, int west, int north, int east) {
    gc->state.no_of_games = n;
    const int totals[] = {you, west, north, east};
    for (std::size_t i = 0; i < 4; ++i) {
      SeatState& seat = gc->state.seats[i];
      seat.scores.assign(static_cast<std::size_t>(n), 0);
      if (n > 0) seat.scores[0] = totals[i];
      seat.total = n > 0 ? totals[i] : 0;
    }
  }
  // The match's scores, as it keeps them: the lists and their sums.
  void scores(std::array<std::vector<int>, 4> lists) {
    gc->state.no_of_games = static_cast<int>(lists[0].size());
    for (std::size_t i = 0; i < 4; ++i) {
      gc->state.seats[i].scores = lists[i];
      gc->state.seats[i].total = std::accumulate(lists[i].begin(), lists[i].end(), 0);
    }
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
