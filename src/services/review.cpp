/*
 * Requests the review flow and launches it only if the request returned error 0.
 */
#include "services/review.h"

#include "platform/core/app.h"

plat::Sequence ReviewPrompt::req_reivew() {
  plat::ReviewService& review = *app().services().review;
  const plat::ReviewInfo info = co_await review.request_review_flow();
  if (info.error != 0) co_return;
  co_await review.launch_review_flow(info);
}
