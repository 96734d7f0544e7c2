// The drawing path through SDL's renderer, where a GPU draws, run here on SDL's own software
// renderer against our drawing in software: the same frames must come out alike.
//
// SDL's software renderer stands in for a GPU only where nothing moves: a turned or stretching copy
// it cuts to whole pixels and resamples its own way, where a GPU lays the exact box. Frames in
// motion are therefore compared allowing each pixel to match one of its neighbours.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "human/autoplayer.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "platform/sdl/paths.h"
#include "platform/sdl/screen.h"
#include "scenes/scenes.h"
#include "sdl/scene_cards.h"
#include "support/headless_game.h"

namespace {

using plat::sdl::Pixels;
using sdl_test::card;

struct Likeness {
  int worst = 0;          // the largest difference of one channel
  double beyond_two = 0;  // the share of pixels with a channel more than 2 levels off
  int x = 0, y = 0;       // where the worst is
};

int channel_gap(const Pixels& a, const Pixels& b, int ax, int ay, int bx, int by) {
  const std::size_t i = (static_cast<std::size_t>(ay) * a.width + ax) * 4, j = (static_cast<std::size_t>(by) * b.width + bx) * 4;
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.rgba[i + c] - b.rgba[j + c]));
  return d;
}

// `reach` 0 compares pixel for pixel; 1 takes, for each pixel, the closest of the other frame's
// pixels at most one away, each way round.
Likeness likeness(const Pixels& a, const Pixels& b, int reach = 0) {
  Likeness l;
  if (a.width != b.width || a.height != b.height) return {256, 1, 0, 0};
  long long off = 0;
  const auto nearest = [&](const Pixels& p, const Pixels& q, int x, int y) {
    int best = 256;
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int qx = x + dx, qy = y + dy;
        if (qx >= 0 && qy >= 0 && qx < q.width && qy < q.height) best = std::min(best, channel_gap(p, q, x, y, qx, qy));
      }
    return best;
  };
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const int d = reach ? std::max(nearest(a, b, x, y), nearest(b, a, x, y)) : channel_gap(a, b, x, y, x, y);
      if (d > l.worst) l = {d, 0, x, y};
      off += d > 2;
    }
  l.beyond_two = static_cast<double>(off) / (static_cast<double>(a.width) * a.height);
  return l;
}

// At rest: every channel within 8 levels, and no more than 1 % of the pixels beyond 2. In motion:
// no more than 1 % of the pixels beyond 2 levels of all their neighbours in the other frame.
::testing::AssertionResult alike(const Pixels& soft, const Pixels& gpu, bool still, const std::string& what) {
  Likeness l = likeness(soft, gpu);
  if (l.worst <= 8 && l.beyond_two <= 0.01) return ::testing::AssertionSuccess();
  if (!still && (l = likeness(soft, gpu, 1)).beyond_two <= 0.01) return ::testing::AssertionSuccess();
  const char* dir = std::getenv("GPU_PATH_SHOTS");
  if (dir) {
    std::string error;
    plat::sdl::save_png(soft, std::string(dir) + "/" + what + "-software.png", &error);
    plat::sdl::save_png(gpu, std::string(dir) + "/" + what + "-gpu.png", &error);
  }
  return ::testing::AssertionFailure() << what << ": worst " << l.worst << " levels at " << l.x << "," << l.y << ", "
                                       << l.beyond_two * 100 << " % of pixels beyond 2 levels";
}

class GpuPathTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  void SetUp() override {
    soft_ = open_screen(false);
    gpu_ = open_screen(true);
    ASSERT_TRUE(soft_ && gpu_);
    ASSERT_FALSE(soft_->accelerated());
    ASSERT_TRUE(gpu_->accelerated()) << "SDL's renderer asked for by name was not used";
  }

  static std::unique_ptr<plat::sdl::Screen> open_screen(bool through_sdl) {
    plat::sdl::ScreenOptions o;
    o.software = !through_sdl;
    o.hidden = true;
    o.assets = plat::sdl::find_assets();
    if (through_sdl) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::string error;
    auto screen = plat::sdl::Screen::open(o, &error);
    if (through_sdl) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    EXPECT_TRUE(screen) << error;
    return screen;
  }

  void draw_both(plat::App& app) {
    app.set_renderer([this](plat::Scene& s) {
      soft_->draw(s);
      gpu_->draw(s);
    });
  }

  std::unique_ptr<plat::sdl::Screen> soft_, gpu_;
};

float scale_of(support::HeadlessGame& game, std::string_view name) {
  const plat::Object* o = game.named(name);
  return o && o->active ? o->transform.scale.x : 0;
}

