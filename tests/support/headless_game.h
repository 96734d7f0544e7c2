#pragma once
// A headless game for tests: the real app on the headless backend with memory prefs, a seeded
// random source, recorded sounds, fake services and the captured developer log.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "platform/headless/headless.h"

namespace support {

struct GameOptions {
  std::optional<std::uint64_t> seed = 1;
  std::shared_ptr<plat::MemoryPrefBackend> prefs;  // a fresh one when null
  // The device's habits as a phone has them: full screen, the screen kept on, a vibrator; recorded.
  bool phone_habits = false;
  bool touch = false;  // the device reports touch
};

class HeadlessGame {
 public:
  explicit HeadlessGame(GameOptions options = {});
  // On another store in place of the memory one (stored() then holds nothing), with what its open
  // found; a null store stands for one that cannot be used.
  HeadlessGame(GameOptions options, std::shared_ptr<plat::PrefBackend> store, plat::StoreStatus status);

  plat::App& app() { return *app_; }
  plat::Scene& scene() { return *app_->scene(); }
  plat::MemoryPrefBackend& stored() { return *prefs_; }
  std::shared_ptr<plat::MemoryPrefBackend> prefs_backend() { return prefs_; }

  // Stores values as if an earlier run had left them (the app has already read its store).
  void preset(const std::map<std::string, plat::PrefValue>& values);

  void step() { clock_->step(); }
  void run_for(double seconds) { clock_->run_for(seconds); }
  // Steps until pred holds; false when limit seconds of game time pass first.
  bool run_until(const std::function<bool()>& pred, double limit_seconds);

  // A press and release at a world point within one frame, through the real input path, made while
  // the frame `seen` showed (unstamped: the frame run last).
  void tap(plat::Vec3 world_point, std::int64_t seen = plat::kSeenNow);
  // Moves the pointer there with no button down, as a mouse does.
  void hover(plat::Vec3 world_point);
  // Taps the centre of the named button; false when it is not showing or not pressable there.
  bool press(std::string_view object_name);
  bool pressable(std::string_view object_name);
  // A key as the keyboard gives it, and the frame that takes it.
  void key(plat::KeyPress k);
  // The name of the button the keyboard's focus is on, empty when none.
  std::string focused() const;
  // Presses the key `times` times, a frame each, and names the focused button after each press.
  std::vector<std::string> focus_after(plat::Key key, std::size_t times);

  plat::Object* named(std::string_view name) { return app_->scene() ? scene().find_object(name) : nullptr; }
  template <class T>
  T* find() {
    return app_->scene() ? scene().find<T>() : nullptr;
  }
  std::string text_of(std::string_view object_name);

  const std::vector<std::string>& log() const { return log_; }
  bool log_has(std::string_view part) const;
  std::size_t log_count(std::string_view part) const;

  plat::headless::RecordingAudio& audio() { return *audio_; }
  plat::headless::FakeAdNetwork& ads() { return *ads_; }
  plat::headless::FakeReview& review() { return *review_; }
  plat::headless::FakeUpdate& update() { return *update_; }
  plat::headless::FakePermissions& permissions() { return *permissions_; }
  // Null unless made with phone_habits.
  plat::headless::RecordingFullScreen* full_screen() { return full_screen_.get(); }
  plat::headless::RecordingScreenKeeper* screen_keeper() { return screen_keeper_.get(); }
  plat::headless::RecordingVibrator* vibrator() { return vibrator_.get(); }

 private:
  std::shared_ptr<plat::MemoryPrefBackend> prefs_;
  std::shared_ptr<plat::headless::RecordingAudio> audio_;
  std::shared_ptr<plat::headless::FakeAdNetwork> ads_;
  std::shared_ptr<plat::headless::FakeReview> review_;
  std::shared_ptr<plat::headless::FakeUpdate> update_;
  std::shared_ptr<plat::headless::FakePermissions> permissions_;
  std::shared_ptr<plat::headless::RecordingFullScreen> full_screen_;
  std::shared_ptr<plat::headless::RecordingScreenKeeper> screen_keeper_;
  std::shared_ptr<plat::headless::RecordingVibrator> vibrator_;
  std::vector<std::string> log_;
  std::unique_ptr<plat::App> app_;
  std::unique_ptr<plat::headless::Clock> clock_;
};

}  // namespace support
