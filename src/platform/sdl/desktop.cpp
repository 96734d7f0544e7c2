#include "platform/sdl/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/frame_clock.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/screen.h"
#include "prefs/keys.h"

namespace plat::sdl {
namespace {

// The keys the game answers, by their meaning rather than their place on the keyboard.
std::optional<plat::KeyPress> game_key(const SDL_Keysym& k) {
  using plat::Key;
  switch (k.sym) {
    case SDLK_LEFT: return plat::KeyPress{Key::left};
    case SDLK_RIGHT: return plat::KeyPress{Key::right};
    case SDLK_UP: return plat::KeyPress{Key::up};
    case SDLK_DOWN: return plat::KeyPress{Key::down};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return plat::KeyPress{Key::enter};
    case SDLK_SPACE: return plat::KeyPress{Key::space};
    case SDLK_TAB: return plat::KeyPress{(k.mod & KMOD_SHIFT) ? Key::back_tab : Key::tab};
    default: break;
  }
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return plat::KeyPress{Key::character, static_cast<char>('0' + (k.sym - SDLK_0))};
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_9)
    return plat::KeyPress{Key::character, static_cast<char>('1' + (k.sym - SDLK_KP_1))};
  if (k.sym == SDLK_KP_0) return plat::KeyPress{Key::character, '0'};
  return std::nullopt;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

bool shown_object(plat::App& app, const std::string& name) {
  const plat::Object* o = app.scene() ? app.scene()->find_object(name) : nullptr;
  return o && plat::Scene::shown(*o);
}

double wall_seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

class Loop {
 public:
  Loop(plat::App& app, Screen& screen, const DesktopOptions& options)
      : app_(app), screen_(screen), options_(options), clock_(app) {
    if (options.screenshot_every > 0 && !options.screenshot_dir.empty()) next_shot_ = options.screenshot_every;
    wanted_ = options.shot_when;
    if (!options.screenshot_dir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(options.screenshot_dir, ec);
    }
    if (options.quit_after > 0) quit_at_ = options.quit_after;
    const char* driver = SDL_GetCurrentVideoDriver();
    polled_ = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  }

  void run() {
    app_.set_renderer([this](plat::Scene& s) {
      if (minimised_) return;
      screen_.draw(s);
      drew_ = true;
      // Drawn again whole now, as the frame was drawn: what runs after the drawing may change the scene.
      whole_ = shot_may_follow() ? screen_.draw_whole(s) : Pixels{};
      if (options_.drawn) {
        const double before = wall_seconds();
        options_.drawn(screen_, s);
        clock_.leave_out(wall_seconds() - before);
      }
    });
    clock_.start(wall_seconds());
    while (!quit_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (quit_) break;
      // A press goes into the next frame alone, as one made by hand would; a pointer that only
      // moves gets a frame when its events ask for one, as a player's would.
      if (const int made = make_due_press()) {
        while (SDL_PollEvent(&e)) handle(e);
        if (made != kPointed) want_frame_ = true;
      } else if (options_.before_frame && !awaiting_shot() && !awaiting_press() && options_.before_frame()) {
        want_frame_ = true;
      }
      // An event that changes nothing (a key we ignore, a window event of no consequence) is no reason to draw.
      if (!frame_needed()) {
        wait_for_work();
        continue;
      }
      run_frame();
      if (app_.quit_requested() || app_.now() + 1e-9 >= quit_at_) break;
      if (!options_.shot_when.empty() && wanted_.empty()) break;
      pace();
    }
    app_.set_renderer(nullptr);
  }

 private:
  // Game time of the next thing of the loop's own that needs a frame without any input.
  double deadline() const {
    double due = std::min(next_shot_, quit_at_);
    if (next_press_ < options_.presses.size() && options_.presses[next_press_].at >= 0)
      due = std::min(due, options_.presses[next_press_].at);
    return due;
  }

  bool frame_needed() const { return want_frame_ || clock_.frame_needed(wall_seconds(), deadline()); }

