#include "match/deal_save_notice.h"

#include "platform/core/app.h"
#include "shell/store_notice.h"

void DealSaveNotice::start() { seen_failures_ = app().prefs().failed_deal_saves(); }

void DealSaveNotice::update() {
  const plat::Prefs& prefs = app().prefs();
  if (prefs.failed_deal_saves() != seen_failures_) {
    seen_failures_ = prefs.failed_deal_saves();
    // Each try that fails says it again, so the line stays while the save waits.
    line_ = store_notice::deal_line(prefs.status());
    if (!line_.empty() && show) show(line_);
    return;
  }
  if (!line_.empty() && prefs.status().ok()) {
    line_.clear();
    if (clear) clear();
  }
}
