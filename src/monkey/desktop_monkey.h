#pragma once
// The monkey on the desktop program: its real loop and wall clock, pressing through the window
// system's own event queue, every frame checked as the headless monkey checks it and for pacing,
// busy-waiting and the letterbox besides. Its supervisor (supervisor.h) starts it again and again.
#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class App;
}
namespace plat::sdl {
struct DesktopOptions;
}

// One start of the program under the supervisor.
struct DesktopMonkeyRun {
  std::uint64_t seed = 0;  // of the whole run; this start plays seed + run
  int run = 0;
  double life = 60;         // wall seconds before it closes its window
  double wall_before = 0;   // wall seconds the earlier starts took
  int report_fd = -1;       // the supervisor hears the stored match here; -1: nowhere
};

// "RUN,LIFE,WALL_BEFORE,FD" as the supervisor passes it; false when it does not read so.
bool parse_monkey_run(const std::string& text, DesktopMonkeyRun& run);

class DesktopMonkey {
 public:
  DesktopMonkey(plat::App& app, const DesktopMonkeyRun& run);
  ~DesktopMonkey();
  DesktopMonkey(const DesktopMonkey&) = delete;
  DesktopMonkey& operator=(const DesktopMonkey&) = delete;

  // Takes the loop's hooks and the app's frame watch.
  void install(plat::sdl::DesktopOptions& options);
  // After the loop ended with `loop_result`: the program's exit code, 1 on a violation and 3 on a
  // stall, each told on stderr.
  int finish(int loop_result);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
