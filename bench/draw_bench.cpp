// One frame of the table mid-deal drawn by the software renderer at 1280x720 on SDL's offscreen
// driver: 52 cards dealt, the seats' texts, the call dialog growing. The real scenes are driven
// there headless by the autoplayer; each iteration then grows the dialog by a frame's worth, as
// its tween does, and draws and presents the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "human/autoplayer.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/headless/headless.h"
#include "platform/sdl/paths.h"
#include "platform/sdl/screen.h"
#include "scenes/scenes.h"

namespace {

struct Table {
  std::unique_ptr<plat::App> app;
  std::unique_ptr<plat::sdl::Screen> screen;
};

// Plays from the main menu until the call dialog has started to grow over the dealt cards.
bool reach_growing_call_dialog(plat::App& app) {
  plat::headless::Clock clock(app);
  Autoplayer player(7);
  for (int frame = 0; frame < 60 * 600; ++frame) {
    player.act(app);
    clock.step();
    if (app.scene_index() != scenes::kGame) continue;
    const plat::Object* dialog = app.scene()->find_object("CallDialog");
    if (!dialog || !plat::Scene::shown(*dialog)) continue;
    const float s = dialog->transform.scale.x;
    // Its full size is 160; a third of the way is well inside the grow.
    if (s > 40 && s < 120) return true;
  }
  return false;
}

Table& table() {
  static Table t = [] {
    Table made;
    plat::AppConfig config;
    config.seed = 11;
    config.services = plat::Services::offline();
    made.app = std::make_unique<plat::App>(std::move(config));
    scenes::register_all(*made.app);
    made.app->load(scenes::kMainMenu);
    if (!reach_growing_call_dialog(*made.app)) {
      std::fprintf(stderr, "draw_bench: the call dialog never grew\n");
      std::exit(1);
    }
    plat::sdl::ScreenOptions o;
    o.width = 1280;
    o.height = 720;
    o.software = true;
    o.hidden = true;
    o.assets = plat::sdl::find_assets();
    std::string error;
    made.screen = plat::sdl::Screen::open(o, &error);
    if (!made.screen) {
      std::fprintf(stderr, "draw_bench: %s\n", error.c_str());
      std::exit(1);
    }
    made.screen->sync(made.app->input().camera);
    return made;
  }();
  return t;
}

void TableFrame(benchmark::State& state) {
  Table& t = table();
  plat::Scene& scene = *t.app->scene();
  plat::Object& dialog = *scene.find_object("CallDialog");
  // The first frame paints the card art and the texts; the measured ones draw as the game's
  // following frames do.
  t.screen->draw(scene);
  t.screen->present();
  // From a quarter to the whole of its size in a second of 60 frames, over and over.
  constexpr int kGrowFrames = 60;
  int k = 0;
  for (auto _ : state) {
    const float s = 40.0f + 120.0f * static_cast<float>(k) / kGrowFrames;
    dialog.transform.scale.x = dialog.transform.scale.y = s;
    k = (k + 1) % (kGrowFrames + 1);
    t.screen->draw(scene);
    t.screen->present();
  }
}
BENCHMARK(TableFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
