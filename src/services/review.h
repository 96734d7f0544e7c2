#pragma once
// The review prompt, asked for on the fifth and tenth start of the game scene.
#include "platform/core/object.h"
#include "platform/core/sequence.h"

class ReviewPrompt : public plat::Component {
 public:
  plat::Sequence req_reivew();
};
