#pragma once
// The store's update check: at its scene's start it asks whether an update is available and,
// if one is, asks the store to start an immediate update.
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/services.h"

class InAppUpdates : public plat::Component {
 public:
  plat::UpdateService* appUpdateManager = nullptr;

  void start() override;

  plat::Sequence CheckForUpdate();
  plat::Sequence StartImmediateUpdate(plat::UpdateInfo info, plat::UpdateOptions options);
};
