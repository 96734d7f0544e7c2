#pragma once
// The platform services the game talks to: an ad network, the store's review and update
// services and runtime permissions. The desktop build has offline stand-ins; tests script fakes.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/sequence.h"

namespace plat {

struct AdError {
  int code = 0;
  std::string description;
};

// One handler per ad event; an empty handler ignores its event.
struct AdHandlers {
  // An event must test its handler before calling it, as the offline loads do, because calling an
  // empty std::function throws.
  std::function<void()> banner_loaded;
  std::function<void(const AdError&)> banner_load_failed;
  std::function<void()> banner_clicked;
  std::function<void()> banner_screen_presented;
  std::function<void()> banner_screen_dismissed;
  std::function<void()> banner_left_application;
  std::function<void()> interstitial_ready;
  std::function<void(const AdError&)> interstitial_load_failed;
  std::function<void()> interstitial_show_succeeded;
  std::function<void(const AdError&)> interstitial_show_failed;
  std::function<void()> interstitial_clicked;
  std::function<void()> interstitial_opened;
  std::function<void()> interstitial_closed;
  std::function<void(const std::string&)> demand_only_ready;
  std::function<void(const std::string&, const AdError&)> demand_only_load_failed;
  std::function<void(const std::string&, const AdError&)> demand_only_show_failed;
  std::function<void(const std::string&)> demand_only_clicked;
  std::function<void(const std::string&)> demand_only_opened;
  std::function<void(const std::string&)> demand_only_closed;
};

enum class BannerPosition { top, bottom };

// Implementations supply the requests; the event queue is common to all. It has no lock, so post()
// belongs on the thread that calls deliver().
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void set_meta_data(const std::string& key, const std::string& value) = 0;
  virtual void set_client_side_callbacks(bool on) = 0;
  virtual std::string advertising_id() = 0;
  virtual std::string version() = 0;
  virtual void init(const std::string& app_key) = 0;
  virtual void load_banner(BannerPosition position) = 0;
  virtual void load_interstitial() = 0;
  virtual bool interstitial_ready() = 0;
  virtual void show_interstitial() = 0;
  virtual void set_paused(bool paused) = 0;

  // Events reach the handlers only from deliver(), which the app calls on the main thread.
  void set_handlers(AdHandlers h) { handlers_ = std::move(h); }
  // Drops the waiting events along with the handlers, so that handlers set later don't receive
  // events queued before the call.
  void clear() {
    handlers_ = AdHandlers{};
    queue_.clear();
  }
  // Only queues the event, even when called from a handler. A handler that answers a failed load
  // by loading again thus gets the next failure from the next deliver(), instead of looping inside
  // this one.
  void post(std::function<void(const AdHandlers&)> event) { queue_.push_back(std::move(event)); }
  void deliver();
  bool has_events() const { return !queue_.empty(); }

 private:
  // Read at delivery, not when an event is posted: an event queued before set_handlers() still
  // goes to the new handlers.
  AdHandlers handlers_;
  std::deque<std::function<void(const AdHandlers&)>> queue_;
};

// A default value has error 0, which reads as success, and an Async holds such a default until it
// is completed. Check ready() or await the answer before reading it.
struct ReviewInfo {
  int error = 0;  // 0: the request succeeded
  std::string token;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual Async<ReviewInfo> request_review_flow() = 0;
  // Takes the info that request_review_flow() answered with, so the request has to come first.
  virtual Async<bool> launch_review_flow(const ReviewInfo& info) = 0;
};

struct UpdateInfo {
  bool success = false;
  bool update_available = false;
};
struct UpdateOptions {
  bool allow_asset_pack_deletion = false;
};

class UpdateService {
 public:
  virtual ~UpdateService() = default;
  virtual Async<UpdateInfo> get_update_info() = 0;
  virtual Async<bool> start_update(const UpdateInfo& info, const UpdateOptions& options) = 0;
};

// request() returns nothing; the outcome is read through granted().
class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual bool granted(const std::string& permission) = 0;
  virtual void request(const std::string& permission) = 0;
};

// The device's own habits, each null where the platform has none.
// Full screen as the player asks for it (F11 on the desktop).
class FullScreen {
 public:
  virtual ~FullScreen() = default;
  virtual void toggle() = 0;
};

// Keeps the display from dimming or locking while on; a page hidden loses it until taken again.
class ScreenKeeper {
 public:
  virtual ~ScreenKeeper() = default;
  virtual void keep_on(bool on) = 0;
};

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void vibrate(int ms) = 0;
};

struct Services {
  std::shared_ptr<AdNetwork> ads;
  std::shared_ptr<ReviewService> review;
  std::shared_ptr<UpdateService> update;
  std::shared_ptr<Permissions> permissions;
  std::shared_ptr<FullScreen> full_screen;
  std::shared_ptr<ScreenKeeper> screen_keeper;
  std::shared_ptr<Vibrator> vibrator;
  bool touch = false;  // the device reports a touch screen

  // No ad network, no store services, every permission granted.
  static Services offline();
};

// The offline stand-ins, also the base for scriptable fakes.
class OfflineAdNetwork : public AdNetwork {
 public:
  void set_meta_data(const std::string&, const std::string&) override {}
  void set_client_side_callbacks(bool) override {}
  std::string advertising_id() override { return "none"; }
  std::string version() override { return "offline"; }
  void init(const std::string&) override {}
  void load_banner(BannerPosition) override;
  void load_interstitial() override;
  bool interstitial_ready() override { return false; }
  // Posts no event, not even a failure. Ask interstitial_ready() first rather than wait for the
  // interstitial to close.
  void show_interstitial() override {}
  void set_paused(bool) override {}
};

// Both answers are complete on return, but awaiting one still suspends: a sequence that awaits in
// frame 10 goes on in frame 11 at the earliest.
class OfflineReview : public ReviewService {
 public:
  Async<ReviewInfo> request_review_flow() override;
  Async<bool> launch_review_flow(const ReviewInfo&) override;
};

class OfflineUpdate : public UpdateService {
 public:
  Async<UpdateInfo> get_update_info() override;
  Async<bool> start_update(const UpdateInfo&, const UpdateOptions&) override;
};

class GrantAllPermissions : public Permissions {
 public:
  bool granted(const std::string&) override { return true; }
  // Nothing to do, since granted() is already true for every permission.
  void request(const std::string&) override {}
};

}  // namespace plat
