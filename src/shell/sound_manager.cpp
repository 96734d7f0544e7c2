/*
 * Loads the effects' ids into the shared statics and plays them through one SoundPlayer on the
 * same object. awake has to run first, because it finds or adds that player. The volume is read
 * from the settings in awake and in update_volume, so a setting changed later is heard after
 * update_volume is called again.
 */
#include "shell/sound_manager.h"

#include "platform/core/app.h"
#include "shell/audio_manager.h"

void SoundManagerScript::awake() {
  plat::Audio& audio = app().audio();
  cardDistributeSound = audio.load("cardDist");
  cardThrowSound = audio.load("card_throw");
  cardTakeSound = audio.load("test");
  tapSound = audio.load("tap");
  trump_dec_sound = audio.load("trump_dec");
  gameWonSound = audio.load("game-win");
  gameLostSound = audio.load("game_lost");
  pairOppoShow = audio.load("pair_loose");
  pairYourShow = audio.load("pair_win");
  trumpSelect = audio.load("diceThrow1");
  abondonedGameSound = audio.load("abond_game");
  playBtnPressSound = audio.load("play_btn_sound");

  // A player already on the object is reused; one is added when there is none.
  audioSrcCardDistributeSound = object().get<plat::SoundPlayer>();
  if (!audioSrcCardDistributeSound) audioSrcCardDistributeSound = &object().add<plat::SoundPlayer>();
  update_volume();
}

void SoundManagerScript::update_volume() {
  const float volume = AudioManagerScript::volume_in_play(app());
  if (audioSrcCardDistributeSound) audioSrcCardDistributeSound->volume = volume;
}

// Without a player, as before awake, the request is dropped and not kept for later.
void SoundManagerScript::play(plat::SoundId id) {
  if (audioSrcCardDistributeSound) audioSrcCardDistributeSound->play_once(id);
}

void SoundManagerScript::play_card_dist_sound() { play(cardDistributeSound); }
void SoundManagerScript::play_card_throw_sound() { play(cardThrowSound); }
void SoundManagerScript::play_card_takeout_sound() { play(cardTakeSound); }
void SoundManagerScript::play_tap_sound() { play(tapSound); }
void SoundManagerScript::play_trump_dec_sound() { play(trump_dec_sound); }
void SoundManagerScript::play_won_sound() { play(gameWonSound); }
void SoundManagerScript::play_lost_sound() { play(gameLostSound); }
void SoundManagerScript::trump_card_select_sound() { play(trumpSelect); }
void SoundManagerScript::abondoned_game_sound() { play(abondonedGameSound); }
void SoundManagerScript::play_yourPair_sound() { play(pairYourShow); }
void SoundManagerScript::play_oppoPair_sound() { play(pairOppoShow); }
