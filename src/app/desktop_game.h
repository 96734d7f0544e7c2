#pragma once
// One start of the game in a desktop window, made alike by the game players run and by the monkey
// that tests it: the video system, the log that outlives the game, the game over the chosen store
// with its sounds, and the loop's options with the window and the assets filled in.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/desktop.h"

namespace plat {
class App;
class Log;
}

namespace desktop {

inline constexpr const char* kApp = "spadetricks";

// "spadetricks: LINE" on stderr.
void warn(const std::string& line);

// WxH in pixels, each a plain decimal, from 320x180 to 16384x16384; false when it does not read so.
bool parse_size(const std::string& text, int& width, int& height);
// What --size says of a text that is not a size; empty for one that is.
std::string size_problem(const std::string& text);

struct Start {
  std::string size = "1280x720";
  bool fullscreen = false;
  // Given on the command line: they win over what the store remembers of the last run.
  bool size_chosen = false, fullscreen_chosen = false;
  std::string prefs;      // the store file; empty: the player's own
  bool scripted = false;  // a demo or a scripted run: given no store, it keeps one in memory
  bool log = false;       // the developer log on stderr, and the first frame's time in it
  std::optional<std::uint64_t> seed;
};

class Game {
 public:
  // Null when the game cannot start here (no display, no font), the reason told on stderr.
  static std::unique_ptr<Game> open(const Start& start);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  plat::App& app() { return *app_; }
  // The loop's options: the window's and the assets' filled in, the rest left to the program.
  plat::sdl::DesktopOptions options;
  // Opens `scene` and runs the loop until it ends: its exit code.
  int run(int scene);

 private:
  Game() = default;
  std::unique_ptr<plat::sdl::VideoSystem> video_;
  // Outlives the app: the store and the sound device write to it until the end.
  std::unique_ptr<plat::Log> early_log_;
  std::unique_ptr<plat::App> app_;
  bool log_ = false;
};

}  // namespace desktop
