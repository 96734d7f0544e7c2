#pragma once
// The storage permission request, run alongside the game's start-up.
#include "platform/core/object.h"
#include "platform/core/sequence.h"

class PermissionRequest : public plat::Component {
 public:
  plat::Sequence AskForPermissions();
};
