#include "platform/sdl/mixer_audio.h"

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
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
// How often an open device is looked at for having gone quiet.
constexpr std::chrono::milliseconds kQuietCheck{250};

// Handed from one thread to one other without a lock, so that neither ever waits for the other:
// one puts, one takes. A put into a full one fails.
template <typename T, std::size_t N>
class HandOver {
 public:
  bool put(const T& item) {
    const std::size_t tail = tail_.load();
    if (tail - head_.load() == N) return false;
    slots_[tail % N] = item;
    tail_.store(tail + 1);
    return true;
  }
  bool take(T& item) {
    const std::size_t head = head_.load();
    if (head == tail_.load()) return false;
    item = slots_[head % N];
    head_.store(head + 1);
    return true;
  }
  bool empty() const { return head_.load() == tail_.load(); }

 private:
  static_assert(std::atomic<std::size_t>::is_always_lock_free);
  std::array<T, N> slots_{};
  std::atomic<std::size_t> head_{0}, tail_{0};
};

// A sound to start, from the game's thread to the sound thread.
struct Start {
  const std::vector<std::int16_t>* samples = nullptr;
  float volume = 1;
};

#ifdef __linux__
void say_nothing(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes its complaints straight to stderr (eight lines at every start on a machine without a
// sound card); the reason SDL gives goes to the log instead. SDL has loaded ALSA's library by now.
void quiet_alsa() {
#ifdef __linux__
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || SDL_strcmp(driver, "alsa") != 0) return;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&say_nothing);
  // Held, so the library and the handler set in it stay for as long as the game runs.
#endif
}

