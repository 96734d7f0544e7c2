#pragma once
// What the player is told when the store cannot be used or a save fails: a line of the main menu,
// a line at the table when a deal's save fails, and the same on stderr.
#include <string>

#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/core/store_status.h"
#include "platform/core/ui.h"

namespace store_notice {

// The main menu's line; empty while the match is saved after every deal.
std::string menu_line(const plat::StoreStatus& status);

// The table's line when a deal's save has failed; empty where there is no store in use to fail.
std::string deal_line(const plat::StoreStatus& status);

// Said on leaving the table while a deal's save has not reached the store.
inline const std::string kDealsNotSaved = "Your last deals are not saved.";

// The player hears of the store on stderr as in the window, each line once until it changes: the
// menu's line now and whenever saving stops, the table's line when a deal's save fails.
void tell_on_stderr(plat::Prefs& prefs, const std::string& program);

}  // namespace store_notice

// The main menu's footer and its store line: "Your match is saved after every deal." only while
// that holds, the store's trouble in a line of its own otherwise.
class StoreNoticeLine : public plat::Component {
 public:
  static inline const std::string kFooter = "Twelve deals a match.";
  static inline const std::string kSaved = "Your match is saved after every deal.";
  plat::Text* footer = nullptr;
  plat::Text* notice = nullptr;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void show();
  int seen_ = -1;
};
