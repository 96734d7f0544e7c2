#pragma once
// The headless backend: a simulated clock, a recording sound device and scriptable services.
// It is a real backend, not a mock: the simulator and every test run the game through it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace plat::headless {

struct PlayedSound {
  std::string name;
  float volume;
  double time;
};

class RecordingAudio : public Audio {
 public:
  explicit RecordingAudio(const App* app = nullptr) : app_(app) {}
  void attach(const App* app) { app_ = app; }
  SoundId load(const std::string& name) override;
  void play(SoundId id, float volume) override;

  std::set<std::string> missing;  // names that load as empty sounds
  std::vector<PlayedSound> played;
  bool record = true;
  std::size_t count(const std::string& name) const;

 private:
  const App* app_;
  std::vector<std::string> names_{""};
};

// Steps an app with a fixed delta, as fast as the CPU allows.
class Clock {
 public:
  explicit Clock(App& app, double delta = 1.0 / 60.0) : app_(app), delta_(delta) {}
  void step() { app_.frame(delta_); }
  // One frame, after letting pass at once the frames before the next due step that would have
  // nothing to do; sequences, tween ends and fixed steps keep their game times and order.
  void step_fast();
  void run_for(double seconds);
  double delta() const { return delta_; }

 private:
  App& app_;
  double delta_;
};

class FakeAdNetwork : public OfflineAdNetwork {
 public:
  void init(const std::string& key) override { calls.push_back("init:" + key); }
  void load_banner(BannerPosition) override;
  void load_interstitial() override;
  bool interstitial_ready() override { return ready; }
  void show_interstitial() override;
  void set_paused(bool paused) override { calls.push_back(paused ? "pause:true" : "pause:false"); }
  void set_meta_data(const std::string& k, const std::string& v) override { calls.push_back("meta:" + k + "=" + v); }

  bool ready = false;
  bool banner_fails = true;
  std::vector<std::string> calls;
};

class FakeReview : public ReviewService {
 public:
  Async<ReviewInfo> request_review_flow() override;
  Async<bool> launch_review_flow(const ReviewInfo& info) override;
  int requests = 0, launches = 0;
  int error = 0;
  bool answer_now = true;
  std::vector<Async<ReviewInfo>> open_requests;
};

class FakeUpdate : public UpdateService {
 public:
  Async<UpdateInfo> get_update_info() override;
  Async<bool> start_update(const UpdateInfo& info, const UpdateOptions& options) override;
  UpdateInfo info{true, false};
  int info_requests = 0, starts = 0;
  bool last_allowed_asset_pack_deletion = true;
};

class FakePermissions : public Permissions {
 public:
  bool granted(const std::string& p) override {
    ++checks;
    return grant.count(p) != 0;
  }
  void request(const std::string& p) override { requests.push_back(p); }
  std::set<std::string> grant;
  std::vector<std::string> requests;
  int checks = 0;
};

class RecordingFullScreen : public FullScreen {
 public:
  void toggle() override { full = !full, ++toggles; }
  bool full = false;
  int toggles = 0;
};

// Every change of the screen's keeping, in order (true: kept on).
class RecordingScreenKeeper : public ScreenKeeper {
 public:
  void keep_on(bool on) override { asked.push_back(on); }
  bool kept_on() const { return !asked.empty() && asked.back(); }
  std::vector<bool> asked;
};

class RecordingVibrator : public Vibrator {
 public:
  void vibrate(int ms) override { asked.push_back(ms); }
  std::vector<int> asked;  // the lengths asked, in ms
};

}  // namespace plat::headless
