/*
 * Builds the real app around recording and fake services and drives it a frame at a time. The
 * pointer helpers turn a world point into a screen point through the app's own camera, queue the
 * events and step once, so the app has had its frame when they return. Objects are looked up by
 * name at each call.
 */
#include "support/headless_game.h"

#include <algorithm>

namespace support {

HeadlessGame::HeadlessGame(GameOptions options) : HeadlessGame(options, nullptr, {}) {}

HeadlessGame::HeadlessGame(GameOptions options, std::shared_ptr<plat::PrefBackend> store, plat::StoreStatus status)
    : prefs_(options.prefs ? options.prefs : std::make_shared<plat::MemoryPrefBackend>()),
      audio_(std::make_shared<plat::headless::RecordingAudio>()),
      ads_(std::make_shared<plat::headless::FakeAdNetwork>()),
      review_(std::make_shared<plat::headless::FakeReview>()),
      update_(std::make_shared<plat::headless::FakeUpdate>()),
      permissions_(std::make_shared<plat::headless::FakePermissions>()) {
  permissions_->grant.insert("android.permission.WRITE_EXTERNAL_STORAGE");
  plat::AppConfig config;
  if (store) {
    config.prefs = std::move(store);
  } else if (!status.ok()) {
    // The flag is set on the shared backend itself, so one handed in through options.prefs carries
    // it too.
    prefs_->stand_in = true;
    config.prefs = prefs_;
  } else {
    config.prefs = prefs_;
  }
  config.store_status = std::move(status);
  config.audio = audio_;
  config.services.ads = ads_;
  config.services.review = review_;
  config.services.update = update_;
  config.services.permissions = permissions_;
  config.services.touch = options.touch;
  // Without phone habits these three stay null, both here and in the app's services.
  if (options.phone_habits) {
    full_screen_ = std::make_shared<plat::headless::RecordingFullScreen>();
    screen_keeper_ = std::make_shared<plat::headless::RecordingScreenKeeper>();
    vibrator_ = std::make_shared<plat::headless::RecordingVibrator>();
    config.services.full_screen = full_screen_;
    config.services.screen_keeper = screen_keeper_;
    config.services.vibrator = vibrator_;
  }
  config.seed = options.seed;
  app_ = std::make_unique<plat::App>(std::move(config));
  // The app is given the address of log_, which is declared before app_ and so is destroyed after
  // it.
  app_->log().capture_into(&log_);
  audio_->attach(app_.get());
  clock_ = std::make_unique<plat::headless::Clock>(*app_);
}

void HeadlessGame::preset(const std::map<std::string, plat::PrefValue>& values) {
  for (const auto& [key, value] : values) {
    if (std::holds_alternative<int>(value)) app_->prefs().set_int(key, std::get<int>(value));
    else app_->prefs().set_float(key, std::get<float>(value));
  }
  app_->prefs().commit_frame();
}

bool HeadlessGame::run_until(const std::function<bool()>& pred, double limit_seconds) {
  const double end = app_->now() + limit_seconds;
  // The condition is asked before the time: one that already holds returns true without a frame,
  // and so does one that comes true in the step that reaches the limit.
  while (!pred()) {
    if (app_->now() >= end) return false;
    step();
  }
  return true;
}

void HeadlessGame::tap(plat::Vec3 w, std::int64_t seen) {
  float sx = 0, sy = 0;
  app_->input().camera.world_to_screen(w, sx, sy);
  app_->input().push({plat::PointerEvent::Type::down, sx, sy, seen});
  app_->input().push({plat::PointerEvent::Type::up, sx, sy, seen});
  step();
}

void HeadlessGame::hover(plat::Vec3 w) {
  float sx = 0, sy = 0;
  app_->input().camera.world_to_screen(w, sx, sy);
  app_->input().push({plat::PointerEvent::Type::move, sx, sy});
  step();
}

bool HeadlessGame::pressable(std::string_view name) {
  plat::Object* o = named(name);
  if (!o) return false;
  auto* c = o->get<plat::Control>();
  if (!c) return false;
  // The control found at the button's own position must be this very one, so a button covered by
  // another control is not pressable.
  return scene().control_at(o->world_position()) == c;
}

bool HeadlessGame::press(std::string_view name) {
  if (!pressable(name)) return false;
  tap(named(name)->world_position());
  return true;
}

void HeadlessGame::key(plat::KeyPress k) {
  app_->input().push_key(k);
  step();
}

std::string HeadlessGame::focused() const {
  const plat::Button* b = app_->focused_button();
  return b ? b->object().name : "";
}

std::vector<std::string> HeadlessGame::focus_after(plat::Key k, std::size_t times) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < times; ++i) {
    key({k});
    names.push_back(focused());
  }
  return names;
}

std::string HeadlessGame::text_of(std::string_view name) {
  // The two markers tell a missing object from one without text when a comparison fails.
  plat::Object* o = named(name);
  if (!o) return "<no object " + std::string(name) + ">";
  auto* t = o->get<plat::Text>();
  return t ? t->text : "<no text>";
}

bool HeadlessGame::log_has(std::string_view part) const { return log_count(part) > 0; }

std::size_t HeadlessGame::log_count(std::string_view part) const {
  // Counts lines, not occurrences: a line with the part in it twice counts once.
  return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) {
    return l.find(part) != std::string::npos;
  }));
}

}  // namespace support
