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

// Reads sounds from <assets>sounds/<name>.wav; a sound whose file is missing is empty. Nothing
// of SDL's sound system starts until start_audio() or the first sound played. Without an audio
// device nothing plays and one line goes to the log.
std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log);

// Starts SDL's sound system for an open_audio() result, on the calling thread, which must be the
// game's (SDL starts its systems on one thread): once, right after the first frame shows, so
// that the frame does not wait for it. Nothing for any other kind of audio.
void start_audio(plat::Audio& audio);

// Whether the device behind an open_audio() result is open now (false for anything else).
bool audio_device_open(const plat::Audio& audio);

}  // namespace plat::sdl
