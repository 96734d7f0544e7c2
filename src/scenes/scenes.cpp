/*
 * Ties each scene's index and name to the function that builds it, and gives the app a callback
 * for the picture style. The callback reads the four-colour setting whenever it is called, so a
 * change needs no new registration; it refers to the app, which must outlive it.
 */
#include "scenes/scenes.h"

#include "scenes/statistics_screen.h"
#include "shell/table_settings.h"

namespace scenes {

// Each builder lives with the scene data of its screens.
void build_main_menu(plat::Scene& s);
void build_loading_scene(plat::Scene& s);
void build_game_scene(plat::Scene& s);
void build_settings_scene(plat::Scene& s);
void build_help_scene(plat::Scene& s);

void register_all(plat::App& app) {
  app.register_scene(kMainMenu, "MainMenu", build_main_menu);
  app.register_scene(kLoading, "LoadingScene", build_loading_scene);
  app.register_scene(kGame, "SampleScene", build_game_scene);
  app.register_scene(kSettings, "Settings", build_settings_scene);
  app.register_scene(kHelp, "Help", build_help_scene);
  app.register_scene(kStatistics, "Statistics", build_statistics_screen);
  app.set_picture_style([&app] { return plat::PictureStyle{table_settings::is_on(app, table_settings::kFourColour)}; });
}

}  // namespace scenes
