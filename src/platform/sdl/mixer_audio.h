#pragma once
// Sound effects on SDL2_mixer: one-shot chunks on free channels, so sounds overlap.
#include <memory>
#include <string>

#include "platform/core/audio.h"

namespace plat {
class Log;
}

namespace plat::sdl {

// Opens the audio device and reads sounds from <assets>sounds/<name>.wav. Without an audio
// device it answers a silent Audio and writes one line to the log.
std::shared_ptr<plat::Audio> open_audio(const std::string& assets_dir, const plat::Log& log);

}  // namespace plat::sdl
