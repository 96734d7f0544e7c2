#pragma once
// Sound effects mixed by the game itself on SDL's audio callback: one-shots on free voices, so
// sounds overlap. The device is open only while something plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/audio.h"

namespace plat {
class Log;
}

namespace plat::sdl {

// The rate, and the one format (16-bit mono) every sound is kept in.
constexpr int kSoundRate = 44100;

// A sound playing: its samples, how far it has got, its level (0..1).
struct Voice {
  const std::vector<std::int16_t>* samples = nullptr;
  std::size_t at = 0;
  float volume = 1;
};

// Adds the voices into `frames` stereo frames (left, right), clipping at full scale, and moves
// each voice on; voices that have ended are removed.
void mix_voices(std::vector<Voice>& voices, std::int16_t* out, int frames);

// Opens the audio device, in the background, and reads sounds from <assets>sounds/<name>.wav.
// A sound whose file is missing is empty. Without an audio device nothing plays and one line
// goes to the log, once the device was found missing (at the latest when a sound is played).
std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log);

// Whether the device behind an open_audio() result is open now (false for anything else).
bool audio_device_open(const plat::Audio& audio);

}  // namespace plat::sdl
