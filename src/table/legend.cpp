#include "table/legend.h"

#include "platform/core/app.h"
#include "prefs/keys.h"

void CallTakenLegend::start() {
  if (!note) return;
  plat::Prefs& prefs = app().prefs();
  if (pref::read(prefs, pref::kCallTakenLegendShown)) return;
  // Set in place: a tween would add to the table's timings.
  note->transform.scale = {1, 1, 1};
  pref::write(prefs, pref::kCallTakenLegendShown, true);
}

void CallTakenLegend::close() {
  if (note) note->transform.scale = {0, 0, 0};
}
