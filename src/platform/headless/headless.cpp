/*
 * Drives the game without real devices: Clock feeds it frames of a fixed delta, RecordingAudio
 * notes each sound with the game time, and the fake services log or count calls and answer from
 * fields the caller sets. Ad answers go through post to the handlers, while review and update
 * answers are normally complete when returned.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>

namespace plat::headless {

SoundId RecordingAudio::load(const std::string& name) {
  if (missing.count(name)) return 0;
  auto it = std::find(names_.begin(), names_.end(), name);
  // Slot 0 is filled from the start, so index and id are the same and real sounds begin at 1.
  if (it != names_.end()) return static_cast<SoundId>(it - names_.begin());
  names_.push_back(name);
  return static_cast<SoundId>(names_.size() - 1);
}

void RecordingAudio::play(SoundId id, float volume) {
  if (!record || id <= 0 || id >= static_cast<SoundId>(names_.size())) return;
  played.push_back({names_[id], volume, app_ ? app_->now() : 0.0});
}

std::size_t RecordingAudio::count(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(played.begin(), played.end(), [&](const PlayedSound& p) { return p.name == name; }));
}

void Clock::step_fast() {
  if (!app_.busy()) {
    // With delta 0.01 and a gap of 0.05, four frames pass idle and the step below is the fifth,
    // which reaches the due time. The 1e-9 keeps a quotient rounded slightly above 5 from counting
    // as six. An infinite gap skips nothing.
    const double gap = app_.next_due() - app_.now();
    if (std::isfinite(gap) && gap > delta_) {
      // The frame that reaches the due time is the first one that has work.
      const auto idle = static_cast<std::int64_t>(std::ceil(gap / delta_ - 1e-9)) - 1;
      if (idle > 0) app_.pass_idle_frames(idle, delta_);
    }
  }
  step();
}

void Clock::run_for(double seconds) {
  // The slack keeps rounding in the summed time from adding a frame. Only whole frames run, so the
  // end may be overshot.
  const double end = app_.now() + seconds - 1e-9;
  while (app_.now() < end) step();
}

void FakeAdNetwork::load_banner(BannerPosition) {
  calls.push_back("load_banner");
  if (banner_fails) {
    OfflineAdNetwork::load_banner(BannerPosition::top);
  } else {
    post([](const AdHandlers& h) {
      if (h.banner_loaded) h.banner_loaded();
    });
  }
}

void FakeAdNetwork::load_interstitial() {
  calls.push_back("load_interstitial");
  // The same flag answers interstitial_ready(), so the callback and the query agree if it is left
  // alone in between.
  if (ready) {
    post([](const AdHandlers& h) {
      if (h.interstitial_ready) h.interstitial_ready();
    });
  } else {
    OfflineAdNetwork::load_interstitial();
  }
}

void FakeAdNetwork::show_interstitial() {
  calls.push_back("show_interstitial");
  post([](const AdHandlers& h) {
    if (h.interstitial_show_succeeded) h.interstitial_show_succeeded();
  });
}

Async<ReviewInfo> FakeReview::request_review_flow() {
  ++requests;
  Async<ReviewInfo> a;
  // A nonzero error comes with an empty token. With answer_now off, the request stays unanswered
  // in open_requests.
  if (answer_now) a.complete(ReviewInfo{error, error ? "" : "token"});
  else open_requests.push_back(a);
  return a;
}

Async<bool> FakeReview::launch_review_flow(const ReviewInfo&) {
  ++launches;
  Async<bool> a;
  a.complete(true);
  return a;
}

Async<UpdateInfo> FakeUpdate::get_update_info() {
  ++info_requests;
  Async<UpdateInfo> a;
  a.complete(info);
  return a;
}

Async<bool> FakeUpdate::start_update(const UpdateInfo&, const UpdateOptions& options) {
  ++starts;
  // Kept so that a caller can check which option the game passed; the update itself always
  // succeeds.
  last_allowed_asset_pack_deletion = options.allow_asset_pack_deletion;
  Async<bool> a;
  a.complete(true);
  return a;
}

}  // namespace plat::headless
