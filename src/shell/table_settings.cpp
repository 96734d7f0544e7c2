#include "shell/table_settings.h"

#include "platform/core/app.h"

namespace table_settings {

bool is_on(plat::App& app, const Flag& flag) {
  const std::optional<int> stored = app.prefs().find_int(flag.key);
  return stored ? *stored != 0 : flag.default_on;
}

void set(plat::App& app, const Flag& flag, bool on) { app.prefs().set_int(flag.key, on ? 1 : 0); }

}  // namespace table_settings

void FlagToggle::start() {
  if (!flag || !toggle) return;
  toggle->set(table_settings::is_on(app(), *flag));
  const table_settings::Flag* f = flag;
  toggle->on_change = [this, f](bool on) { table_settings::set(app(), *f, on); };
}
