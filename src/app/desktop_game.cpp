#include "app/desktop_game.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/sdl/font_files.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/paths.h"
#include "platform/store/sqlite_prefs.h"
#include "scenes/scenes.h"
#include "shell/store_notice.h"

namespace desktop {

namespace {

// ---- first-frame report ----
// Logs the wall clock once the first frame has been drawn, so that a script that noted the time it
// started the program can tell how long the start took.
class FirstFrameReport : public plat::Component {
 public:
  void start() override { start_sequence(report()); }

 private:
  plat::Sequence report() {
    co_await plat::end_of_frame();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char line[64];
    std::snprintf(line, sizeof line, "first frame drawn at %.3f ms since the epoch",
                  std::chrono::duration<double, std::milli>(now).count());
    app().log().write(line);
  }
};
// ---- end of the first-frame report ----

struct ChosenStore {
  std::shared_ptr<plat::PrefBackend> backend;  // null when no store is in use
  plat::StoreStatus status;
};

// The store given by --prefs, else the game's own in the user's data folder.
ChosenStore open_prefs(const std::string& given, const plat::Log& log) {
  std::string path = given, why;
  auto place = plat::store::StorePlace::given;
  if (path.empty()) {
    path = plat::sdl::pref_path(kApp, true, &why);
    place = plat::store::StorePlace::default_place;
  }
  if (path.empty()) {
    if (!why.empty()) return {nullptr, {plat::StoreTrouble::io_error, why}};
    return {nullptr, {plat::StoreTrouble::no_folder, {}}};
  }
  plat::store::OpenedStore opened = plat::store::SqlitePrefBackend::open_store(path, &log, place);
  if (!opened.moved_to.empty()) {
    warn("The store " + path + " was damaged: it is kept as " + opened.moved_to + " and a fresh store takes its place.");
  }
  if (opened.store) opened.store->set_notice(warn);
  return {opened.store, opened.status};
}

}  // namespace

void warn(const std::string& line) { std::fprintf(stderr, "spadetricks: %s\n", line.c_str()); }

bool parse_size(const std::string& text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  // A width past an int is refused, not wrapped.
  const auto number = [](std::string_view digits, int& out) {
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size();
  };
  int w = 0, h = 0;
  const std::string_view all(text);
  if (!number(all.substr(0, x), w) || !number(all.substr(x + 1), h)) return false;
  if (w < 320 || h < 180 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

std::string size_problem(const std::string& text) {
  int w, h;
  return parse_size(text, w, h) ? std::string() : std::string("expected WxH between 320x180 and 16384x16384, e.g. 1280x720");
}

Game::~Game() = default;

std::unique_ptr<Game> Game::open(const Start& start) {
  std::unique_ptr<Game> game(new Game);
  std::string why;
  game->video_ = plat::sdl::VideoSystem::open(&why);
  if (!game->video_) {
    warn(why);
    return nullptr;
  }

  game->early_log_ = std::make_unique<plat::Log>();
  plat::Log& early_log = *game->early_log_;
  if (start.log) early_log.to_stderr();
  const std::string assets = plat::sdl::find_assets();
  if (assets.empty()) warn("no assets folder beside the program; the sounds are off");
  else early_log.write("assets from " + assets);
  const plat::sdl::FontChoice& fonts = plat::sdl::system_fonts();
  if (!fonts.note.empty()) warn(fonts.note);
  if (!fonts.usable()) return nullptr;

  plat::AppConfig config;
  // A demo or a scripted run leaves the player's own store (and its history) alone unless told
  // to use one: its store is kept in memory and goes with it.
  if (start.scripted && start.prefs.empty()) early_log.write("a scripted run: its store is kept in memory, not saved");
  else {
    ChosenStore store = open_prefs(start.prefs, early_log);
    config.prefs = std::move(store.backend);
    config.store_status = store.status;
  }
  config.audio = plat::sdl::open_audio(assets, early_log);
  config.services = plat::Services::offline();
  config.services.full_screen = std::make_shared<plat::sdl::WindowFullScreen>();
  config.services.touch = plat::sdl::has_touch_screen();
  // No screen keeper: SDL keeps the screensaver off for the window's whole life already.
  if (start.seed) config.seed = *start.seed;
  game->app_ = std::make_unique<plat::App>(std::move(config));
  plat::App& app = *game->app_;
  if (start.log) app.log().to_stderr();
  store_notice::tell_on_stderr(app.prefs(), kApp);
  scenes::register_all(app);

  plat::sdl::DesktopOptions& options = game->options;
  parse_size(start.size, options.width, options.height);
  options.fullscreen = start.fullscreen;
  options.size_chosen = start.size_chosen;
  options.fullscreen_chosen = start.fullscreen_chosen;
  options.assets = assets;
  game->log_ = start.log;
  return game;
}

int Game::run(int scene) {
  app_->load(scene);
  // ---- first-frame report (scripts/bench times the start-up with it) ----
  if (log_) app_->scene()->create("FirstFrameReport").add<FirstFrameReport>();
  // ---- end of the first-frame report ----
  return plat::sdl::run_desktop(*app_, options);
}

}  // namespace desktop
