#pragma once
// Sound effects on SDL2_mixer: one-shot chunks on free channels, so sounds overlap.
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace plat {
class Log;
}

namespace plat::sdl {

// Opens the audio device, in the background, and reads sounds from <assets>sounds/<name>.wav.
// A sound whose file is missing is empty. Without an audio device nothing plays and one line
// goes to the log, once the device was found missing (at the latest when a sound is played).
std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log);

}  // namespace plat::sdl
