/*
 * Writes the trace lines and wraps a sound device so that playing a loaded sound is recorded first
 * and then passed on. Trace::write puts the stamp in front of the event text, whose numbers come
 * from exact.
 */
#include "platform/core/trace.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/core/app.h"
#include "platform/core/shortest.h"

namespace plat {

void Trace::write(std::string_view event) {
  if (app_) {
    *out_ << app_->frame_count() << ' ' << std::llround(app_->now() * 1e6) << ' ';
  } else {
    *out_ << "- - ";
  }
  *out_ << event << '\n';
  ++lines_;
}

namespace {
template <class T>
std::string shortest(T v) {
#if defined(__cpp_lib_to_chars)
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  return shortest_decimal(v);
#endif
}
}  // namespace

std::string exact(double v) { return shortest(v); }
std::string exact(float v) { return shortest(v); }
std::string exact(Vec3 v) { return "(" + exact(v.x) + "," + exact(v.y) + "," + exact(v.z) + ")"; }

SoundId TracedAudio::load(const std::string& name) {
  for (std::size_t i = 0; i < loaded_.size(); ++i)
    if (loaded_[i].name == name) return static_cast<SoundId>(i + 1);
  loaded_.push_back({name, device_->load(name)});
  // An id is the position in loaded_ plus one, so 0 is never given out and play can reject it.
  return static_cast<SoundId>(loaded_.size());
}

void TracedAudio::play(SoundId id, float volume) {
  if (id <= 0 || id > static_cast<SoundId>(loaded_.size())) return;
  const Loaded& sound = loaded_[static_cast<std::size_t>(id - 1)];
  trace_->write("sound " + sound.name + " volume " + exact(volume));
  // A sound whose device id is 0 has been traced by now; just the device call is skipped.
  if (sound.device_id != 0) device_->play(sound.device_id, volume);
}

}  // namespace plat
