#pragma once
// The page's answer to the game's storage permission: lasting storage, which the browser grants
// or refuses (platform/web/storage_persistence.js). Whatever permission the game names, this is
// the one a page can hold. The browser answers later: a look reads its last answer and asks anew,
// and a request's answer is seen by a later look, as the permission sequence expects. A refusal
// reads as granted once the browser has given it: a sequence looking every frame would keep the
// page drawing sixty frames a second for nothing.
#include <string>

#include "platform/core/log.h"
#include "platform/core/services.h"

namespace plat::web {

class StoragePersistence : public Permissions {
 public:
  // Asks the browser at once, so that the table's first look most likely finds its answer.
  explicit StoragePersistence(Log* log = nullptr);
  // The app's log, once there is an app: a failed look or ask is written there.
  void set_log(Log* log) { log_ = log; }
  bool granted(const std::string& permission) override;
  void request(const std::string& permission) override;

 private:
  void log_failure();
  Log* log_;
  bool refusal_logged_ = false;
};

}  // namespace plat::web
