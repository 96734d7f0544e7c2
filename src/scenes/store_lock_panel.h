#pragma once
// The panel that says another tab of the game has the store, over whatever scene shows, with its
// "Play here" button (a press, a tap or Enter). While it shows, nothing under it takes input and
// the table's play waits.
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/store_lock.h"
#include "platform/core/ui.h"

namespace scenes {

class StoreLockPanel : public plat::Component {
 public:
  static inline const std::string kHold = "store elsewhere";
  plat::StoreLock* lock = nullptr;
  plat::Object* root = nullptr;
  plat::Text* line = nullptr;
  plat::Button* play_here = nullptr;

  void start() override;
  void update() override;
  bool shows() const { return shown_; }

 private:
  void show(bool on);
  void hold_table(bool on);
  int seen_ = -1;
  bool shown_ = false;
};

// Adds the panel to a scene; it shows whenever the lock says this tab cannot write the store.
StoreLockPanel& build_store_lock_panel(plat::Scene& s, plat::StoreLock& lock);

}  // namespace scenes
