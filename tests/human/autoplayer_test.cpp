// The autoplayer through a whole match on the desktop loop's clock: one tap a turn, on an allowed
// card of its hand, so the game never refuses one.
#include <gtest/gtest.h>

#include <cmath>

#include "human/autoplayer.h"
#include "match/card_codes.h"
#include "match/game_controller.h"
#include "scenes/scenes.h"
#include "support/classic_replay.h"
#include "support/fake_desktop.h"
#include "support/headless_game.h"

namespace {

TEST(AutoplayerOnTheDesktopClock, PlaysAWholeMatchTappingOneAllowedCardATurn) {
  support::HeadlessGame game;
  game.preset({{"speedPref", 0.99f}, {"volumePref", 0.9f}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  support::FakeDesktop desk(game.app());
  Autoplayer human(7);
  desk.before_frame = [&] { return human.act(game.app()); };
  const bool over = desk.run(12 * 300.0, [&] {
    const plat::Object* dialog = game.named("gameOverDialog");
    return dialog && std::fabs(dialog->transform.scale.x - 1) < 1e-3f;
  });
  ASSERT_TRUE(over) << "no game over after " << game.log_count("plyare=1") << " of the human's cards";
  EXPECT_EQ(game.log_count("plyare=1"), 12u * 13u);
  EXPECT_EQ(game.log_count("Card="), 12u * 13u) << "every card offered was played: none was refused";
  EXPECT_EQ(human.card_taps, 12 * 13);
}

// The call dialog opens each deal with the last deal's confirmed colour on an empty count; the
// autoplayer's Play waits for a call of its own, so the game never answers that none was chosen.
TEST(Autoplayer, PressesPlayOnlyOnceItsOwnCallIsMade) {
  for (unsigned seed : {3u, 7u, 11u}) {
    SCOPED_TRACE(seed);
    support::HeadlessGame game;
    game.preset({{"speedPref", 1.0f}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    Autoplayer human(seed);
    int unasked = 0;
    bool was_up = false;
    const bool over = game.run_until([&] {
      human.act(game.app());
      const bool up = plat::Scene::shown(*game.named("msgBox")) && game.text_of("msgBoxDetail") == "No. of tricks to be selected";
      if (up && !was_up) ++unasked;
      was_up = up;
      const plat::Object* dialog = game.named("gameOverDialog");
      return dialog && std::fabs(dialog->transform.scale.x - 1) < 1e-3f;
    }, 12 * 300.0);
    ASSERT_TRUE(over);
    EXPECT_EQ(unasked, 0);
    EXPECT_EQ(game.log_count("plyare=1"), 12u * 13u);
  }
}

// Keeps each deal as the match plays it, for working it out again.
struct DealKeeper : MatchObserver {
  plat::App* app = nullptr;
  std::vector<support::PlayedDeal> deals;
  support::PlayedDeal now;

  const GameControllerScript& gc() const { return *app->scene()->find<GameControllerScript>(); }
  void on_calls_made() override {
    now = {};
    for (std::size_t i = 0; i < 4; ++i) now.hands[i] = gc().state.deal.hand(rules::seat_at(static_cast<int>(i)));
  }
  void on_throw(rules::Seat player, rules::Card card, int) override { now.plays.push_back({player, card}); }
  void on_trick(rules::Seat winner) override { now.winners.push_back(rules::number_of(winner)); }
  void on_deal_scored() override {
    for (std::size_t i = 0; i < 4; ++i) now.calls[i] = gc().state.deal.call(rules::seat_at(static_cast<int>(i)));
    deals.push_back(now);
  }
};

// The loop that draws on demand passes idle time without frames: what the autoplayer watches of the
// deal must still be all there is.
TEST(AutoplayerOnTheDesktopClock, PlaysAsAClassicSeatFromWhatItWatched) {
  support::HeadlessGame game;
  game.preset({{"speedPref", 0.99f}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  DealKeeper keeper;
  keeper.app = &game.app();
  GameControllerScript::observer = &keeper;
  support::FakeDesktop desk(game.app());
  Autoplayer human(7);
  human.play_classic = true;
  desk.before_frame = [&] { return human.act(game.app()); };
  const bool dealt = desk.run(3 * 300.0, [&] { return keeper.deals.size() >= 3; });
  GameControllerScript::observer = nullptr;
  ASSERT_TRUE(dealt);
  support::ClassicReplay replay;
  for (const support::PlayedDeal& d : keeper.deals) replay.check(d);
  EXPECT_EQ(replay.human_cards, static_cast<int>(keeper.deals.size()) * 13);
  EXPECT_EQ(replay.calls_differ, 0);
  EXPECT_EQ(replay.computer_differ, 0) << replay.first;
  EXPECT_EQ(replay.human_differ, 0) << replay.first;
  EXPECT_EQ(human.refused_cards, 0);
}

}  // namespace
