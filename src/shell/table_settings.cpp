/*
 * Reads and writes the table's settings in the preference store and ties the settings screen's
 * controls to them. A control is filled from the store once, at start; after that its change
 * callback writes straight back.
 */
#include "shell/table_settings.h"

#include "platform/core/app.h"

namespace table_settings {

bool is_on(plat::App& app, const Flag& flag) {
  // value_or steps in just where nothing is stored, so a stored off wins even on a touch device.
  if (flag.missing_on_touch) return pref::find(app.prefs(), flag.key).value_or(app.services().touch);
  return pref::read(app.prefs(), flag.key);
}

void set(plat::App& app, const Flag& flag, bool on) { pref::write(app.prefs(), flag.key, on); }

int chosen(plat::App& app, const Choice& choice) { return pref::read(app.prefs(), choice.key); }

void choose(plat::App& app, const Choice& choice, int index) { pref::write(app.prefs(), choice.key, index); }

}  // namespace table_settings

void FlagToggle::start() {
  if (!flag || !toggle) return;
  toggle->set(table_settings::is_on(app(), *flag));
  // The callback keeps the setting's address by value, so it goes on writing the same setting if
  // the member is later pointed elsewhere.
  const table_settings::Flag* f = flag;
  toggle->on_change = [this, f](bool on) { table_settings::set(app(), *f, on); };
}

void ChoiceList::start() {
  if (!choice || !list) return;
  list->options.assign(choice->names.begin(), choice->names.end());
  list->selected = table_settings::chosen(app(), *choice);
  const table_settings::Choice* c = choice;
  list->on_change = [this, c](int index) { table_settings::choose(app(), *c, index); };
}
