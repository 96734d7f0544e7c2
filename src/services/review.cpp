// The review prompt, asked for on the fifth and tenth start of the game scene.
#include "match/game_controller.h"
#include "platform/core/app.h"

plat::Sequence GameControllerScript::req_reivew() {
  plat::ReviewService& review = *app().services().review;
  _reviewManager = true;
  const plat::ReviewInfo info = co_await review.request_review_flow();
  if (info.error != 0) co_return;
  _playReviewInfo = info.token;
  co_await review.launch_review_flow(info);
  _playReviewInfo.clear();
}
