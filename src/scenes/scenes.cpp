#include "scenes/scenes.h"

#include "platform/core/ui.h"

namespace scenes {

void build_game_scene(plat::Scene& s);

// Placeholder scenes until the real scene data arrives.
void register_all(plat::App& app) {
  const char* names[] = {"MainMenu", "LoadingScene", "SampleScene", "Settings", "Help"};
  for (int i = 0; i < 5; ++i) {
    if (i == kGame) {
      app.register_scene(i, names[i], build_game_scene);
      continue;
    }
    app.register_scene(i, names[i], [i, names](plat::Scene& s) {
      auto& title = s.create("Title");
      title.ui = true;
      title.transform.position = {0, 3, 0};
      auto& t = title.add<plat::Text>();
      t.text = names[i];
      t.size = 0.8f;
    });
  }
}

}  // namespace scenes
