#pragma once
// Lets the autoplayer play a match at the table until `deals` deals of it have been scored, then runs
// the frame whose end writes them to the store.
#include <gtest/gtest.h>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "support/headless_game.h"

namespace support {

inline void play_until_deal(HeadlessGame& game, Autoplayer& human, const GameControllerScript& gc, int deals) {
  ASSERT_TRUE(game.run_until(
      [&] {
        human.act(game.app());
        return gc.state.no_of_games >= deals && gc.end_game_flag;
      },
      200.0 * deals));
  game.step();
}

}  // namespace support
