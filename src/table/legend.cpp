#include "table/legend.h"

#include "platform/core/app.h"

void CallTakenLegend::start() {
  if (!note) return;
  plat::Prefs& prefs = app().prefs();
  if (prefs.has(SHOWN)) return;
  // Set in place: a tween would add to the table's timings.
  note->transform.scale = {1, 1, 1};
  prefs.set_int(SHOWN, 1);
}

void CallTakenLegend::close() {
  if (note) note->transform.scale = {0, 0, 0};
}
