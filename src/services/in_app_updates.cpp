#include "services/in_app_updates.h"

#include "platform/core/app.h"

void InAppUpdates::start() {
  appUpdateManager = app().services().update.get();
  start_sequence(CheckForUpdate());
}

plat::Sequence InAppUpdates::CheckForUpdate() {
  const plat::UpdateInfo info = co_await appUpdateManager->get_update_info();
  // Nothing in the game depends on the answer: no information or no update simply ends the check.
  if (!info.success || !info.update_available) co_return;
  plat::UpdateOptions immediate;
  immediate.allow_asset_pack_deletion = false;
  start_sequence(StartImmediateUpdate(info, immediate));
}

plat::Sequence InAppUpdates::StartImmediateUpdate(plat::UpdateInfo info, plat::UpdateOptions options) {
  // The outcome is not examined: a refused or failed start changes nothing.
  co_await appUpdateManager->start_update(info, options);
}
