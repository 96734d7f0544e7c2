#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/log.h"

namespace plat::sdl {

void mix_voices(std::vector<Voice>& voices, std::int16_t* out, int frames) {
  std::fill(out, out + 2 * frames, std::int16_t{0});
  if (voices.empty()) return;
  for (int f = 0; f < frames; ++f) {
    int sum = 0;
    for (Voice& v : voices)
      if (v.at < v.samples->size()) sum += static_cast<int>((*v.samples)[v.at++] * v.volume);
    const auto s = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    out[2 * f] = s;
    out[2 * f + 1] = s;
  }
  std::erase_if(voices, [](const Voice& v) { return v.at >= v.samples->size(); });
}

namespace {

constexpr std::size_t kVoices = 16;
// A short buffer keeps a sound's start close to its cause; 23 ms is well within what a player
// hears as at once, and wakes the sound thread half as often as 12 would.
constexpr int kBufferFrames = 1024;
// How long the device stays open after the last sound ends: a match's sounds come closer than
// this, and an idle game pays for no audio thread.
constexpr int kLingerFrames = kSoundRate;

class MixedAudio : public plat::Audio {
 public:
  MixedAudio(std::string sounds_dir, const plat::Log& log) : dir_(std::move(sounds_dir)), log_(log) {
    // Finding out that a machine has no device can take SDL a tenth of a second; the first frame
    // should not wait for it. The same thread then opens and closes the device as sounds come and go.
    worker_ = std::thread([this] {
      work();
      // SDL frees its per-thread data only on threads it started itself.
      SDL_TLSCleanup();
    });
  }
  MixedAudio(const MixedAudio&) = delete;
  MixedAudio& operator=(const MixedAudio&) = delete;
  ~MixedAudio() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  plat::SoundId load(const std::string& name) override {
    settle(false);
    // Every scene start loads its sounds again; the file is looked for once.
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    if (settled_ && !present_) return ids_[name] = 0;
    // Read when it first plays: most of a scene's sounds wait long for their moment, or never come.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_of(name), ec)) return ids_[name] = 0;
    sounds_.push_back({path_of(name), {}, false});
    return ids_[name] = static_cast<plat::SoundId>(sounds_.size());
  }

  void play(plat::SoundId id, float volume) override {
    settle(true);
    if (!present_ || id <= 0 || id > static_cast<plat::SoundId>(sounds_.size())) return;
    Sound& sound = sounds_[id - 1];
    if (!sound.read) {
      // No voice holds it yet, so the mixing thread cannot be reading it.
      sound.samples = read(sound.path);
      sound.read = true;
    }
    if (sound.samples.empty()) return;
    {
      std::lock_guard lock(mutex_);
      // Every voice busy: this one-shot is dropped rather than cutting another off.
      if (voices_.size() >= kVoices) return;
      voices_.push_back({&sound.samples, 0, std::clamp(volume, 0.0f, 1.0f)});
      silent_frames_ = 0;
    }
    wake_.notify_all();
  }

  bool device_open() const {
    std::lock_guard lock(mutex_);
    return device_ != 0;
  }

