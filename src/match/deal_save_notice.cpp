/*
 * Polls the prefs each frame and turns a change in the failed-save count into a message, held or
 * passing, which a good status takes down.
 */
#include "match/deal_save_notice.h"

#include "platform/core/app.h"
#include "shell/store_notice.h"

// Failures from before the start count as already told.
void DealSaveNotice::start() { seen_failures_ = app().prefs().failed_deal_saves(); }

void DealSaveNotice::update() {
  const plat::Prefs& prefs = app().prefs();
  if (prefs.failed_deal_saves() != seen_failures_) {
    seen_failures_ = prefs.failed_deal_saves();
    const std::string line = store_notice::deal_line(prefs.status());
    if (plat::tried_again(prefs.status().trouble)) hold(line);
    else if (!line.empty() && show) show(line, false);
    return;
  }
  if (prefs.status().ok()) hold({});
}

// Each try that fails would say the same again: only a new line is told.
void DealSaveNotice::hold(const std::string& line) {
  if (line == held_) return;
  // The old text is needed here, so held_ changes afterwards.
  if (!held_.empty() && clear) clear(held_);
  held_ = line;
  if (!held_.empty() && show) show(held_, true);
}
