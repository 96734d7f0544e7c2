#pragma once
// The page: the browser's events into the app, and frames only while something moves. The game
// reaches it only through plat::App; the page's JavaScript (page.js) is glue and nothing more.
#include <functional>
#include <string>
#include <vector>

namespace plat {
class App;
}

namespace plat::web {

struct PageOptions {
  std::string regular_font, bold_font;  // the faces' files in the page's file system
  // Asked before every frame and on every wake-up, as on the desktop: true when it did something
  // that needs a frame (the autoplayer).
  std::function<bool()> before_frame;
  // The codes of the human's cards that may be played now, for the test API.
  std::function<std::vector<std::string>()> playable;
  // After every frame, and when the page is hidden (then `now` is set): the store saves what it must.
  std::function<void(bool now)> after_frame;
  bool log_to_console = false;
};

// Starts the page's loop and returns: from here on the browser's events and timers drive the app,
// which must live as long as the page.
void run_page(plat::App& app, PageOptions options);

}  // namespace plat::web
