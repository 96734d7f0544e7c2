#include "monkey/desktop_monkey.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "monkey/report_lines.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/screen.h"
#include "random/random.h"
#include "sim/monkey.h"

namespace {

using Steady = std::chrono::steady_clock;

double seconds_since(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

void say(int fd, const std::string& line) {
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const auto written = write(fd, text.data(), text.size());
}

// Wake-ups the timer thread has sent.
std::atomic<int> g_wakes_sent{0};

Uint32 wake_loop(Uint32, void*) {
  ++g_wakes_sent;
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  return 0;
}

// Each of this process's threads' processor nanoseconds, by id and name.
std::map<std::string, long long> thread_cpu_ns() {
  std::map<std::string, long long> out;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(task.path() / "comm"), stat(task.path() / "schedstat");
    std::string name;
    long long ns = 0;
    if (std::getline(comm, name) && (stat >> ns)) out[task.path().filename().string() + " " + name] = ns;
  }
  return out;
}

// What spent the stretch's time, for a busy-wait's report.
std::string busiest_since(const std::map<std::string, long long>& before) {
  std::vector<std::pair<long long, std::string>> spent;
  for (const auto& [thread, ns] : thread_cpu_ns()) {
    const auto it = before.find(thread);
    spent.emplace_back(ns - (it == before.end() ? 0 : it->second), thread);
  }
  std::sort(spent.rbegin(), spent.rend());
  std::string out;
  for (std::size_t i = 0; i < spent.size() && i < 3 && spent[i].first > 0; ++i)
    out += (i ? ", " : " (threads: ") + spent[i].second + " " + std::to_string(spent[i].first / 1000) + " us";
  return out.empty() ? out : out + ")";
}

// What the dialogs showing look like: each part's place, scale and content. A frame in which
// this changes (a dialog opens, closes, grows or shows something else) is one to compare with
// the frame drawn whole.
std::uint64_t dialogs_look(const plat::Scene& scene, std::vector<plat::DrawItem>& items) {
  const std::size_t first_ui = scene.draw_list(items);
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  auto mix_colour = [&mix](plat::Color c) { mix(&c, sizeof c); };
  for (std::size_t i = first_ui; i < items.size(); ++i) {
    const plat::Object& o = *items[i].object;
    const plat::Transform w = o.world();
    const std::uint64_t id = o.id();
    const float place[] = {w.position.x, w.position.y, w.scale.x, w.scale.y, w.rotation_z};
    mix(&id, sizeof id);
    mix(place, sizeof place);
    if (const auto* t = o.get<plat::Text>()) {
      mix(t->text.data(), t->text.size());
      mix_colour(t->color);
    }
    if (const auto* img = o.get<plat::Image>()) {
      const float size[] = {img->width, img->height};
      mix(img->image.data(), img->image.size());
      mix(size, sizeof size);
      mix(&img->visible, sizeof img->visible);
      mix_colour(img->color);
    }
    if (const auto* c = o.get<plat::Control>()) {
      const bool state[] = {c->interactable, c->focused, c->held};
      mix(state, sizeof state);
      if (const auto* slider = dynamic_cast<const plat::Slider*>(c)) mix(&slider->value, sizeof slider->value);
      if (const auto* toggle = dynamic_cast<const plat::Toggle*>(c)) mix(&toggle->is_on, sizeof toggle->is_on);
      if (const auto* list = dynamic_cast<const plat::Dropdown*>(c)) {
        const int state[] = {list->selected, list->open};
        mix(state, sizeof state);
      }
    }
  }
  return h;
}

}  // namespace

bool parse_monkey_run(const std::string& text, DesktopMonkeyRun& run) {
  int used = 0;
  return std::sscanf(text.c_str(), "%d,%lf,%lf,%d%n", &run.run, &run.life, &run.wall_before, &run.report_fd, &used) == 4 &&
         used == static_cast<int>(text.size()) && run.run >= 0 && run.life > 0;
}