 private:
  void work() {
    std::string error;
    bool present = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!present) error = SDL_GetError();
    // Opened once to learn that there is a device at all.
    if (present && !open_device(&error)) {
      present = false;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_lock lock(mutex_);
    if (present) {
      const SDL_AudioDeviceID d = device_;
      device_ = 0;
      lock.unlock();
      SDL_CloseAudioDevice(d);
      lock.lock();
    }
    present_ = present;
    error_ = error;
    known_ = true;
    wake_.notify_all();
    if (!present) return;
    for (;;) {
      wake_.wait(lock, [this] {
        return stop_ || (device_ == 0 && !voices_.empty()) || (device_ != 0 && silent_frames_ >= kLingerFrames);
      });
      if (stop_) break;
      if (device_ == 0) {
        lock.unlock();
        std::string why;
        const bool opened = open_device(&why);
        lock.lock();
        if (!opened) {
          // A device that has gone: its sounds are dropped, and the next one tries again.
          voices_.clear();
          if (!told_lost_) log_.write("the audio device would not open again: " + why);
          told_lost_ = true;
        }
      } else {
        const SDL_AudioDeviceID d = device_;
        device_ = 0;
        lock.unlock();
        // Waits for the audio thread to end; the callback takes the lock, so it is not held here.
        SDL_CloseAudioDevice(d);
        lock.lock();
      }
    }
    const SDL_AudioDeviceID d = device_;
    device_ = 0;
    lock.unlock();
    if (d) SDL_CloseAudioDevice(d);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Opens the device and starts it; device_ is set under the lock once it runs.
  bool open_device(std::string* error) {
    SDL_AudioSpec want{}, got{};
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = [](void* self, Uint8* stream, int len) { static_cast<MixedAudio*>(self)->fill(stream, len); };
    want.userdata = this;
    // SDL converts to whatever the device really takes.
    const SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (d == 0) {
      *error = SDL_GetError();
      return false;
    }
    {
      std::lock_guard lock(mutex_);
      device_ = d;
      silent_frames_ = 0;
    }
    SDL_PauseAudioDevice(d, 0);
    return true;
  }

  void fill(Uint8* stream, int len) {
    const int frames = len / 4;
    bool idle = false;
    {
      std::lock_guard lock(mutex_);
      mix_voices(voices_, reinterpret_cast<std::int16_t*>(stream), frames);
      if (voices_.empty()) {
        silent_frames_ += frames;
        idle = silent_frames_ >= kLingerFrames;
      }
    }
    if (idle) wake_.notify_all();
  }

  // The file as 16-bit mono samples at the mixing rate; empty when it will not read.
  std::vector<std::int16_t> read(const std::string& path) const {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) {
      log_.write("sound " + path + " not loaded: " + SDL_GetError());
      return {};
    }
    SDL_AudioCVT cvt{};
    std::vector<std::int16_t> out;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, kSoundRate) >= 0) {
      std::vector<Uint8> buf(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
      std::copy_n(data, bytes, buf.data());
      cvt.buf = buf.data();
      cvt.len = static_cast<int>(bytes);
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        const int len = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
        out.resize(static_cast<std::size_t>(len) / 2);
        std::copy_n(buf.data(), out.size() * 2, reinterpret_cast<Uint8*>(out.data()));
      }
    }
    SDL_FreeWAV(data);
    if (out.empty()) log_.write("sound " + path + " not loaded: " + SDL_GetError());
    return out;
  }

  // Learns from the worker whether there is a device, or waits for it to find out.
  void settle(bool wait) {
    if (settled_) return;
    std::unique_lock lock(mutex_);
    if (!known_ && !wait) return;
    wake_.wait(lock, [this] { return known_; });
    settled_ = true;
    if (!present_) {
      log_.write("no audio device, sounds are off: " + error_);
      for (auto& [name, id] : ids_) id = 0;
      sounds_.clear();
    }
  }

  std::string path_of(const std::string& name) const { return dir_ + name + ".wav"; }

  std::string dir_;
  const plat::Log& log_;
  std::thread worker_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool known_ = false, present_ = false, stop_ = false;
  std::string error_;
  SDL_AudioDeviceID device_ = 0;
  std::vector<Voice> voices_;
  int silent_frames_ = 0;

  // The game's thread only.
  bool settled_ = false;
  bool told_lost_ = false;  // the worker's
  std::map<std::string, plat::SoundId> ids_;
  struct Sound {
    std::string path;
    std::vector<std::int16_t> samples;
    bool read = false;
  };
  std::deque<Sound> sounds_;  // by id - 1; grows without moving what plays
};

}  // namespace

std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log) {
  return std::make_shared<MixedAudio>(assets_dir + "sounds/", log);
}

bool audio_device_open(const plat::Audio& audio) {
  const auto* mixed = dynamic_cast<const MixedAudio*>(&audio);
  return mixed && mixed->device_open();
}

}  // namespace plat::sdl
