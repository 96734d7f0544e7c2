#pragma once
// The desktop frame loop: window events into the app, frames only when something changes.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/services.h"

namespace plat {
class App;
class Scene;
}

namespace plat::sdl {

class Screen;

// A key press or a tap that the loop makes itself, through the window's own event queue: at a game
// time, or on the first frame at rest that shows an object.
struct ScriptedPress {
  int key = 0;          // SDL's key code; 0 for a tap
  std::string tap;      // the object whose centre a tap (or a pointer's move) lands on
  bool point = false;   // the pointer only moves there, no button pressed
  double at = -1;       // game seconds, or
  std::string after;    // the object that must show
};
// "KEY@WHEN": KEY a key's name as SDL spells it (Return, Escape, Left, Tab, L, 5), tap:OBJECT or point:OBJECT,
// WHEN game seconds or an object's name. False, with the reason in *why, when it is neither.
bool parse_press(const std::string& text, ScriptedPress& press, std::string* why);

// The "Full screen" button's service: the window's loop carries the toggle out after the frame that
// asked it, as it does F11.
class WindowFullScreen : public plat::FullScreen {
 public:
  void toggle() override { asked_ = !asked_; }
  bool take_asked() { return std::exchange(asked_, false); }

 private:
  bool asked_ = false;
};

// Whether SDL knows a touch device (its video system up).
bool has_touch_screen();

struct DesktopOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  // Given on the command line: they win over what the store remembers of the last run.
  bool size_chosen = false, fullscreen_chosen = false;
  bool software = false;
  std::string assets;        // the assets folder, ending with a slash
  double quit_after = 0;     // game seconds; 0 runs until the window closes
  std::string screenshot_dir;
  double screenshot_every = 0;  // game seconds between PNG screenshots; 0 takes none
  // Objects to picture: <screenshot_dir>/<name>.png on the first drawn frame that shows the
  // object while nothing runs frame by frame (no tween, no frame wait). While such an object
  // shows unpictured, before_frame is not asked, so an autoplayer cannot answer it first. The
  // loop ends once all are saved.
  std::vector<std::string> shot_when;
  // Made in order, each once the one before it has been made; the pictures of shot_when wait
  // for the last of them. While the next one waits for an object that shows, before_frame is not
  // asked, as for a picture.
  std::vector<ScriptedPress> presses;
  // Asked before every frame and on every wake-up; true when it did something that needs a
  // frame. It looks only at the game, which changes only in frames, so an idle game that it
  // leaves alone sleeps as without it.
  std::function<bool()> before_frame;
  // Told of every frame right after the scene is drawn, before anything else changes it or it
  // shows: for checks of the picture (the monkey's). The time it takes is left out of the
  // game's clock.
  std::function<void(Screen&, plat::Scene&)> drawn;
};

// Keeps the video system up while it lives, so that a missing display is found before anything
// else starts. Null, with the reason in *error, when there is no display.
class VideoSystem {
 public:
  static std::unique_ptr<VideoSystem> open(std::string* error);
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
  ~VideoSystem();

 private:
  VideoSystem() = default;
};

// Opens the window and runs the app until the window closes, the app quits or quit_after
// passes. 0 on a normal end; 1, with one line on stderr, when there is no display.
int run_desktop(plat::App& app, const DesktopOptions& options);

}  // namespace plat::sdl