// ---- one start of the program ----

struct DesktopMonkey::Impl : MatchObserver, MonkeyHands {
  static constexpr double kStallSeconds = 60;     // a deal nobody holds that makes no progress
  static constexpr double kAwaySeconds = 300;     // away from the table before the way back counts as lost
  static constexpr double kQuietSeconds = 1.0;    // the shortest stretch whose processor time is judged
  static constexpr double kQuietShare = 0.01;     // of a core
  static constexpr double kQuietWakesPerSecond = 10;
  static constexpr double kPictureAfterResize = 3;  // seconds of frames checked whole after a resize

  Impl(plat::App& a, const DesktopMonkeyRun& r)
      : app(a),
        run(r),
        rng(r.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(r.run) * 7919 + 1),
        presser(r.seed * 6364136223846793005ull + static_cast<std::uint64_t>(r.run) * 104729 + 3, rates()),
        player(r.seed * 2654435761u + static_cast<std::uint64_t>(r.run) + 1),
        pace([this] { return game_wall(); }) {
    presser.hands = this;
    checker.next = this;
    // The wall-clock bounds below stand for the game-time ones.
    checker.deal_bound_seconds = checker.away_bound_seconds = 1e12;
  }

  static MonkeyRates rates() {
    MonkeyRates r;
    r.leaves_per_second = 1.0 / 120;
    return r;
  }

  double wall() const { return seconds_since(start); }
  // The wall clock less the checks' own time after each frame, which the loop gives no frame of
  // the game either: what the game's timed waits are held to.
  double game_wall() const { return wall() - checks_seconds; }
  double uniform(double lo, double hi) { return rng.real(lo, hi); }
  bool chance(double p) { return rng.chance(p); }

  void fail(const std::string& what, bool stall) {
    if (!problem.empty()) return;
    problem = what;
    stalled = stall;
    char line[200];
    std::snprintf(line, sizeof line, "%s at seed %llu, run %d, wall time %.3f s, game time %.3f s: ",
                  stall ? "stall" : "violation", static_cast<unsigned long long>(run.seed), run.run,
                  run.wall_before + wall(), app.now());
    problem = line + what;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }

  // ---- presses, through the event queue ----

  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }

  void to_window(plat::Vec3 world, int& x, int& y) const {
    float sx = 0, sy = 0, wx = 0, wy = 0;
    app.input().camera.world_to_screen(world, sx, sy);
    // Output pixels back to window coordinates: they differ on high-DPI screens.
    if (screen) screen->window_to_output(1000, 1000, wx, wy);
    const float kx = wx > 0 ? 1000 / wx : 1, ky = wy > 0 ? 1000 / wy : 1;
    x = static_cast<int>(std::lround(sx * kx));
    y = static_cast<int>(std::lround(sy * ky));
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  }

  void tap(plat::App&, plat::Vec3 at, plat::Vec3 release) override {
    if (const plat::Control* c = app.scene() ? app.scene()->control_at(at) : nullptr) pressed.insert(c->object().name);
    click(at, release);
  }

  void click(plat::Vec3 at, plat::Vec3 release) {
    int x = 0, y = 0, rx = 0, ry = 0;
    to_window(at, x, y);
    to_window(release, rx, ry);
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    if (rx != x || ry != y) mouse(SDL_MOUSEMOTION, rx, ry);
    mouse(SDL_MOUSEBUTTONUP, rx, ry);
  }

  void back(plat::App&) override { key(SDL_SCANCODE_ESCAPE); }

  void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    push(e);
  }

  void window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }

  // One thing a person at the window might do.
  void act_once() {
    // Now and then the key that ends a finished trick's wait, as the taps of the presser do.
    if (Monkey::trick_waits(app) && chance(0.25)) {
      key(chance(0.5) ? SDL_SCANCODE_RETURN : SDL_SCANCODE_SPACE);
      ++presser.presses;
      return;
    }
    const double r = uniform(0, 1);
    if (r < 0.45) {
      presser.press_something(app);
    } else if (r < 0.6) {
      // The player answers some dialogs at once: a press may go to them first.
      if (!press_unpressed()) presser.press_something(app);
    } else if (r < 0.75) {
      // The game's keys, as the README lists them.
      static constexpr SDL_Scancode keys[] = {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT,
                                              SDL_SCANCODE_RIGHT,  SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,
                                              SDL_SCANCODE_TAB,    SDL_SCANCODE_5,     SDL_SCANCODE_L,
                                              SDL_SCANCODE_S,      SDL_SCANCODE_H,     SDL_SCANCODE_ESCAPE};
      key(keys[rng.below(static_cast<std::uint32_t>(std::size(keys)))]);
      ++presser.presses;
    } else if (r < 0.78) {
      key(SDL_SCANCODE_F11);
      ++presser.presses;
      picture_until = wall() + kPictureAfterResize;
    } else if (r < 0.88) {
      if (!screen) return;
      const int w = rng.between(400, 1700);
      const int h = rng.between(240, 1000);
      screen->set_size(w, h);
      ++resizes;
      picture_until = wall() + kPictureAfterResize;
    } else {
      window_event(focused ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED);
      focused = !focused;
    }
  }

  // A press in the middle of a control showing now that no press of this start has reached yet;
  // false when every one has been. Leaving the table and dropping the saved match are left to the
  // presser, which allows them only now and then.
  bool press_unpressed() {
    plat::Scene* s = app.scene();
    if (!s || app.pending_load()) return false;
    std::vector<const plat::Control*> fresh;
    for (const plat::Object* o : s->objects())
      if (const auto* c = o->get<plat::Control>(); c && c->interactable && plat::Scene::shown(*o) &&
                                                    !pressed.count(o->name) && o->name != "ExitYesButton" &&
                                                    o->name != "ContinueNoButton" &&
                                                    s->control_at(o->world_position()) == c)
        fresh.push_back(c);
    if (fresh.empty()) return false;
    const plat::Object& o = fresh[rng.below(static_cast<std::uint32_t>(fresh.size()))]->object();
    tap(app, o.world_position(), o.world_position());
    ++presser.presses;
    return true;
  }

  // Wakes the loop at `at` (wall seconds), unless a wake-up still to come is due by then. The
  // timer's milliseconds may end a little before the wall clock's moment: it may have fired
  // already though the moment has not come.
  void wake_at(double at) {
    // Timers fire in the order they fall due: the ones still to come are the latest.
    const int sent = g_wakes_sent.load();
    while (!wake_dues.empty() && static_cast<int>(wake_dues.size()) > wakes_asked - sent) wake_dues.erase(wake_dues.begin());
    if (!wake_dues.empty() && *wake_dues.begin() <= at + 1e-3) return;
    const double ms = std::max(1.0, std::ceil((at - wall()) * 1000) + 1);
    if (SDL_AddTimer(static_cast<Uint32>(ms), wake_loop, nullptr) == 0) return;
    ++wakes_asked;
    wake_dues.insert(at);
  }

  bool before_frame() {
    const double now = wall();
    if (!problem.empty() || closing) return false;
    measure_quiet();
    check_stall(now);
    if (!problem.empty()) return false;
    if (now >= run.life) {
      // Mostly the way a person leaves: the window's close.
      window_event(SDL_WINDOWEVENT_CLOSE);
      closing = true;
      return false;
    }
    presser.pass(now - last_before);
    last_before = now;
    if (now >= phase_end) next_phase(now);
    bool acted = false;
    if (phase == Phase::playing) {
      // What the presses opened and the player leaves alone is closed first, as a person would.
      const bool closing_something = now >= next_way_back && find_way_back();
      if (!closing_something) acted = player.act(app);
      wake_at(std::min(phase_end, now + 0.1));
    } else if (phase == Phase::pressing) {
      // The monkey's press goes through the queue and reaches the game in the next frame; the
      // player plays on at every other wake-up, as in the headless run: one press a frame.
      if (now >= next_press) {
        if (!focused && chance(0.5)) {
          window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
          focused = true;
        } else {
          act_once();
        }
        next_press = now + uniform(0.05, 0.6);
      } else {
        acted = player.act(app);
      }
      // The player's turn wakes nothing: look again soon.
      wake_at(std::min({next_press, phase_end, now + 0.1}));
    } else {
      wake_at(phase_end);
      // A person away from the table, and nothing of the game due for a while: the loop must
      // sleep.
      if (!quiet_open && phase_end - now >= kQuietSeconds && !app.busy() &&
          app.next_due() - app.now() >= kQuietSeconds) {
        quiet_open = true;
        quiet_wakes = 0;
        quiet_wall = game_wall();
        quiet_cpu = process_cpu_ns() - checks_cpu_ns;
        quiet_threads = thread_cpu_ns();
      }
    }
    return acted;
  }

  // The viewer, the exit confirmation, the settings and the other screens hold the game until
  // they are closed, and the player answers none of them: their way back is pressed. Once, and
  // not again until the way back has had time to close what it closes.
  bool find_way_back() {
    static constexpr const char* kWaysBack[] = {"ExitNoButton", "LastHandBackButton", "SettingsBackButton",
                                                "HelpBackButton", "StatisticsBackButton"};
    plat::Scene* s = app.scene();
    if (!s || app.pending_load()) return false;
    for (const char* name : kWaysBack) {
      const plat::Object* o = s->find_object(name);
      const auto* c = o ? o->get<plat::Control>() : nullptr;
      if (!c || !c->interactable || !plat::Scene::shown(*o)) continue;
      next_way_back = wall() + 0.7;
      // Under an open list the way back cannot be reached: the back key closes what is on top.
      if (s->control_at(o->world_position()) == c) click(o->world_position(), o->world_position());
      else key(SDL_SCANCODE_ESCAPE);
      return true;
    }
    return false;
  }

  // A person at the window fiddles with it now and then and mostly plays: a stretch of presses
  // (the player playing on between them) is followed by one of play alone, and that now and then
  // by one away from the table. Presses alone would keep opening the viewer and the exit
  // confirmation, and hardly ever finish a deal.
  void next_phase(double now) {
    switch (phase) {
      case Phase::pressing: phase = Phase::playing; break;
      case Phase::playing: phase = chance(0.7) ? Phase::pressing : Phase::away; break;
      case Phase::away: phase = chance(0.3) ? Phase::pressing : Phase::playing; break;
    }
    const double lengths[][2] = {{0.5, 2.5}, {6, 30}, {1, 5}};
    const auto& [shortest, longest] = lengths[static_cast<int>(phase)];
    phase_end = now + uniform(shortest, longest);
    next_press = now;
  }

  // The checks' own time is left out of the stretch, wall and processor alike. A loop that sleeps
  // wakes once in it, as it ends; one that polls wakes over and over, however little each wake-up
  // costs, and however much more they cost on a busy machine.
  void measure_quiet() {
    if (!quiet_open) return;
    ++quiet_wakes;
    const double now = game_wall();
    if (now - quiet_wall < kQuietSeconds) return;
    quiet_open = false;
    const double seconds = now - quiet_wall;
    const int needless_wakes = quiet_wakes - 1;
    const long long raw = process_cpu_ns(), cpu = raw - checks_cpu_ns;
    const bool timed = raw >= 0 && quiet_cpu >= 0;
    const double share = timed ? static_cast<double>(std::max(0LL, cpu - quiet_cpu)) / 1e9 / seconds : 0;
    ++quiet_checked;
    max_quiet_share = std::max(max_quiet_share, share);
    if (share >= kQuietShare || needless_wakes >= kQuietWakesPerSecond * seconds) {
      char line[200];
      std::snprintf(line, sizeof line,
                    "busy-wait: %.2f %% of a core and %d wake-ups over %.2f s with nothing due and no event",
                    share * 100, needless_wakes, seconds);
      fail(line + busiest_since(quiet_threads), false);
    }
  }

  // ---- after every frame of the app ----

  void after_frame() {
    ++frames;
    note_frame(frames, app.now());
    const double now = wall();
    quiet_open = false;  // something ran
    checker.after_frame(app);
    note_controls();
    if (checker.failed()) return fail(checker.problem, checker.stalled);
    if (pace.failed()) return fail(pace.problem, false);
    if (checker.at_table()) away_since = now;
    else last_progress = now;
    check_stall(now);
    if (problem.empty()) report_store();
  }

  // The controls that could be pressed in this frame, to tell which the presses never reached.
  void note_controls() {
    if (plat::Scene* s = app.scene())
      for (const plat::Object* o : s->objects())
        if (const auto* c = o->get<plat::Control>(); c && c->interactable && plat::Scene::shown(*o)) seen.insert(o->name);
  }

  // Also on every wake-up: a game stuck with nothing to do runs no frames.
  void check_stall(double now) {
    if (checker.held()) last_progress = now;
    if (checker.at_table() && now - last_progress > kStallSeconds)
      fail("no card, call or trick for " + std::to_string(static_cast<int>(now - last_progress)) +
               " s of wall time, waiting on " + checker.waiting_on(),
           true);
    else if (!checker.at_table() && now - away_since > kAwaySeconds)
      fail("the presses have not brought the game back to a table for " +
               std::to_string(static_cast<int>(now - away_since)) + " s",
           true);
  }

  void report_store() {
    plat::Prefs& prefs = app.prefs();
    const std::string state = stored_state([&](const std::string& key) { return prefs.get_int(key); });
    const bool changed = state != last_state;
    if (changed) {
      last_state = state;
      say(run.report_fd, "stored " + state);
    }
    // From these dialogs a press may clear the stored match.
    plat::Scene* s = app.scene();
    const auto shows = [s](const char* name) {
      const plat::Object* o = s ? s->find_object(name) : nullptr;
      return o && plat::Scene::shown(*o);
    };
    const bool may_clear = shows("gameOverDialog") || shows("continueGameDialog") || shows("ExitConfMsgBox");
    if (may_clear && (!clearable || changed)) say(run.report_fd, "clearable");
    clearable = may_clear;
  }

  // ---- the match, as the checker passes it on ----

  void on_calls_made() override { last_progress = wall(); }
  void on_throw(rules::Seat, rules::Card, int) override { last_progress = wall(); }
  void on_trick(rules::Seat) override { last_progress = wall(); }
  void on_deal_scored() override {
    last_progress = wall();
    ++deals;
    const auto* gc = app.scene() ? app.scene()->find<GameControllerScript>() : nullptr;
    if (!gc) return;
    std::array<std::vector<int>, 4> lists;
    for (std::size_t seat = 0; seat < lists.size(); ++seat) lists[seat] = gc->state.seats[seat].scores;
    say(run.report_fd, "saving " + match_state(static_cast<int>(lists[0].size()), lists));
  }

  // ---- the picture ----

  // The loop leaves the time this takes out of the game's clock; so do the pacing and busy-wait
  // checks.
  void drawn(plat::sdl::Screen& s, plat::Scene& scene) {
    screen = &s;
    const double begun = wall();
    const long long cpu = process_cpu_ns();
    compare_with_whole(s, scene);
    if (begun <= picture_until || begun >= next_picture) {
      next_picture = begun + 2;
      check_picture(s);
    }
    checks_seconds += wall() - begun;
    if (cpu >= 0) checks_cpu_ns += std::max(0LL, process_cpu_ns() - cpu);
  }

  // Every 30th frame drawn, every frame in which a dialog opens, closes or changes, and the one
  // after it (where what came to rest is painted at its own size), must be the frame drawn whole.
  void compare_with_whole(plat::sdl::Screen& s, plat::Scene& scene) {
    const std::uint64_t look = dialogs_look(scene, draw_items);
    const bool changed = look != last_dialogs_look;
    const bool due = ++frames_drawn % kCompareEvery == 0 || changed || dialogs_changed_last;
    last_dialogs_look = look;
    dialogs_changed_last = changed;
    if (!due) return;
    const plat::sdl::Pixels window = s.read_pixels(), whole = s.draw_whole(scene);
    const plat::sdl::PixelDifference d = plat::sdl::difference(window, whole);
    ++compared;
    if (d.none()) return;
    const std::string kept = save_picture(window, "window"), drawn_whole = save_picture(whole, "whole");
    fail("repaint: the frame as drawn differs from the frame drawn whole: " + d.describe() + " (" + kept + ", " +
             drawn_whole + ")",
         false);
  }

  // For a violation's report: the picture in the temporary folder, named by seed, run and frame.
  std::string save_picture(const plat::sdl::Pixels& p, const char* which) const {
    char name[160];
    std::snprintf(name, sizeof name, "spadetricks-repaint-%llu-%d-%lld-%s.png",
                  static_cast<unsigned long long>(run.seed), run.run, frames_drawn, which);
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    return plat::sdl::save_png(p, path, nullptr) ? path : std::string("unsaved ") + which;
  }

  // The view letterboxed inside the window, and nothing drawn outside it.
  void check_picture(plat::sdl::Screen& s) {
    const plat::Camera& camera = app.input().camera;
    const int sw = s.output_width(), sh = s.output_height();
    if (camera.screen_width != sw || camera.screen_height != sh)
      return fail("letterbox: the camera is " + std::to_string(camera.screen_width) + "x" +
                      std::to_string(camera.screen_height) + " in a window of " + std::to_string(sw) + "x" +
                      std::to_string(sh) + " pixels",
                  false);
    float left = 0, top = 0, right = 0, bottom = 0;
    // The view of the window's shape: the wide one, or the portrait one in a taller window.
    camera.world_to_screen({-camera.shown_width() / 2, camera.shown_top(), 0}, left, top);
    camera.world_to_screen({camera.shown_width() / 2, camera.shown_bottom(), 0}, right, bottom);
    const bool inside = left >= -1 && top >= -1 && right <= sw + 1 && bottom <= sh + 1;
    const bool fits = std::abs(right - left - sw) <= 1.5f || std::abs(bottom - top - sh) <= 1.5f;
    char line[200];
    if (!inside || !fits) {
      std::snprintf(line, sizeof line, "letterbox: the view (%.0f,%.0f)-(%.0f,%.0f) does not fit the %dx%d window", left,
                    top, right, bottom, sw, sh);
      return fail(line, false);
    }
    const plat::sdl::Pixels p = s.read_pixels();
    if (p.width != sw || p.height != sh) return;
    const plat::Color bars = p.at(0, 0);
    // Two pixels of give for the view's rounding at its edges.
    const int x0 = static_cast<int>(left) - 1, x1 = static_cast<int>(right) + 1;
    const int y0 = static_cast<int>(top) - 1, y1 = static_cast<int>(bottom) + 1;
    if (x0 <= 0 && y0 <= 0) return;  // no bars at this size
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        if (x >= x0 && x < x1 && y >= y0 && y < y1) {
          x = x1 - 1;
          continue;
        }
        const plat::Color c = p.at(x, y);
        if (c.r != bars.r || c.g != bars.g || c.b != bars.b) {
          std::snprintf(line, sizeof line,
                        "letterbox: pixel (%d, %d) outside the view (%d,%d)-(%d,%d) is drawn on (%d,%d,%d)", x, y, x0,
                        y0, x1, y1, c.r, c.g, c.b);
          return fail(line, false);
        }
      }
    ++pictures;
  }

  plat::App& app;
  DesktopMonkeyRun run;
  Steady::time_point start = Steady::now();
  rnd::Random rng;
  Monkey presser;
  Autoplayer player;
  MatchChecker checker;
  PaceChecker pace;
  plat::sdl::Screen* screen = nullptr;

  std::string problem;
  bool stalled = false, closing = false;
  enum class Phase { pressing, playing, away };
  Phase phase = Phase::away;
  bool focused = true;
  double phase_end = 0, next_press = 0, last_before = 0;
  int wakes_asked = 0;
  std::multiset<double> wake_dues;  // of the timers asked for and perhaps still to come
  bool quiet_open = false;
  int quiet_wakes = 0;  // of the loop since the stretch began
  double quiet_wall = 0;
  long long quiet_cpu = 0;
  std::map<std::string, long long> quiet_threads;  // each thread's processor time as the stretch began
  double max_quiet_share = 0;
  double picture_until = kPictureAfterResize, next_picture = 0;
  double next_way_back = 0;  // wall time before which no way back is pressed again
  double checks_seconds = 0;   // wall time of the checks after each drawn frame
  long long checks_cpu_ns = 0;  // and their processor time
  static constexpr long long kCompareEvery = 30;
  long long frames_drawn = 0, compared = 0;
  std::uint64_t last_dialogs_look = 0;
  bool dialogs_changed_last = false;
  std::vector<plat::DrawItem> draw_items;
  std::set<std::string> seen, pressed;  // controls by name: shown and pressable, and pressed
  double last_progress = 0, away_since = 0;
  std::string last_state;
  bool clearable = false;
  long long frames = 0;
  int deals = 0, resizes = 0, pictures = 0, quiet_checked = 0;
};

