// Brings the game, set up as the desktop program sets it up, to the table with the human seat to
// play (driven there headless by the autoplayer, which then stops), and hands it to the desktop
// loop for the given seconds of game time. It prints "waiting at the table" when the loop takes
// over; scripts/bench reads its CPU time and memory from /proc meanwhile.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "human/autoplayer.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/headless/headless.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/paths.h"
#include "scenes/scenes.h"

namespace {

bool human_to_play(plat::App& app) {
  if (app.scene_index() != scenes::kGame) return false;
  const plat::Object* turn = app.scene()->find_object("YourTurnText");
  return turn && plat::Scene::shown(*turn) && std::fabs(turn->transform.scale.x - 1) < 1e-3f;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 15;
  std::string why;
  auto video = plat::sdl::VideoSystem::open(&why);
  if (!video) {
    std::fprintf(stderr, "table_wait_probe: %s\n", why.c_str());
    return 1;
  }
  plat::Log early_log;
  const std::string assets = plat::sdl::find_assets();
  plat::AppConfig config;
  config.audio = plat::sdl::open_audio(assets, early_log);
  config.services = plat::Services::offline();
  config.seed = 5;
  plat::App app(std::move(config));
  scenes::register_all(app);
  app.load(scenes::kMainMenu);

  plat::headless::Clock clock(app);
  Autoplayer player(5);
  for (int frame = 0; !human_to_play(app); ++frame) {
    if (frame > 60 * 600) {
      std::fprintf(stderr, "table_wait_probe: the human seat never came to play\n");
      return 1;
    }
    player.act(app);
    clock.step();
  }

  plat::sdl::DesktopOptions desktop;
  desktop.assets = assets;
  desktop.software = true;
  desktop.quit_after = app.now() + seconds;
  std::printf("waiting at the table\n");
  std::fflush(stdout);
  return plat::sdl::run_desktop(app, desktop);
}
