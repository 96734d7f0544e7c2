#pragma once
// The game's twelve sound effects, synthesised, so that no build needs recorded audio: written as
// WAV files for the desktop (make_sounds), made in memory by the page when each first plays.
#include <string>
#include <vector>

namespace sounds {

int sample_rate();  // 44.1 kHz, mono
const std::vector<std::string>& names();
// A sound's samples within -1..1; empty for a name that is none of the game's.
std::vector<double> synthesise(const std::string& name);

}  // namespace sounds
