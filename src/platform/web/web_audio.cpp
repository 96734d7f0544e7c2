/*
 * Hands out ids by name and leaves a sound's samples unmade until it is first played with the page
 * unlocked, then passes them to the page's script once and plays it by id.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

namespace plat::web {
namespace {

EM_JS(bool, sound_unlocked, (), { return Module.spadePage.soundUnlocked(); });
// An address counts bytes and HEAPF32 counts floats, hence the shift by two: byte 4096 is float
// 1024.
EM_JS(void, sound_made, (int id, const float* samples, int count, int rate), {
  Module.spadePage.soundMade(id, HEAPF32.subarray(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(void, sound_play, (int id, float volume), { Module.spadePage.playSound(id, volume); });

}  // namespace

plat::SoundId WebAudio::load(const std::string& name) {
  const auto it = ids_.find(name);
  if (it != ids_.end()) return it->second;
  names_.push_back(name);
  made_.push_back(false);
  return ids_[name] = static_cast<plat::SoundId>(names_.size());
}

void WebAudio::play(plat::SoundId id, float volume) {
  if (id <= 0 || id > static_cast<plat::SoundId>(names_.size()) || volume <= 0 || !sound_unlocked()) return;
  const auto at = static_cast<std::size_t>(id - 1);
  if (!made_[at]) {
    // Marked before the samples are made, so a name that yields none is not made again at the next
    // play.
    made_[at] = true;
    const std::vector<double> samples = make_(names_[at]);
    if (samples.empty()) return;
    const std::vector<float> floats(samples.begin(), samples.end());
    sound_made(id, floats.data(), static_cast<int>(floats.size()), rate_);
  }
  sound_play(id, volume);
}

}  // namespace plat::web
