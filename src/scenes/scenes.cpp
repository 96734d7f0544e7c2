/*
 * Registers the six scenes with the app, each as an id, a name and a builder, and wraps every
 * builder so that a given store lock gets its panel in whichever scene is built.
 */
#include "scenes/scenes.h"

#include "scenes/statistics_screen.h"
#include "scenes/store_lock_panel.h"
#include "shell/table_settings.h"

namespace scenes {

// Each builder lives with the scene data of its screens.
void build_main_menu(plat::Scene& s);
void build_loading_scene(plat::Scene& s);
void build_game_scene(plat::Scene& s);
void build_settings_scene(plat::Scene& s);
void build_help_scene(plat::Scene& s);

namespace {
plat::SceneBuilder with_lock_panel(void (*build)(plat::Scene&), plat::StoreLock* lock) {
  if (!lock) return build;
  // The lock is captured as a bare pointer and dereferenced only when a scene is built, so it must
  // outlive the registered builders.
  return [build, lock](plat::Scene& s) {
    build(s);
    build_store_lock_panel(s, *lock);
  };
}
}  // namespace

void register_all(plat::App& app, plat::StoreLock* lock) {
  app.register_scene(kMainMenu, "MainMenu", with_lock_panel(build_main_menu, lock));
  app.register_scene(kLoading, "LoadingScene", with_lock_panel(build_loading_scene, lock));
  app.register_scene(kGame, "SampleScene", with_lock_panel(build_game_scene, lock));
  app.register_scene(kSettings, "Settings", with_lock_panel(build_settings_scene, lock));
  app.register_scene(kHelp, "Help", with_lock_panel(build_help_scene, lock));
  app.register_scene(kStatistics, "Statistics", with_lock_panel(build_statistics_screen, lock));
  // The setting is read on each call, not once at registration; `app` is held by reference.
  app.set_picture_style([&app] { return plat::PictureStyle{table_settings::is_on(app, table_settings::kFourColour)}; });
}

}  // namespace scenes
