#pragma once
// A timing trace of what the engine does, one line per event in the order it happens: scene loads,
// tween starts, sounds played, store commits and developer log lines, each stamped with the frame
// count and the game time in whole microseconds. It exists to show that a change of the game's code
// leaves every seeded match exactly as it was. Installed through AppConfig; without one, each hook
// costs a null test.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/math.h"

namespace plat {

class App;

class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(&out) {}
  // The app whose clock stamps the lines; an app attaches itself when it is made with this trace.
  void attach(const App* app) { app_ = app; }
  const App* attached() const { return app_; }
  void write(std::string_view event);
  std::uint64_t lines() const { return lines_; }

 private:
  std::ostream* out_;
  const App* app_ = nullptr;
  std::uint64_t lines_ = 0;
};

// The shortest text that reads back as the same value, so equal traces mean equal numbers.
std::string exact(double v);
std::string exact(float v);
std::string exact(Vec3 v);

// Stands between the app and its sound device and reports every sound played, by name. The device
// behind may be silent, so the names are kept here and played sounds get ids of their own.
class TracedAudio : public Audio {
 public:
  TracedAudio(std::shared_ptr<Audio> device, Trace& trace) : device_(std::move(device)), trace_(&trace) {}
  SoundId load(const std::string& name) override;
  void play(SoundId id, float volume) override;

 private:
  struct Loaded {
    std::string name;
    SoundId device_id;
  };
  std::shared_ptr<Audio> device_;
  Trace* trace_;
  std::vector<Loaded> loaded_;  // id i + 1
};

}  // namespace plat
