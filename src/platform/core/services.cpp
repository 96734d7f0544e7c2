#include "platform/core/services.h"

namespace plat {

void AdNetwork::deliver() {
  // Runs every frame; moving from a deque allocates, so an empty queue is left alone.
  if (queue_.empty()) return;
  // Handlers may post more events; those wait for the next delivery.
  auto batch = std::move(queue_);
  queue_.clear();
  for (auto& event : batch) event(handlers_);
}

void OfflineAdNetwork::load_banner(BannerPosition) {
  post([](const AdHandlers& h) {
    if (h.banner_load_failed) h.banner_load_failed(AdError{1, "no ad network in this build"});
  });
}

void OfflineAdNetwork::load_interstitial() {
  post([](const AdHandlers& h) {
    if (h.interstitial_load_failed) h.interstitial_load_failed(AdError{1, "no ad network in this build"});
  });
}

Async<ReviewInfo> OfflineReview::request_review_flow() {
  Async<ReviewInfo> a;
  a.complete(ReviewInfo{1, ""});
  return a;
}

Async<bool> OfflineReview::launch_review_flow(const ReviewInfo&) {
  Async<bool> a;
  a.complete(false);
  return a;
}

Async<UpdateInfo> OfflineUpdate::get_update_info() {
  Async<UpdateInfo> a;
  a.complete(UpdateInfo{false, false});
  return a;
}

Async<bool> OfflineUpdate::start_update(const UpdateInfo&, const UpdateOptions&) {
  Async<bool> a;
  a.complete(false);
  return a;
}

Services Services::offline() {
  Services s;
  s.ads = std::make_shared<OfflineAdNetwork>();
  s.review = std::make_shared<OfflineReview>();
  s.update = std::make_shared<OfflineUpdate>();
  s.permissions = std::make_shared<GrantAllPermissions>();
  return s;
}

}  // namespace plat
