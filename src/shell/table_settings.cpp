/*
 * Reads and writes the on/off and pick-one settings in the preference store and ties them to their
 * controls. A component's start first shows the stored value, then installs the handler that
 * writes changes back.
 */
#include "shell/table_settings.h"

#include "platform/core/app.h"

namespace table_settings {

bool is_on(plat::App& app, const Flag& flag) {
  const std::optional<int> stored = app.prefs().find_int(flag.key);
  // The default counts only when the key is absent: a stored 0 stays off even where default_on is
  // true.
  return stored ? *stored != 0 : flag.default_on;
}

void set(plat::App& app, const Flag& flag, bool on) { app.prefs().set_int(flag.key, on ? 1 : 0); }

int chosen(plat::App& app, const Choice& choice) {
  const std::optional<int> stored = app.prefs().find_int(choice.key);
  // With two names, 0 and 1 are known, and a stored 2 reads as default_index.
  const bool known = stored && *stored >= 0 && *stored < static_cast<int>(choice.names.size());
  return known ? *stored : choice.default_index;
}

void choose(plat::App& app, const Choice& choice, int index) { app.prefs().set_int(choice.key, index); }

}  // namespace table_settings

void FlagToggle::start() {
  if (!flag || !toggle) return;
  toggle->set(table_settings::is_on(app(), *flag));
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
