/*
 * Plays one-shots at the component's own volume, skipping the empty sound.
 */
#include "platform/core/audio.h"

#include "platform/core/app.h"

namespace plat {

void SoundPlayer::play_once(SoundId id) {
  if (id != 0) app().audio().play(id, volume);
}

}  // namespace plat
