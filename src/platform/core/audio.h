#pragma once
// Sounds by resource name; a player per component plays one-shots at its volume.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace plat {

using SoundId = int;  // 0: an empty sound that plays nothing

class Audio {
 public:
  virtual ~Audio() = default;
  virtual SoundId load(const std::string& name) = 0;
  // One-shot: a new sound never cuts off one still playing.
  virtual void play(SoundId id, float volume) = 0;
};

class SilentAudio : public Audio {
 public:
  SoundId load(const std::string&) override { return 0; }
  void play(SoundId, float) override {}
};

class SoundPlayer : public Cloneable<SoundPlayer> {
 public:
  float volume = 1;
  void play_once(SoundId id);
};

}  // namespace plat