  // Sleeps while nothing needs a frame: until an event comes or the next timed thing is due.
  void wait_for_work() {
    const double wait = clock_.until_due(wall_seconds(), deadline());
    SDL_Event e;
    if (wait_event(e, std::isinf(wait) ? -1 : static_cast<int>(std::ceil(wait * 1000)))) handle(e);
  }

  // Waits at most ms milliseconds (without end when negative) for an event; true when one came.
  bool wait_event(SDL_Event& e, int ms) {
    if (!polled_) return ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms);
    // Without a window system SDL would wait by polling every millisecond, and only a quit can
    // come: sleeping in slices costs next to nothing.
    constexpr int kSlice = 250;
    for (;;) {
      if (SDL_PollEvent(&e)) return true;
      if (ms == 0) return false;
      const int slice = ms < 0 ? kSlice : std::min(ms, kSlice);
      SDL_Delay(static_cast<Uint32>(slice));
      if (ms > 0) ms -= slice;
    }
  }

  void run_frame() {
    flush_hover();
    drew_ = false;
    // A screenshot or the quit falls on its own game time, however late the wake-up was.
    clock_.frame(wall_seconds(), deadline());
    if (!drew_) screen_.clear();
    if (app_.now() + 1e-9 >= next_shot_) take_screenshot();
    if (drew_) take_wanted_shots();
    drawn_once_ = drawn_once_ || drew_;
    screen_.present();
    note_present();
    want_frame_ = drew_ && screen_.settling();
    auto* full = dynamic_cast<WindowFullScreen*>(app_.services().full_screen.get());
    if (full && full->take_asked()) toggle_fullscreen();
    // The sound system starts on this thread, as SDL wants, once the first frame shows: it never delays that frame.
    if (!sound_started_) start_audio(app_.audio());
    sound_started_ = true;
  }

  void toggle_fullscreen() {
    screen_.toggle_fullscreen();
    // Drawn for the size the window has now, and shown whole, whether or not the size changed.
    screen_.sync(app_.input().camera);
    screen_.exposed();
    want_frame_ = true;
  }

  void note_present() {
    presents_[next_present_ % presents_.size()] = {SDL_GetTicks(), app_.frame_count()};
    ++next_present_;
  }

  // The frame on the screen when an event SDL stamped with `ticks` was made: the last one presented
  // by then (in the same millisecond counts: no hand is that quick), or one older than any
  // remembered.
  std::int64_t seen_at(Uint32 ticks) const {
    const std::size_t n = std::min(next_present_, presents_.size());
    std::int64_t seen = -1, oldest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [at, frame] = presents_[i];
      oldest = std::min(oldest, frame);
      if (SDL_TICKS_PASSED(ticks, at)) seen = std::max(seen, frame);
    }
    if (seen >= 0) return seen;
    return n == 0 ? 0 : oldest - 1;
  }

