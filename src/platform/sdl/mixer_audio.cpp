#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace plat::sdl {
namespace {

constexpr int kChannels = 16;

// The device opens on a thread of its own: finding out that a machine has none can take SDL a
// tenth of a second (it waits for its device watcher to wind down), and the first frame should
// not wait for that. Sounds are named at once and read from their files once the device is open.
class MixerAudio : public plat::Audio {
 public:
  MixerAudio(std::string sounds_dir, const plat::Log& log) : dir_(std::move(sounds_dir)), log_(log) {
    opener_ = std::thread([this] {
      open_ = open_device(&error_);
      // SDL frees its per-thread data only on threads it started itself.
      SDL_TLSCleanup();
      opened_.store(true, std::memory_order_release);
    });
  }
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;
  ~MixerAudio() override {
    settle(true);
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
      if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  plat::SoundId load(const std::string& name) override {
    settle(false);
    // Every scene start loads its sounds again; the file is read once.
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    std::error_code ec;
    if ((settled_ && !open_) || !std::filesystem::is_regular_file(path_of(name), ec)) return ids_[name] = 0;
    names_.push_back(name);
    chunks_.push_back(nullptr);
    const auto id = static_cast<plat::SoundId>(names_.size());
    if (settled_) read(id);
    return ids_[name] = id;
  }

  void play(plat::SoundId id, float volume) override {
    settle(true);
    if (!open_ || id <= 0 || id > static_cast<plat::SoundId>(chunks_.size()) || !chunks_[id - 1]) return;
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
  static bool open_device(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      *error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
  }

  // Takes over from the opener once it is done, or waits for it.
  void settle(bool wait) {
    if (settled_ || (!wait && !opened_.load(std::memory_order_acquire))) return;
    opener_.join();
    settled_ = true;
    if (!open_) {
      log_.write("no audio device, sounds are off: " + error_);
      return;
    }
    for (std::size_t i = 0; i < names_.size(); ++i) read(static_cast<plat::SoundId>(i + 1));
  }

  void read(plat::SoundId id) {
    const std::string& name = names_[id - 1];
    chunks_[id - 1] = Mix_LoadWAV(path_of(name).c_str());
    if (!chunks_[id - 1]) log_.write("sound " + name + " not loaded: " + SDL_GetError());
  }

  std::string path_of(const std::string& name) const { return dir_ + name + ".wav"; }

  std::string dir_;
  const plat::Log& log_;
  std::thread opener_;
  std::atomic<bool> opened_{false};
  bool open_ = false;  // written by the opener before opened_, read after
  std::string error_;
  bool settled_ = false;
  std::map<std::string, plat::SoundId> ids_;
  std::vector<std::string> names_;
  std::vector<Mix_Chunk*> chunks_;  // null until read, or when the file would not read
};

}  // namespace

std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log) {
  return std::make_shared<MixerAudio>(assets_dir + "sounds/", log);
}

}  // namespace plat::sdl