DesktopMonkey::DesktopMonkey(plat::App& app, const DesktopMonkeyRun& run) : impl_(std::make_unique<Impl>(app, run)) {}

DesktopMonkey::~DesktopMonkey() {
  if (GameControllerScript::observer == &impl_->checker) GameControllerScript::observer = nullptr;
  if (plat::pace_watch() == &impl_->pace) plat::set_pace_watch(nullptr);
}

void DesktopMonkey::install(plat::sdl::DesktopOptions& options) {
  Impl& m = *impl_;
  SDL_InitSubSystem(SDL_INIT_TIMER);
  install_crash_report(m.run.seed + static_cast<std::uint64_t>(m.run.run), "spadetricks-monkey");
  m.checker.attach(m.app);
  GameControllerScript::observer = &m.checker;
  plat::set_pace_watch(&m.pace);
  m.app.set_frame_watch([&m] { m.after_frame(); });
  options.before_frame = [&m] { return m.before_frame(); };
  options.drawn = [&m](plat::sdl::Screen& s, plat::Scene& scene) { m.drawn(s, scene); };
}

int DesktopMonkey::finish(int loop_result) {
  Impl& m = *impl_;
  m.app.set_frame_watch(nullptr);
  plat::set_pace_watch(nullptr);
  GameControllerScript::observer = nullptr;
  char line[320];
  std::snprintf(line, sizeof line,
                "ran %.1f s: %lld frames, %d presses, %d deals, %d resizes, %lld timed ends paced, %d pictures, %d "
                "quiet stretches (at most %.3f %% of a core), %lld frames compared with a whole redraw",
                m.wall(), m.frames, m.presser.presses, m.deals, m.resizes, m.pace.checked, m.pictures, m.quiet_checked,
                m.max_quiet_share * 100, m.compared);
  say(m.run.report_fd, "seen " + joined(m.seen));
  say(m.run.report_fd, "pressed " + joined(m.pressed));
  say(m.run.report_fd, line);
  if (!m.problem.empty()) {
    std::fprintf(stderr, "spadetricks-monkey: %s\n", m.problem.c_str());
    return m.stalled ? 3 : 1;
  }
  return loop_result;
}
