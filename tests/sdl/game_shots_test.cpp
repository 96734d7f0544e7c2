// Pictures of the real game: the desktop program runs off screen with the software renderer, saves
// the frame that shows a named object once nothing moves, and the pixels are checked where the
// things must be, not against an exact image.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/sdl/screen.h"
#include "scenes/scenes.h"

namespace {

namespace fs = std::filesystem;
using plat::Color;
using plat::Vec3;

// The animation speed at its fastest, so that a deal is over in a few seconds.
const std::string kFast = " --pref speedPref=1.0";

struct Shot {
  plat::sdl::Pixels pixels;
  std::string output;  // what the program wrote, for a failure message
};

// A fresh folder of its own, so that two build trees can run these at once; removed at the end.
class ShotFolder {
 public:
  explicit ShotFolder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / ("spadetricks-game-shots-" + name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ShotFolder(const ShotFolder&) = delete;
  ShotFolder& operator=(const ShotFolder&) = delete;
  ~ShotFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs the program at 1280×720 until the object shows at rest and reads its picture back. The
// program quits by itself once the picture is saved; the quit-after is only a bound for a run in
// which the object never shows, and generous, as a loaded machine draws slowly.
Shot shoot(const std::string& name, const std::string& object, const std::string& args, int quit_after = 600) {
  const ShotFolder folder(name);
  const fs::path& dir = folder.path();
  Shot shot;
  if (dir.empty()) {
    shot.output = "no temporary folder";
    return shot;
  }
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " SPADETRICKS_EXE
                              " --size 1280x720 --prefs " + (dir / "prefs.sqlite").string() + " --screenshot-dir " +
                              dir.string() + " --shot-when " + object + " --quit-after " + std::to_string(quit_after) + " --log " + args + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) shot.output += buf.data();
    pclose(pipe);
  }
  shot.pixels = plat::sdl::read_png((dir / (object + ".png")).string());
  // The frame pictured, drawn from the still table, is the same frame drawn whole.
  EXPECT_NE(shot.output.find("screenshot " + object + ".png is the frame drawn whole"), std::string::npos)
      << name << ": " << shot.output.substr(shot.output.rfind("screenshot ") == std::string::npos ? 0 : shot.output.rfind("screenshot "));
  return shot;
}

bool felt(Color c) { return c.g > c.r + 30 && c.g > c.b + 20; }
bool dialog_panel(Color c) { return c.r < 30 && c.g < 40 && c.b < 50 && c.b > c.r + 8; }
bool near_white(Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool card_face(Color c) { return c.r > 180 && c.g > 180 && c.b > 180; }  // paper, or a court card's frame
bool bluish(Color c) { return c.b > c.r + 40 && c.b > c.g + 20; }
bool yellow(Color c) { return c.r > 200 && c.g > 170 && c.b < 120; }

class GameShotsTest : public ::testing::Test {
 protected:
  Color at(const plat::sdl::Pixels& p, Vec3 world) const {
    float sx, sy;
    camera_.world_to_screen(world, sx, sy);
    return p.at(static_cast<int>(sx), static_cast<int>(sy));
  }

  // The share of the pixels in a world box that pass a test.
  template <class Test>
  double share(const plat::sdl::Pixels& p, Vec3 centre, float w, float h, Test test) const {
    int hits = 0, total = 0;
    for (float y = centre.y - h / 2; y <= centre.y + h / 2; y += 0.02f)
      for (float x = centre.x - w / 2; x <= centre.x + w / 2; x += 0.02f) {
        ++total;
        hits += test(at(p, {x, y, 0}));
      }
    return total ? static_cast<double>(hits) / total : 0;
  }

  plat::Camera camera_;  // 1280 × 720, as the program was started
};

// A button's face is its colour shaded by the painted gradient, a little darker than the colour.
auto face_of(Color colour) {
  return [colour](Color c) {
    auto near = [](int px, int tint) { return px >= 0.65 * tint - 6 && px <= 1.02 * tint + 6; };
    return near(c.r, colour.r) && near(c.g, colour.g) && near(c.b, colour.b);
  };
}

TEST_F(GameShotsTest, TheMainMenuDrawsEachButtonWhereTheSceneDataPutsIt) {
  const Shot shot = shoot("menu", "PlayButton", "");
  ASSERT_EQ(shot.pixels.width, 1280) << shot.output;

  // The places and colours come from the menu's own scene data.
  plat::App layout;
  scenes::register_all(layout);
  layout.load(scenes::kMainMenu);
  for (const char* name : {"PlayButton", "SettingsButton", "HelpButton", "ExitGameButton"}) {
    const plat::Object* o = layout.scene()->find_object(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec3 c = o->world_position();
    const float w = o->get<plat::Button>()->width, h = o->get<plat::Button>()->height;
    const auto face = face_of(o->get<plat::Image>()->color);
    // Both ends of the face, clear of the label, and the label itself in the middle.
    EXPECT_GT(share(shot.pixels, {c.x - 0.38f * w, c.y - 0.1f * h, 0}, 0.15f * w, 0.3f * h, face), 0.9) << name;
    EXPECT_GT(share(shot.pixels, {c.x + 0.38f * w, c.y - 0.1f * h, 0}, 0.15f * w, 0.3f * h, face), 0.9) << name;
    EXPECT_GT(share(shot.pixels, {c.x, c.y, 0}, 0.4f * w, 0.5f * h, near_white), 0.05) << name << "'s label";
    // Just above and below it the panel shows, not the face.
    EXPECT_EQ(share(shot.pixels, {c.x, c.y + 0.5f * h + 0.12f, 0}, 0.8f * w, 0.05f, face), 0.0) << name;
    EXPECT_EQ(share(shot.pixels, {c.x, c.y - 0.5f * h - 0.12f, 0}, 0.8f * w, 0.05f, face), 0.0) << name;
  }
  EXPECT_TRUE(felt(at(shot.pixels, {-7, 0, 0})));
}

TEST_F(GameShotsTest, AfterTheDealThirteenFacesLieUpAlongTheBottom) {
  const Shot shot = shoot("deal", "CallDialog", "--start-scene 2 --seed 3" + kFast);
  ASSERT_EQ(shot.pixels.width, 1280) << shot.output;
  // The human row: 13 places 1.05 apart from x = -7.6, at y = -4.
  for (int i = 0; i < 13; ++i) {
    const Vec3 place{-7.6f + 1.05f * i, -4, 0};
    EXPECT_GT(share(shot.pixels, place, 0.8f, 1.2f, card_face), 0.6) << "place " << i;
    EXPECT_LT(share(shot.pixels, place, 0.8f, 1.2f, bluish), 0.05) << "place " << i << " shows a back";
  }
  EXPECT_TRUE(felt(at(shot.pixels, {-7.6f + 1.05f * 13, -4.6f, 0}))) << "no fourteenth card";
}

TEST_F(GameShotsTest, TheCallDialogGrowsAcrossTheCentreOfTheTable) {
  const Shot shot = shoot("call", "CallDialog", "--start-scene 2 --seed 3" + kFast);
  ASSERT_EQ(shot.pixels.width, 1280) << shot.output;
  // Its rows of text cross the band here and there; the panel fills the rest.
  EXPECT_GT(share(shot.pixels, {0, 0, 0}, 6.0f, 0.1f, dialog_panel), 0.7);
  EXPECT_GT(share(shot.pixels, {0, -1.0f, 0}, 6.0f, 0.1f, dialog_panel), 0.7);
  EXPECT_GT(share(shot.pixels, {0, 0, 0}, 0.2f, 3.6f, dialog_panel), 0.5);
  for (float x : {-4.8f, 4.8f}) EXPECT_TRUE(felt(at(shot.pixels, {x, 0, 0}))) << "beside the dialog, at x = " << x;
}

// Seed 3 brings the human its first card to play with diamonds led; the 5 of diamonds is seventh in the
// row along the bottom (13 places 1.05 apart from x = -7.6, at y = -4, 1.4 high). A pointer that comes
// to rest on it lifts it, though nothing else moves and no button is pressed; the 8 beside it stays down.
// The bound is short: on a loop that drew no frame for a hover the picture would never come.
TEST_F(GameShotsTest, APointerComingToRestOnAPlayableCardLiftsIt) {
  const Shot shot = shoot("hover", "YourTurnText",
                          "--start-scene 2 --autoplay --seed 3 --pref CALL_TAKEN_LEGEND_SHOWN=1 --press point:D05@YourTurnText" +
                              kFast,
                          60);
  ASSERT_EQ(shot.pixels.width, 1280) << shot.output;
  const float five = -7.6f + 6 * 1.05f, eight = five + 1.05f, just_above_the_row = -4 + 0.7f + 0.1f;
  EXPECT_TRUE(card_face(at(shot.pixels, {five, just_above_the_row, 0}))) << "the 5 of diamonds is lifted";
  EXPECT_TRUE(felt(at(shot.pixels, {eight, just_above_the_row, 0}))) << "the 8 of diamonds stays down";
  // Drawn in the frame after the move, not only when the run's bound came round.
  const auto at_time = shot.output.find("YourTurnText.png at game time ");
  ASSERT_NE(at_time, std::string::npos) << shot.output;
  EXPECT_LT(std::stod(shot.output.substr(at_time + 30)), 50.0) << shot.output;
}

TEST_F(GameShotsTest, ContinuingAFinishedMatchShowsTheScoreCard) {
  // An installation that has seen the table before, so the (call/taken) note stays away.
  std::string saved = " --pref FirstPlay=1 --pref CALL_TAKEN_LEGEND_SHOWN=1 --pref NOG=12 --pref TURN=3";
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i);
    saved += " --pref YOUR_SCORE" + n + "=30 --pref WEST_SCORE" + n + "=20 --pref NORTH_SCORE" + n +
             "=-10 --pref EAST_SCORE" + n + "=41";
  }
  // The autoplayer answers the continue dialog with yes.
  const Shot shot = shoot("scores", "scoreCard", "--start-scene 2 --autoplay --seed 3" + kFast + saved);
  ASSERT_EQ(shot.pixels.width, 1280) << shot.output;
  // The card stands 8.8 × 9.6 in the middle: its margins are panel, its headings yellow.
  for (float x : {-4.1f, 4.1f}) EXPECT_GT(share(shot.pixels, {x, 0, 0}, 0.2f, 8.0f, dialog_panel), 0.95) << x;
  EXPECT_GT(share(shot.pixels, {0, 3.9f, 0}, 7.5f, 0.3f, yellow), 0.1) << "the headings";
  for (float x : {-5.0f, 5.0f}) EXPECT_TRUE(felt(at(shot.pixels, {x, 3.0f, 0}))) << "beside the card, at x = " << x;
}

}  // namespace