  // Without vsync a busy screen would spin; hold it near 60 frames a second.
  void pace() {
    if (!app_.busy() && !want_frame_) return;
    const double interval = screen_.vsync() ? 1.0 / 240 : 1.0 / 60;
    const double left = interval - (wall_seconds() - clock_.last_frame());
    if (left <= 0) return;
    // A sleep rather than a wait on the display: what comes meanwhile is read with the next frame,
    // due within the interval anyway, and the display is asked once a frame instead of thrice.
    SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000)));
  }

  // Whether the next scripted press waits for an object that shows: nothing may answer it first.
  bool awaiting_press() const {
    if (next_press_ >= options_.presses.size()) return false;
    const ScriptedPress& p = options_.presses[next_press_];
    return p.at < 0 && shown_object(app_, p.after);
  }

  static constexpr int kPressed = 1, kPointed = 2;

  // Queues the next scripted press once its moment has come: it arrives as the player's would.
  // 0 while none is due, kPointed for a pointer moved without a button, kPressed for the rest.
  int make_due_press() {
    if (next_press_ >= options_.presses.size()) return 0;
    const ScriptedPress& p = options_.presses[next_press_];
    if (p.at >= 0 ? app_.now() + 1e-9 < p.at : (app_.busy() || !drawn_once_ || !shown_object(app_, p.after)))
      return 0;
    ++next_press_;
    SDL_Event e{};
    if (p.key != 0) {
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = p.key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(p.key);
      SDL_PushEvent(&e);
      e.type = SDL_KEYUP;
      e.key.state = SDL_RELEASED;
      SDL_PushEvent(&e);
    } else {
      const plat::Object* target = app_.scene() ? app_.scene()->find_object(p.tap) : nullptr;
      if (!target) {
        app_.log().write("scripted tap: no object named " + p.tap);
        return 0;
      }
      float px = 0, py = 0, ux = 1, uy = 1;
      app_.input().camera.world_to_screen(target->world_position(), px, py);
      screen_.window_to_output(1, 1, ux, uy);
      const int x = static_cast<int>(std::lround(px / ux)), y = static_cast<int>(std::lround(py / uy));
      if (p.point) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        app_.log().write("scripted pointer move " + std::to_string(next_press_));
        return kPointed;
      }
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.state = SDL_PRESSED;
      SDL_PushEvent(&e);
      e.type = SDL_MOUSEBUTTONUP;
      e.button.state = SDL_RELEASED;
      SDL_PushEvent(&e);
    }
    app_.log().write("scripted press " + std::to_string(next_press_) + " of " + std::to_string(options_.presses.size()));
    return kPressed;
  }

  void take_screenshot() {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%04d.png", ++shots_);
    save(name);
    while (next_shot_ <= app_.now() + 1e-9) next_shot_ += options_.screenshot_every;
  }

  bool wanted_shown(const std::string& name) const { return shown_object(app_, name); }

  // Whether a wanted object shows but is not pictured yet: it must not be answered before.
  bool awaiting_shot() const {
    return std::any_of(wanted_.begin(), wanted_.end(), [this](const std::string& n) { return wanted_shown(n); });
  }

  // A frame drawn while nothing runs frame by frame shows everything where it comes to rest.
  void take_wanted_shots() {
    if (wanted_.empty() || app_.busy() || next_press_ < options_.presses.size()) return;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
      if (wanted_shown(*it)) {
        save(*it + ".png");
        compare_with_whole(*it);
        it = wanted_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Whether this frame, as drawn so far, is one that a wanted picture may be taken of.
  bool shot_may_follow() const {
    return !wanted_.empty() && !app_.busy() && next_press_ >= options_.presses.size() &&
           std::any_of(wanted_.begin(), wanted_.end(), [this](const std::string& n) { return wanted_shown(n); });
  }

  // A picture must show the frame as a screen that kept nothing from earlier frames draws it;
  // where it does not, that frame is saved beside it as NAME-whole.png.
  void compare_with_whole(const std::string& name) {
    if (whole_.rgba.empty() && app_.scene()) whole_ = screen_.draw_whole(*app_.scene());
    const PixelDifference d = difference(screen_.read_pixels(), whole_);
    if (d.none()) {
      app_.log().write("screenshot " + name + ".png is the frame drawn whole");
      return;
    }
    const std::string whole = (std::filesystem::path(options_.screenshot_dir) / (name + "-whole.png")).string();
    save_png(whole_, whole, nullptr);
    app_.log().write("screenshot " + name + ".png differs from the frame drawn whole (" + whole + "): " + d.describe());
  }

  void save(const std::string& file) {
    const std::string path = (std::filesystem::path(options_.screenshot_dir) / file).string();
    std::string error;
    char when[40];
    std::snprintf(when, sizeof when, " at game time %.2f s", app_.now());
    if (screen_.save_png(path, &error)) app_.log().write("screenshot " + path + when);
    else app_.log().write("screenshot " + path + " failed: " + error);
  }

  void push(plat::PointerEvent::Type type, int wx, int wy, std::int64_t seen = plat::kSeenNow) {
    float px, py;
    screen_.window_to_output(static_cast<float>(wx), static_cast<float>(wy), px, py);
    app_.input().push({type, px, py, seen});
  }

  // Hover moves are kept to the latest one, so an idle pointer does not pile up events.
  void flush_hover() {
    if (!hover_) return;
    push(plat::PointerEvent::Type::move, hover_->first, hover_->second);
    hover_.reset();
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        app_.quit();
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        window_event(e.window);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        screen_.forget_textures();
        want_frame_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          app_.back();
          want_frame_ = true;
        } else if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          toggle_fullscreen();
        } else if (e.key.keysym.scancode >= SDL_SCANCODE_A && e.key.keysym.scancode <= SDL_SCANCODE_Z) {
          app_.key(static_cast<char>('a' + (e.key.keysym.scancode - SDL_SCANCODE_A)), seen_at(e.key.timestamp));
          want_frame_ = true;
        } else if (std::optional<plat::KeyPress> k = game_key(e.key.keysym)) {
          k->seen = seen_at(e.key.timestamp);
          app_.input().push_key(*k);
          want_frame_ = true;
        }
        break;
      // Touches arrive as these mouse events too (SDL synthesises them), so finger events are
      // left alone and nothing fires twice.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        flush_hover();
        push(e.type == SDL_MOUSEBUTTONDOWN ? plat::PointerEvent::Type::down : plat::PointerEvent::Type::up, e.button.x,
             e.button.y, seen_at(e.button.timestamp));
        want_frame_ = true;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) {
          flush_hover();
          push(plat::PointerEvent::Type::move, e.motion.x, e.motion.y);
          want_frame_ = true;
        } else {
          // Only the latest hover goes in, but it needs its frame: a playable card under the
          // pointer lifts, and nothing else would draw it while the table waits for the player.
          hover_ = std::make_pair(e.motion.x, e.motion.y);
          want_frame_ = true;
        }
        break;
      default:
        break;
    }
  }

  void window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        screen_.sync(app_.input().camera);
        want_frame_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
        screen_.exposed();
        want_frame_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        app_.set_focus(true);
        want_frame_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        app_.set_focus(false);
        want_frame_ = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!minimised_) app_.set_paused(true);
        minimised_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        if (minimised_) app_.set_paused(false);
        minimised_ = false;
        want_frame_ = true;
        break;
      case SDL_WINDOWEVENT_CLOSE:
        app_.quit();
        quit_ = true;
        break;
      default:
        break;
    }
  }

  plat::App& app_;
  Screen& screen_;
  const DesktopOptions& options_;
  plat::FrameClock clock_;
  bool want_frame_ = true;  // the first frame
  bool quit_ = false;
  bool minimised_ = false;
  bool polled_ = false;  // the video driver has no way to wait for events
  bool drew_ = false;
  double next_shot_ = kInf, quit_at_ = kInf;
  int shots_ = 0;
  std::size_t next_press_ = 0;  // the scripted press to make next
  bool drawn_once_ = false;
  bool sound_started_ = false;
  std::vector<std::string> wanted_;  // shot_when names not yet pictured
  Pixels whole_;  // this frame drawn whole, when a wanted picture may be taken of it
  std::optional<std::pair<int, int>> hover_;
  // The last frames presented: SDL's ticks then, and the frame's number.
  std::array<std::pair<Uint32, std::int64_t>, 8> presents_{};
  std::size_t next_present_ = 0;
};

}  // namespace