class MixedAudio : public plat::Audio {
 public:
  MixedAudio(std::string sounds_dir, const plat::Log& log) : dir_(std::move(sounds_dir)), log_(log) {
    voices_.reserve(kVoices);
  }
  MixedAudio(const MixedAudio&) = delete;
  MixedAudio& operator=(const MixedAudio&) = delete;
  ~MixedAudio() override {
    if (worker_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      wake_.notify_all();
      worker_.join();
    }
    // The worker has closed the device.
    if (started_ && present_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The game's thread: SDL's sound system, and the device opened once to learn that there is one.
  // Unless a sound waits for it, the worker closes it again at once.
  void start() {
    if (started_) return;
    started_ = true;
    std::string error;
    present_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!present_) error = SDL_GetError();
    if (present_) quiet_alsa();
    if (present_ && !open_device(&error, starts_.empty())) {
      present_ = false;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!present_) {
      log_.write("no audio device, sounds are off: " + error);
      drop_waiting();
      for (auto& [name, id] : ids_) id = 0;
      sounds_.clear();
      return;
    }
    worker_ = std::thread([this] {
      serve();
      // SDL frees its per-thread data only on threads it started itself.
      SDL_TLSCleanup();
    });
  }

  plat::SoundId load(const std::string& name) override {
    // Every scene start loads its sounds again; the file is looked for once.
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    if (started_ && !present_) return ids_[name] = 0;
    // Read when it first plays: most of a scene's sounds wait long for their moment, or never come.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_of(name), ec)) return ids_[name] = 0;
    sounds_.push_back({path_of(name), {}, false});
    return ids_[name] = static_cast<plat::SoundId>(sounds_.size());
  }

  void play(plat::SoundId id, float volume) override {
    if (id <= 0 || id > static_cast<plat::SoundId>(sounds_.size())) return;
    Sound& sound = sounds_[id - 1];
    if (!sound.read) {
      // No voice holds it yet, so the mixing thread cannot be reading it.
      sound.samples = read(sound.path);
      sound.read = true;
    }
    if (sound.samples.empty()) return;
    // The mixing thread takes it at its next buffer; a sound more than the hand-over holds is
    // dropped. Put before the start, which then keeps the device it opens.
    const bool put = starts_.put({&sound.samples, std::clamp(volume, 0.0f, 1.0f)});
    start();
    if (!present_) return;
    tell_lost();
    if (put && !device_open_.load()) {
      std::lock_guard lock(mutex_);
      wake_.notify_all();
    }
  }

  bool device_open() const { return device_open_.load(); }

 private:
  // The worker: opens the device when a sound waits for it, closes it once it has gone quiet.
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (device_ == 0) wake_.wait(lock, [this] { return stop_ || !starts_.empty(); });
      else wake_.wait_for(lock, kQuietCheck, [this] { return stop_ || quiet_.load(); });
      if (stop_) break;
      lock.unlock();
      if (device_ == 0) reopen();
      else if (quiet_.load()) close_device();
      lock.lock();
    }
    lock.unlock();
    close_device();
  }

  void reopen() {
    std::string why;
    if (open_device(&why, false)) return;
    // A device that has gone: its sounds are dropped, and the next one tries again. No mixing
    // thread runs, so this one may take what waits.
    drop_waiting();
    voices_.clear();
    std::lock_guard lock(mutex_);
    if (lost_.empty()) lost_ = "the audio device would not open again: " + why;
    lost_known_.store(true);
  }

  // Only while no mixing thread runs: it would be taking them.
  void drop_waiting() {
    for (Start dropped; starts_.take(dropped);) {
    }
  }

  // The game's thread: the worker's news of a lost device, told once.
  void tell_lost() {
    if (told_lost_ || !lost_known_.load()) return;
    std::lock_guard lock(mutex_);
    log_.write(lost_);
    told_lost_ = true;
  }

  // Opens the device and starts it; no mixing thread runs before. A quiet one may be closed at once.
  bool open_device(std::string* error, bool quiet) {
    SDL_AudioSpec want{}, got{};
    want.freq = kSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = [](void* self, Uint8* stream, int len) { static_cast<MixedAudio*>(self)->fill(stream, len); };
    want.userdata = this;
    silent_frames_ = quiet ? kLingerFrames : 0;
    quiet_.store(quiet);
    // SDL converts to whatever the device really takes.
    const SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (d == 0) {
      *error = SDL_GetError();
      return false;
    }
    device_ = d;
    device_open_.store(true);
    SDL_PauseAudioDevice(d, 0);
    return true;
  }

  // Waits for the mixing thread to end. A sound put meanwhile, or taken in its last buffer, opens
  // the device again at once.
  void close_device() {
    if (device_ == 0) return;
    device_open_.store(false);
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (!voices_.empty() && !stop_now()) reopen();
  }

  bool stop_now() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  // SDL's mixing thread: takes no lock, waits for nothing the game's thread can hold.
  void fill(Uint8* stream, int len) {
    const int frames = len / 4;
    for (Start s; starts_.take(s);) {
      // Every voice busy: this one-shot is dropped rather than cutting another off.
      if (voices_.size() < kVoices) voices_.push_back({s.samples, 0, s.volume});
    }
    mix_voices(voices_, reinterpret_cast<std::int16_t*>(stream), frames);
    if (!voices_.empty()) {
      silent_frames_ = 0;
      quiet_.store(false);
      return;
    }
    silent_frames_ = std::min(silent_frames_ + frames, kLingerFrames);
    if (silent_frames_ >= kLingerFrames) quiet_.store(true);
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

  std::string path_of(const std::string& name) const { return dir_ + name + ".wav"; }

  std::string dir_;
  const plat::Log& log_;

  // The game's thread only.
  bool started_ = false, present_ = false;
  bool told_lost_ = false;
  std::map<std::string, plat::SoundId> ids_;
  struct Sound {
    std::string path;
    std::vector<std::int16_t> samples;
    bool read = false;
  };
  std::deque<Sound> sounds_;  // by id - 1; grows without moving what plays

  // From the game's thread to the mixing thread.
  HandOver<Start, 64> starts_;
  // The mixing thread's; the worker's only while no mixing thread runs.
  std::vector<Voice> voices_;
  int silent_frames_ = 0;
  std::atomic<bool> quiet_{false};  // silent for kLingerFrames: the worker may close the device
  static_assert(std::atomic<bool>::is_always_lock_free);

  // The worker's (the game's thread's in start(), before there is a worker).
  std::thread worker_;
  SDL_AudioDeviceID device_ = 0;
  std::atomic<bool> device_open_{false};

  // Between the game's thread and the worker; the mixing thread never takes it.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::string lost_;
  std::atomic<bool> lost_known_{false};
};

}  // namespace

std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log) {
  return std::make_shared<MixedAudio>(assets_dir + "sounds/", log);
}

void start_audio(plat::Audio& audio) {
  if (auto* mixed = dynamic_cast<MixedAudio*>(&audio)) mixed->start();
}

bool audio_device_open(const plat::Audio& audio) {
  const auto* mixed = dynamic_cast<const MixedAudio*>(&audio);
  return mixed && mixed->device_open();
}

}  // namespace plat::sdl
