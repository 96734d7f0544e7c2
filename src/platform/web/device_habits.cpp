/*
 * Ties the game's device services to the page's scripts. Small classes forward each call to
 * JavaScript, and add_device_habits installs them, leaving full screen and vibrator untouched
 * where the script reports none. The back button runs the other way: the script calls spade_back,
 * which asks the function kept by take_back_button.
 */
#include "platform/web/device_habits.h"

#include <emscripten.h>

#include <memory>
#include <utility>

namespace plat::web {
namespace {

EM_JS(int, full_screen_available, (), { return spadeFullScreen.available() ? 1 : 0; });
EM_JS(void, full_screen_toggle, (), { spadeFullScreen.toggle(); });
EM_JS(void, wake_lock_keep_on, (int on), { spadeWakeLock.keepOn(on !== 0); });
EM_JS(int, vibrator_present, (), { return spadeVibrator.present() ? 1 : 0; });
EM_JS(int, touch_reported, (), { return spadeVibrator.touch() ? 1 : 0; });
EM_JS(void, vibrator_vibrate, (int ms), { spadeVibrator.vibrate(ms); });
EM_JS(void, back_button_start, (), { spadeBackButton.start(function () { return Module._spade_back() !== 0; }); });

class PageFullScreen : public FullScreen {
 public:
  void toggle() override { full_screen_toggle(); }
};

class PageScreenKeeper : public ScreenKeeper {
 public:
  void keep_on(bool on) override { wake_lock_keep_on(on ? 1 : 0); }
};

class PageVibrator : public Vibrator {
 public:
  void vibrate(int ms) override { vibrator_vibrate(ms); }
};

// While this is empty, spade_back returns 0 and the back stays the browser's.
std::function<bool()> back_answer;

}  // namespace

void add_device_habits(Services& services) {
  if (full_screen_available()) services.full_screen = std::make_shared<PageFullScreen>();
  services.screen_keeper = std::make_shared<PageScreenKeeper>();
  if (vibrator_present()) services.vibrator = std::make_shared<PageVibrator>();
  services.touch = touch_reported() != 0;
}

void take_back_button(std::function<bool()> answer_back) {
  // Stored before the script starts listening, so that the first back already finds its answer.
  back_answer = std::move(answer_back);
  back_button_start();
}

}  // namespace plat::web

// Called by back_button.js: 1 where the game answered the back, 0 where the browser goes back.
extern "C" EMSCRIPTEN_KEEPALIVE int spade_back() { return plat::web::back_answer && plat::web::back_answer() ? 1 : 0; }