bool parse_press(const std::string& text, ScriptedPress& press, std::string* why) {
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const auto at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return fail("expected KEY@SECONDS or KEY@OBJECT");
  const std::string what = text.substr(0, at), when = text.substr(at + 1);
  press = {};
  if (what.rfind("tap:", 0) == 0 || what.rfind("point:", 0) == 0) {
    press.point = what[0] == 'p';
    press.tap = what.substr(press.point ? 6 : 4);
    if (press.tap.empty()) return fail(std::string(press.point ? "point:" : "tap:") + " needs an object's name");
  } else {
    press.key = SDL_GetKeyFromName(what.c_str());
    if (press.key == SDLK_UNKNOWN) return fail("no key named " + what);
  }
  char* end = nullptr;
  const double seconds = std::strtod(when.c_str(), &end);
  if (end == when.c_str() + when.size() && seconds >= 0) press.at = seconds;
  else press.after = when;
  return true;
}

std::unique_ptr<VideoSystem> VideoSystem::open(std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = "cannot open a display: " + why;
    return nullptr;
  };
  // Left to itself SDL would fall back to drawing off screen, and the game would run unseen.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
#ifdef __linux__
  if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
    return fail("neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
  skip_text_input_setup();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(SDL_GetError());
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!chosen && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no window system found");
  }
  return std::unique_ptr<VideoSystem>(new VideoSystem());
}

