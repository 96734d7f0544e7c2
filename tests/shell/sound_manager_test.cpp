/*
 * Loads a scene holding one sound manager into a headless game, calls its play methods and checks
 * the names and volumes that the game's audio records in `played`. The stored volume and the
 * absent sounds are set before the scene loads, because loading creates the component. The last
 * test builds its own scene, where the object already has a player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/audio.h"
#include "shell/sound_manager.h"
#include "support/headless_game.h"

namespace {

// A game whose store holds "volumePref" (or not) before the scene with the sound manager starts.
struct SoundGame {
  // load(0) runs the lambda that sets `sounds`, so the pointer is usable once the constructor
  // ends. The lambda keeps `this`, so a SoundGame must stay at the address where it was built.
  explicit SoundGame(std::optional<float> volume, std::vector<std::string> missing = {}) : game(options(volume)) {
    for (auto& m : missing) game.audio().missing.insert(m);
    game.app().register_scene(0, "sounds", [this](plat::Scene& s) {
      sounds = &s.create("SoundManager").add<SoundManagerScript>();
    });
    game.app().load(0);
  }
  // Static because the constructor calls it to initialise `game`, before any member exists.
  static support::GameOptions options(std::optional<float> volume) {
    support::GameOptions o;
    o.prefs = std::make_shared<plat::MemoryPrefBackend>();
    // With nullopt the key stays absent, which differs from a stored 0: the first plays at 0.9,
    // the second at 0.
    if (volume) o.prefs->values["volumePref"] = *volume;
    return o;
  }
  support::HeadlessGame game;
  SoundManagerScript* sounds = nullptr;
};

TEST(SoundManagerTest, EffectsPlayAtTheStoredVolumeClampedToZeroToOne) {
  struct Case {
    std::optional<float> stored;
    float volume;
    bool logged;
  };
  const Case cases[] = {
      {std::nullopt, 0.9f, false},  // never stored: the settings screen's first-run volume
      {0.0f, 0.0f, false},          // silence chosen on the settings screen
      {0.65f, 0.65f, false},
      {1.0f, 1.0f, false},
      {1.5f, 1.0f, true},
      {-0.25f, 0.0f, true},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // A new game for each case, since the volume has to be stored before the scene starts;
    // `played` then holds just this case's tap.
    SoundGame g(c.stored);
    g.sounds->play_tap_sound();
    ASSERT_EQ(g.game.audio().played.size(), 1u);
    EXPECT_FLOAT_EQ(g.game.audio().played[0].volume, c.volume);
    // A value that had to be corrected is also logged: 1.5 and 1.0 both play at 1, but only 1.5
    // leaves an entry.
    EXPECT_EQ(g.game.log_has("volumePref"), c.logged);
  }
}

TEST(SoundManagerTest, EachOperationPlaysItsSoundOnceAndSoundsOverlap) {
  SoundGame g(1.0f);
  using Play = void (SoundManagerScript::*)();
  struct Case {
    Play play;
    std::string sound;
  };
  const Case cases[] = {
      {&SoundManagerScript::play_card_dist_sound, "cardDist"},
      {&SoundManagerScript::play_card_throw_sound, "card_throw"},
      {&SoundManagerScript::play_card_takeout_sound, "test"},
      {&SoundManagerScript::play_tap_sound, "tap"},
      {&SoundManagerScript::play_trump_dec_sound, "trump_dec"},
      {&SoundManagerScript::play_won_sound, "game-win"},
      {&SoundManagerScript::play_lost_sound, "game_lost"},
      {&SoundManagerScript::trump_card_select_sound, "diceThrow1"},
      {&SoundManagerScript::abondoned_game_sound, "abond_game"},
      {&SoundManagerScript::play_yourPair_sound, "pair_win"},
      {&SoundManagerScript::play_oppoPair_sound, "pair_loose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    // One game serves all the rows, so `played` keeps growing and each row measures from its own
    // start. The count of 2 below holds because no sound name appears in two rows.
    const std::size_t before = g.game.audio().played.size();
    (g.sounds->*c.play)();
    (g.sounds->*c.play)();  // a second one does not cut the first off
    ASSERT_EQ(g.game.audio().played.size(), before + 2);
    EXPECT_EQ(g.game.audio().played.back().name, c.sound);
    EXPECT_EQ(g.game.audio().count(c.sound), 2u);
  }
}

TEST(SoundManagerTest, TheTwelveSoundsLoadInTheirOrder) {
  SoundGame g(1.0f);
  using S = SoundManagerScript;
  // A fresh device numbers its sounds in the order they were loaded.
  const std::vector<plat::SoundId> ids = {S::cardDistributeSound, S::cardThrowSound, S::cardTakeSound,
                                          S::tapSound,            S::trump_dec_sound, S::gameWonSound,
                                          S::gameLostSound,       S::pairOppoShow,    S::pairYourShow,
                                          S::trumpSelect,         S::abondonedGameSound, S::playBtnPressSound};
  // Ids start at 1, so index 0 expects id 1 and index 11 expects id 12.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<plat::SoundId>(i + 1)) << i;
}

TEST(SoundManagerTest, AMissingResourcePlaysNothingAndTheOthersStillPlay) {
  SoundGame g(1.0f, {"tap"});
  g.sounds->play_tap_sound();
  g.sounds->play_card_throw_sound();
  // The tap left no entry, so the card throw is the first one recorded.
  ASSERT_EQ(g.game.audio().played.size(), 1u);
  EXPECT_EQ(g.game.audio().played[0].name, "card_throw");
}

TEST(SoundManagerTest, TheComponentUsesItsObjectsOwnPlayer) {
  support::HeadlessGame game;
  plat::SoundPlayer* player = nullptr;
  SoundManagerScript* sounds = nullptr;
  game.app().register_scene(0, "sounds", [&](plat::Scene& s) {
    plat::Object& o = s.create("SoundManager");
    // Added before the manager, so that the manager finds a player already on its object.
    player = &o.add<plat::SoundPlayer>();
    sounds = &o.add<SoundManagerScript>();
  });
  game.app().load(0);
  EXPECT_EQ(sounds->audioSrcCardDistributeSound, player);
  // This test stores no volume, so the player gets the first-run 0.9.
  EXPECT_EQ(player->volume, 0.9f);
}

}  // namespace