// A deal played through, the player's part by the autoplayer: cards dealt and turning to the side
// seats, the call dialog growing and then asking, the table mid-deal with the side seats' hands
// turned, cards turning over and the score card, alike on both paths every tenth frame.
TEST_F(GpuPathTest, ADealLooksTheSameOnBothPaths) {
  support::HeadlessGame game;
  game.preset({{"speedPref", 0.99f}, {"FirstPlay", 1}, {"CALL_TAKEN_LEGEND_SHOWN", 1}});
  scenes::register_all(game.app());
  draw_both(game.app());
  game.app().load(scenes::kGame);
  Autoplayer human(5);
  int dialog_grew = 0, dialog_asked = 0, table_still = 0, score_card = 0;
  bool called = false;
  Pixels before;
  float dialog_before = 0;
  for (int f = 1; f < 6000 && !score_card; ++f) {
    // The score card is left open until it has been looked at.
    if (scale_of(game, "scoreCard") == 0) human.act(game.app());
    game.step();
    const float dialog = scale_of(game, "CallDialog"), card = scale_of(game, "scoreCard");
    const bool growing = dialog > 0 && dialog != dialog_before;
    dialog_before = dialog;
    called = called || dialog_asked > 0;
    if (f % 10 == 8) before = soft_->read_pixels();
    if (f % 10) continue;
    const Pixels a = soft_->read_pixels(), b = gpu_->read_pixels();
    // At rest: as two frames before (a scale held for one frame is still drawn as changing).
    const bool still = a.rgba == before.rgba;
    const std::string what = "frame " + std::to_string(f);
    EXPECT_TRUE(alike(a, b, still, what + (still ? " at rest" : " in motion")));
    dialog_grew += growing && !still;
    dialog_asked += still && dialog > 0;
    table_still += still && called && dialog == 0 && card == 0;
    score_card += still && card > 0.99f;
  }
  EXPECT_TRUE(dialog_grew && dialog_asked && table_still && score_card)
      << "frames seen: the dialog growing " << dialog_grew << ", asking " << dialog_asked << ", the table at rest "
      << table_still << ", the score card " << score_card;
}

// Cards, a tinted panel and a line of text, each changed in turn and then left to rest: at rest
// pixel for pixel, while changing within a pixel.
TEST_F(GpuPathTest, TurnedStretchedAndTintedArtLooksTheSameOnBothPaths) {
  plat::App app;
  draw_both(app);
  plat::Object *turned = nullptr, *stretched = nullptr, *flipped = nullptr, *label = nullptr, *panel = nullptr;
  app.register_scene(0, "cards", [&](plat::Scene& s) {
    auto& cloth = s.create("Felt").add<plat::Picture>();
    cloth.image = "felt";
    cloth.width = plat::Camera::view_width;
    cloth.height = plat::Camera::view_height;
    cloth.order = -10;
    turned = &card(s, "face:50", {-5.13f, 2.07f, 0}, 1);
    stretched = &card(s, "face:38", {1.1f, 2.2f, 0}, 3);
    flipped = &card(s, "back", {4.4f, 2.0f, 0}, 4);
    label = &s.create("Label");
    label->transform.position = {-3.03f, -2.51f, 0};
    auto& text = label->add<plat::Text>();
    text.text = "Call your tricks";
    text.size = 0.6f;
    text.order = 5;
    panel = &s.create("Panel");
    panel->ui = true;
    panel->transform.position = {3, -2, 0};
    auto& look = panel->add<plat::Image>();
    look.image = "panel";
    look.width = 3;
    look.height = 2;
    look.color = {20, 30, 60, 255};
    s.create("Play", panel).add<plat::Text>().text = "Play";
  });
  app.load(0);
  app.frame(1.0 / 60);
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"upright", [] {}},
      {"a quarter turn", [&] { turned->transform.rotation_z = 90; }},
      {"three quarters", [&] { turned->transform.rotation_z = -90; }},
      {"stretched", [&] { stretched->transform.scale = {1.3f, 1.3f, 1}; }},
      {"turning over", [&] { flipped->transform.scale.x -= 0.15f; }},
      {"the panel shrinking", [&] { panel->transform.scale.x = panel->transform.scale.y -= 0.12f; }},
      {"the panel growing", [&] { panel->transform.scale.x = panel->transform.scale.y += 0.1f; }},
      {"text on a fraction of a pixel", [&] { label->transform.position.x += 0.013f; }},
      {"turning", [&] { turned->transform.rotation_z += 22.5f; }},
  };
  for (const auto& step : steps) {
    // Four frames of change, then three at rest.
    for (int i = 0; i < 7; ++i) {
      if (i < 4) step.change();
      app.frame(1.0 / 60);
      const bool still = i >= 6;
      EXPECT_TRUE(alike(soft_->read_pixels(), gpu_->read_pixels(), still,
                        std::string(step.what) + " " + std::to_string(i)));
    }
  }
}

}  // namespace