VideoSystem::~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool has_touch_screen() { return SDL_GetNumTouchDevices() > 0; }

// ---- the window's place and the renderer, kept in the store between runs ----
namespace {

void recall_window(const plat::Prefs& prefs, const DesktopOptions& options, ScreenOptions& so) {
  const std::optional<int> width = pref::find(prefs, pref::kWindowWidth);
  const std::optional<int> height = pref::find(prefs, pref::kWindowHeight);
  if (!options.size_chosen && width && height) {
    so.width = *width;
    so.height = *height;
  }
  const std::optional<bool> full = options.fullscreen_chosen ? std::nullopt : pref::find(prefs, pref::kWindowFullscreen);
  if (full) so.fullscreen = *full;
  const std::optional<int> x = pref::find(prefs, pref::kWindowX);
  const std::optional<int> y = pref::find(prefs, pref::kWindowY);
  if (x && y) {
    so.placed = true;
    so.x = *x;
    so.y = *y;
  }
  so.software = so.software || pref::read(prefs, pref::kGlSoftwareOnly);
}

void remember_window(plat::Prefs& prefs, const Screen& screen) {
  const WindowPlace p = screen.windowed_place();
  if (!SDL_WINDOWPOS_ISCENTERED(p.x) && !SDL_WINDOWPOS_ISUNDEFINED(p.x)) {
    pref::write(prefs, pref::kWindowX, p.x);
    pref::write(prefs, pref::kWindowY, p.y);
  }
  pref::write(prefs, pref::kWindowWidth, p.width);
  pref::write(prefs, pref::kWindowHeight, p.height);
  pref::write(prefs, pref::kWindowFullscreen, screen.fullscreen());
  if (screen.gl_software()) pref::write(prefs, pref::kGlSoftwareOnly, true);
  prefs.commit_frame();
}

}  // namespace
// ---- end of the window's place ----

int run_desktop(plat::App& app, const DesktopOptions& options) {
  ScreenOptions so;
  so.width = options.width;
  so.height = options.height;
  so.fullscreen = options.fullscreen;
  so.software = options.software;
  recall_window(app.prefs(), options, so);
  so.assets = options.assets;
  so.log = &app.log();
  std::string error;
  auto video = VideoSystem::open(&error);
  auto screen = video ? Screen::open(so, &error) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "spadetricks: %s\n", error.c_str());
    return 1;
  }
  screen->sync(app.input().camera);
  const WindowPlace at = screen->windowed_place();
  app.log().write("window " + std::to_string(at.width) + "x" + std::to_string(at.height) + " at " +
                  std::to_string(at.x) + "," + std::to_string(at.y) + (screen->fullscreen() ? ", fullscreen" : ""));
  Loop(app, *screen, options).run();
  app.log().write("presented " + std::to_string(screen->presented()) + " frames");
  remember_window(app.prefs(), *screen);
  return 0;
}

}  // namespace plat::sdl
