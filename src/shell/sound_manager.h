#pragma once
// The game scene's sound effects: twelve short sounds, each played once on demand through the
// component's own player, at the stored volume (the settings screen's first-run one while none is).
#include "platform/core/audio.h"
#include "platform/core/object.h"

class SoundManagerScript : public plat::Component {
 public:
  // One copy for the whole app, loaded again at every start of a sound manager.
  static inline plat::SoundId cardDistributeSound = 0;
  static inline plat::SoundId cardThrowSound = 0;
  static inline plat::SoundId cardTakeSound = 0;
  static inline plat::SoundId tapSound = 0;
  static inline plat::SoundId trump_dec_sound = 0;
  static inline plat::SoundId gameWonSound = 0;
  static inline plat::SoundId gameLostSound = 0;
  static inline plat::SoundId trumpSelect = 0;
  static inline plat::SoundId abondonedGameSound = 0;
  static inline plat::SoundId pairYourShow = 0;
  static inline plat::SoundId pairOppoShow = 0;
  static inline plat::SoundId playBtnPressSound = 0;

  plat::SoundPlayer* audioSrcCardDistributeSound = nullptr;

  // Loaded before any start() runs, so that other components may play from their own start.
  void awake() override;
  void update_volume();

  void play_card_dist_sound();
  void play_card_throw_sound();
  void play_card_takeout_sound();
  void play_tap_sound();
  void play_trump_dec_sound();
  void play_won_sound();
  void play_lost_sound();
  void trump_card_select_sound();
  void abondoned_game_sound();
  void play_yourPair_sound();
  void play_oppoPair_sound();

 private:
  void play(plat::SoundId id);
};
