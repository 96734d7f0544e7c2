#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/log.h"

namespace plat::sdl {
namespace {

constexpr int kChannels = 16;

class MixerAudio : public plat::Audio {
 public:
  MixerAudio(std::string sounds_dir, const plat::Log& log) : dir_(std::move(sounds_dir)), log_(log) {}
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  plat::SoundId load(const std::string& name) override {
    // Every scene start loads its sounds again; the file is read once.
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    const std::string path = dir_ + name + ".wav";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      log_.write("sound " + name + " not loaded: " + SDL_GetError());
      return ids_[name] = 0;
    }
    chunks_.push_back(chunk);
    return ids_[name] = static_cast<plat::SoundId>(chunks_.size());
  }

  void play(plat::SoundId id, float volume) override {
    if (id <= 0 || id > static_cast<plat::SoundId>(chunks_.size())) return;
    // The volume goes on the channel before the sound starts, so no sample plays at another level.
    for (int channel = 0; channel < kChannels; ++channel) {
      if (Mix_Playing(channel)) continue;
      Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
      Mix_PlayChannel(channel, chunks_[id - 1], 0);
      return;
    }
    // Every channel busy: this one-shot is dropped rather than cutting another off.
  }

 private:
  std::string dir_;
  const plat::Log& log_;
  std::map<std::string, plat::SoundId> ids_;
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.write(std::string("no audio device, sounds are off: ") + SDL_GetError());
    return std::make_shared<plat::SilentAudio>();
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log.write(std::string("no audio device, sounds are off: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_shared<plat::SilentAudio>();
  }
  Mix_AllocateChannels(kChannels);
  return std::make_shared<MixerAudio>(assets_dir + "sounds/", log);
}

}  // namespace plat::sdl
