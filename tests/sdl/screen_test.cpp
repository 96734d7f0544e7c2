// Draws small scenes with the software renderer on SDL's offscreen driver and checks that the
// pixels landed where the things are: the colours that matter, not exact images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "platform/sdl/paths.h"
#include "platform/sdl/screen.h"
#include "scenes/game_parts.h"
#include "scores/game_over.h"
#include "scores/populate_grid.h"
#include "sdl/scene_cards.h"

namespace {

using plat::Color;
using plat::Vec3;
using plat::sdl::Pixels;
using sdl_test::card;

bool near_white(Color c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool red_ink(Color c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool black_ink(Color c) { return c.r < 70 && c.g < 70 && c.b < 70; }
bool bluish(Color c) { return c.b > c.r + 40 && c.b > c.g + 20; }
bool dark(Color c) { return c.r < 24 && c.g < 24 && c.b < 24; }
bool green_ink(Color c) { return c.g > 80 && c.g > c.r + 60 && c.g > c.b + 40; }
bool blue_ink(Color c) { return c.b > 150 && c.b > c.r + 100 && c.b > c.g + 70; }
bool gold(Color c) { return c.r > 190 && c.g > 130 && c.b < 150 && c.r > c.b + 70; }
int brightness(Color c) { return c.r + c.g + c.b; }

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  void open(int width = 1280, int height = 720) {
    plat::sdl::ScreenOptions o;
    o.width = width;
    o.height = height;
    o.software = true;
    o.hidden = true;
    o.assets = plat::sdl::find_assets();
    ASSERT_FALSE(o.assets.empty()) << "the build's assets folder was not found";
    std::string error;
    screen_ = plat::sdl::Screen::open(o, &error);
    ASSERT_TRUE(screen_) << error;
    app_.set_renderer([this](plat::Scene& s) { screen_->draw(s); });
  }

  // Builds a scene, draws it and reads the frame back.
  Pixels draw(std::function<void(plat::Scene&)> build) {
    app_.register_scene(next_index_, "scene" + std::to_string(next_index_), std::move(build));
    app_.load(next_index_++);
    // A scene loaded while another runs takes over at the end of the next frame.
    if (app_.pending_load()) app_.frame(1.0 / 60);
    app_.frame(1.0 / 60);
    return screen_->read_pixels();
  }
  Pixels redraw() {
    app_.frame(1.0 / 60);
    return screen_->read_pixels();
  }

  // A second screen, drawn after the first in every frame, that forgets all it kept before each.
  std::unique_ptr<plat::sdl::Screen> screen_that_keeps_nothing() {
    plat::sdl::ScreenOptions o;
    o.software = true;
    o.hidden = true;
    o.assets = plat::sdl::find_assets();
    std::string error;
    auto fresh = plat::sdl::Screen::open(o, &error);
    EXPECT_TRUE(fresh) << error;
    if (!fresh) return fresh;
    app_.set_renderer([this, s = fresh.get()](plat::Scene& scene) {
      screen_->draw(scene);
      s->forget_textures();
      s->draw(scene);
    });
    return fresh;
  }

  Color at(const Pixels& p, Vec3 world) {
    float sx, sy;
    app_.input().camera.world_to_screen(world, sx, sy);
    return p.at(static_cast<int>(sx), static_cast<int>(sy));
  }

  // The share of the pixels in a world box that pass a test.
  double share(const Pixels& p, Vec3 centre, float w, float h, bool (*test)(Color)) {
    int hits = 0, total = 0;
    for (float y = centre.y - h / 2; y <= centre.y + h / 2; y += 0.02f)
      for (float x = centre.x - w / 2; x <= centre.x + w / 2; x += 0.02f) {
        ++total;
        hits += test(at(p, {x, y, 0}));
      }
    return total ? static_cast<double>(hits) / total : 0;
  }

  // The table's cloth over the whole view, under everything.
  static void felt(plat::Scene& s) {
    auto& pic = s.create("Felt").add<plat::Picture>();
    pic.image = "felt";
    pic.width = plat::Camera::view_width;
    pic.height = plat::Camera::view_height;
    pic.order = -10;
  }

  static plat::Image& image_on(plat::Object& o, const std::string& image, float w, float h, Color colour) {
    auto& img = o.add<plat::Image>();
    img.image = image;
    img.width = w;
    img.height = h;
    img.color = colour;
    return img;
  }

  // A box of w by h with a chart of three bars in red and a line in blue over them, values 0..1.
  static plat::Chart& chart_box(plat::Scene& s, Vec3 at, float w, float h, int order = 0) {
    auto& o = s.create("Chart");
    o.transform.position = at;
    image_on(o, "panel", w, h, {0, 0, 0, 255}).order = order;
    auto& chart = o.add<plat::Chart>();
    chart.margin = 0;
    chart.series = {{{1.0f, 0.5f, 0.25f}, {230, 30, 30, 255}, true}, {{0.9f, 0.1f, 0.9f}, {40, 90, 250, 255}, false}};
    return chart;
  }

  // An orange interface button of w by h, without its label.
  static plat::Button& button(plat::Scene& s, const std::string& name, Vec3 at, float w, float h) {
    auto& o = s.create(name);
    o.ui = true;
    o.transform.position = at;
    image_on(o, "button", w, h, {230, 120, 20, 255});
    auto& b = o.add<plat::Button>();
    b.width = w;
    b.height = h;
    return b;
  }

  // An opaque interface panel of 3 by 2.
  static plat::Object& dialog(plat::Scene& s, const std::string& name, Vec3 at, Color colour) {
    auto& o = s.create(name);
    o.ui = true;
    o.transform.position = at;
    image_on(o, "panel", 3, 2, colour);
    return o;
  }

  plat::App app_;
  std::unique_ptr<plat::sdl::Screen> screen_;
  int next_index_ = 0;
};

TEST_F(ScreenTest, AFaceIsMostlyWhiteWithInkOfItsSuitColour) {
  open();
  const Pixels p = draw([](plat::Scene& s) {
    card(s, "face:38", {-3, 0, 0});  // ace of hearts
    card(s, "face:51", {3, 0, 0});   // ace of spades
  });
  EXPECT_GT(share(p, {-3, 0, 0}, 0.8f, 1.2f, near_white), 0.5);
  EXPECT_GT(share(p, {-3, 0, 0}, 0.8f, 1.2f, red_ink), 0.03);
  EXPECT_EQ(share(p, {-3, 0, 0}, 0.8f, 1.2f, black_ink), 0.0);
  EXPECT_GT(share(p, {3, 0, 0}, 0.8f, 1.2f, near_white), 0.5);
  EXPECT_GT(share(p, {3, 0, 0}, 0.8f, 1.2f, black_ink), 0.03);
  EXPECT_EQ(share(p, {3, 0, 0}, 0.8f, 1.2f, red_ink), 0.0);
}

TEST_F(ScreenTest, EveryFaceCarriesInkInBothCornersAndTheMiddle) {
  open();
  const Pixels p = draw([](plat::Scene& s) {
    for (int i = 0; i < 52; ++i) card(s, "face:" + std::to_string(i), {-7.8f + (i % 13) * 1.3f, 3.6f - (i / 13) * 1.8f, 0});
  });
  for (int i = 0; i < 52; ++i) {
    const Vec3 c{-7.8f + (i % 13) * 1.3f, 3.6f - (i / 13) * 1.8f, 0};
    auto ink = (i / 13 == 1 || i / 13 == 2) ? red_ink : black_ink;
    EXPECT_GT(share(p, {c.x - 0.38f, c.y + 0.5f, 0}, 0.2f, 0.36f, ink), 0.025) << "top corner of face " << i;
    EXPECT_GT(share(p, {c.x + 0.38f, c.y - 0.5f, 0}, 0.2f, 0.36f, ink), 0.025) << "bottom corner of face " << i;
    EXPECT_GT(share(p, {c.x, c.y, 0}, 0.5f, 0.9f, ink), 0.04) << "middle of face " << i;
  }
}

struct InkCase {
  const char* what;
  int face;
  bool four_colour;
  bool (*ink)(Color);
};

// With the four-colour deck every suit has an ink of its own, on the faces of every rank; without
// it the usual two. A changed setting shows on the next frame, with nothing made anew.
TEST_F(ScreenTest, EachSuitIsInkedInItsColourAndTheFourColourDeckShowsAtOnce) {
  const InkCase cases[] = {
      {"ace of clubs", 12, false, black_ink},         {"ace of clubs, four colours", 12, true, green_ink},
      {"king of clubs, four colours", 11, true, green_ink}, {"five of diamonds", 16, false, red_ink},
      {"five of diamonds, four colours", 16, true, blue_ink}, {"queen of diamonds, four colours", 23, true, blue_ink},
      {"jack of hearts, four colours", 35, true, red_ink},  {"seven of spades, four colours", 44, true, black_ink},
  };
  bool (*const inks[])(Color) = {black_ink, red_ink, green_ink, blue_ink};
  open();
  bool four_colour = false;
  app_.set_picture_style([&] { return plat::PictureStyle{four_colour}; });
  for (const InkCase& c : cases) {
    four_colour = false;
    draw([&](plat::Scene& s) { card(s, "face:" + std::to_string(c.face), {0, 0, 0}); });
    four_colour = c.four_colour;
    const Pixels p = redraw();
    EXPECT_GT(share(p, {0, 0, 0}, 0.8f, 1.2f, c.ink), 0.03) << c.what;
    for (auto other : inks) {
      if (other == c.ink) continue;
      EXPECT_EQ(share(p, {0, 0, 0}, 0.8f, 1.2f, other), 0.0) << c.what;
    }
  }
  app_.set_picture_style(nullptr);
}

// A court card shows a large suit, and over its letter a headpiece of its rank: the king of spades
// and the king of clubs differ in the middle of the card, a king, a queen and a jack of one suit
// above their letters.
TEST_F(ScreenTest, ACourtCardShowsALargeSuitAndAHeadpieceOfItsRank) {
  constexpr float kScale = 3;
  const struct Court {
    const char* what;
    int face;
    float x;
  } courts[] = {{"king of spades", 50, -6}, {"king of clubs", 11, -2}, {"queen of spades", 49, 2}, {"jack of spades", 48, 6}};
  open();
  const Pixels p = draw([&](plat::Scene& s) {
    for (const Court& c : courts) card(s, "face:" + std::to_string(c.face), {c.x, 0, 0}).transform.scale = {kScale, kScale, 1};
  });
  // A point of the card at fractions of its width and height from its top-left corner.
  auto point = [&](const Court& c, float fx, float fy) {
    return Vec3{c.x + (fx - 0.5f) * kScale, (0.5f - fy) * 1.4f * kScale, 0};
  };
  // The share of a region's points where two cards differ in whether a test passes.
  auto differ = [&](const Court& a, const Court& b, float fy0, float fy1, bool (*test)(Color)) {
    int n = 0, total = 0;
    for (float fy = fy0; fy <= fy1; fy += 0.005f)
      for (float fx = 0.3f; fx <= 0.7f; fx += 0.005f) {
        ++total;
        n += test(at(p, point(a, fx, fy))) != test(at(p, point(b, fx, fy)));
      }
    return static_cast<double>(n) / total;
  };
  auto ink_share = [&](const Court& c, float fy0, float fy1) {
    int n = 0, total = 0;
    for (float fy = fy0; fy <= fy1; fy += 0.005f)
      for (float fx = 0.3f; fx <= 0.7f; fx += 0.005f) {
        ++total;
        n += black_ink(at(p, point(c, fx, fy)));
      }
    return static_cast<double>(n) / total;
  };
  constexpr float kSuitTop = 0.56f, kSuitBottom = 0.8f, kHeadTop = 0.14f, kHeadBottom = 0.3f;
  for (const Court& c : courts) EXPECT_GT(ink_share(c, kSuitTop, kSuitBottom), 0.3) << c.what << ": its large suit";
  EXPECT_GT(differ(courts[0], courts[1], kSuitTop, kSuitBottom, black_ink), 0.08) << "the two kings' suits";
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      if (a == 1 || b == 1) continue;
      EXPECT_GT(differ(courts[a], courts[b], kHeadTop, kHeadBottom, gold), 0.08)
          << courts[a].what << " and " << courts[b].what << ": their headpieces";
    }
  EXPECT_LT(differ(courts[0], courts[1], kHeadTop, kHeadBottom, gold), 0.03) << "two kings wear one crown";
}

TEST_F(ScreenTest, ABackShowsTheBackColourNotAFace) {
  open();
  const Pixels p = draw([](plat::Scene& s) { card(s, "back", {0, 0, 0}); });
  EXPECT_GT(share(p, {0, 0, 0}, 0.8f, 1.2f, bluish), 0.7);
  EXPECT_LT(share(p, {0, 0, 0}, 0.8f, 1.2f, near_white), 0.2);
}

TEST_F(ScreenTest, AnUnknownPictureIsAPlainGreyRectangle) {
  open();
  const Pixels p = draw([](plat::Scene& s) { card(s, "no-such-picture", {0, 0, 0}); });
  EXPECT_EQ(at(p, {0, 0, 0}), (Color{160, 160, 160, 255}));
  EXPECT_EQ(at(p, {0.3f, 0.5f, 0}), (Color{160, 160, 160, 255}));
}

struct OrderCase {
  const char* name;
  int back_order, face_order;
  float back_z, face_z;
  bool face_on_top;
};

TEST_F(ScreenTest, DrawingOrderThenNearerZDecideWhatIsOnTop) {
  const OrderCase cases[] = {
      {"higher order wins", 2, 1, 5, 0, false},
      {"higher order wins over z", 1, 2, 0, 5, true},
      {"same order: nearer z on top", 0, 0, 0, 5, false},
      {"same order: nearer z on top, swapped", 0, 0, 5, 0, true},
      {"same order and z: later creation on top", 0, 0, 0, 0, true},
  };
  open();
  for (const OrderCase& c : cases) {
    const Pixels p = draw([&](plat::Scene& s) {
      card(s, "back", {0, 0, c.back_z}, c.back_order);
      card(s, "face:0", {0, 0, c.face_z}, c.face_order);
    });
    EXPECT_EQ(share(p, {0, 0, 0}, 0.6f, 0.6f, bluish) < 0.1, c.face_on_top) << c.name;
  }
}

TEST_F(ScreenTest, HiddenThingsAreNotDrawn) {
  open();
  const Color background = at(draw([](plat::Scene&) {}), {0, 0, 0});
  const Pixels p = draw([](plat::Scene& s) {
    card(s, "back", {-4, 0, 0}).get<plat::Picture>()->visible = false;
    card(s, "back", {0, 0, 0}).active = false;
    auto& closed = s.create("closed");
    closed.transform.position = {4, 0, 0};
    closed.transform.scale = {0, 0, 0};
    card(s, "back", {0, 0, 0}).set_parent(&closed);
  });
  EXPECT_EQ(at(p, {-4, 0, 0}), background);
  EXPECT_EQ(at(p, {0, 0, 0}), background);
  EXPECT_EQ(at(p, {4, 0, 0}), background);
}

TEST_F(ScreenTest, AButtonShowsItsColourAndTextAndDarkensWhileHeld) {
  open();
  plat::Button* button = nullptr;
  const Pixels up = draw([&](plat::Scene& s) {
    button = &ScreenTest::button(s, "Button", {0, 0, 0}, 3, 1);
    auto& label = s.create("Label", &button->object());
    auto& t = label.add<plat::Text>();
    t.text = "OK";
    t.bold = true;
    t.size = 0.6f;
  });
  const Color face = at(up, {-1.1f, 0.1f, 0});
  EXPECT_GT(face.r, 150);
  EXPECT_GT(face.r, face.g + 50);
  EXPECT_LT(face.b, 80);
  EXPECT_GT(share(up, {0, 0, 0}, 0.6f, 0.5f, near_white), 0.1) << "the label";
  EXPECT_EQ(share(up, {-1.1f, 0, 0}, 0.4f, 0.5f, near_white), 0.0) << "no label beside it";

  button->held = true;
  const Pixels down = redraw();
  EXPECT_LT(brightness(at(down, {-1.1f, 0.1f, 0})), brightness(face) - 30);
}

// The keys' focus ring is closed all round, wherever rounding to pixels falls.
TEST_F(ScreenTest, AFocusedButtonsRingHasNoGapAtItsCorners) {
  open();
  constexpr float w = 4.4f, h = 0.75f, t = 0.06f;
  std::vector<plat::Button*> buttons;
  const float ys[] = {-3.0f, -1.51f, -0.02f, 1.47f, 2.96f};
  const Pixels p = draw([&](plat::Scene& s) {
    for (float y : ys) {
      plat::Button& b = button(s, "Button" + std::to_string(buttons.size()), {0, y, 0}, w, h);
      b.focused = true;
      buttons.push_back(&b);
    }
  });
  auto ring = [](Color c) { return c.r > 200 && c.g > 180 && c.b < 170; };
  for (float y : ys) {
    float left, top, right, bottom;
    app_.input().camera.world_to_screen({-(w / 2 + t / 2), y + h / 2 + t / 2, 0}, left, top);
    app_.input().camera.world_to_screen({w / 2 + t / 2, y - h / 2 - t / 2, 0}, right, bottom);
    int gaps = 0;
    for (int row = static_cast<int>(top); row <= static_cast<int>(bottom); ++row)
      for (float x : {left, right}) gaps += !ring(p.at(static_cast<int>(x), row));
    EXPECT_EQ(gaps, 0) << "the ring of the button at y = " << y;
  }
}

TEST_F(ScreenTest, TextStandsByItsAlignment) {
  open();
  auto text = [](plat::Align align) {
    return [align](plat::Scene& s) {
      auto& o = s.create("Text");
      o.ui = true;
      auto& t = o.add<plat::Text>();
      t.text = "Hello";
      t.color = plat::colors::yellow;
      t.size = 0.8f;
      t.align = align;
    };
  };
  auto yellow = [](Color c) { return c.r > 200 && c.g > 180 && c.b < 120; };
  auto yellow_in = [&](const Pixels& p, float x0, float x1) {
    int n = 0;
    for (float x = x0; x < x1; x += 0.02f)
      for (float y = -0.4f; y < 0.4f; y += 0.02f) n += yellow(at(p, {x, y, 0}));
    return n;
  };
  const Pixels left = draw(text(plat::Align::left));
  EXPECT_GT(yellow_in(left, 0, 2.5f), 50);
  EXPECT_EQ(yellow_in(left, -2.5f, -0.05f), 0);
  const Pixels right = draw(text(plat::Align::right));
  EXPECT_GT(yellow_in(right, -2.5f, 0), 50);
  EXPECT_EQ(yellow_in(right, 0.05f, 2.5f), 0);
  const Pixels centre = draw(text(plat::Align::center));
  EXPECT_GT(yellow_in(centre, -1.2f, 0), 20);
  EXPECT_GT(yellow_in(centre, 0, 1.2f), 20);
}

// Only a few font sizes stay open; a screen of many sizes, drawn and then written anew, shows
// every one of them.
TEST_F(ScreenTest, TextsOfManySizesEachShowTheirInk) {
  open();
  constexpr int kSizes = 10;
  std::vector<plat::Text*> texts;
  draw([&](plat::Scene& s) {
    for (int i = 0; i < kSizes; ++i) {
      auto& o = s.create("Text" + std::to_string(i));
      o.transform.position = {-6, 4.2f - 0.9f * static_cast<float>(i), 0};
      auto& t = o.add<plat::Text>();
      t.text = "Spades";
      t.color = plat::colors::yellow;
      t.size = 0.3f + 0.05f * static_cast<float>(i);
      t.align = plat::Align::left;
      texts.push_back(&t);
    }
  });
  auto yellow = [](Color c) { return c.r > 200 && c.g > 180 && c.b < 120; };
  for (const char* words : {"Spades", "Hearts"}) {
    for (plat::Text* t : texts) t->text = words;
    const Pixels p = redraw();
    for (int i = 0; i < kSizes; ++i) {
      int ink = 0;
      for (float x = -6; x < -4; x += 0.02f)
        for (float dy = -0.2f; dy < 0.2f; dy += 0.02f) ink += yellow(at(p, {x, 4.2f - 0.9f * static_cast<float>(i) + dy, 0}));
      EXPECT_GT(ink, 20) << words << " at size " << i;
    }
  }
}

// An opaque shape's layers are painted into one picture; it must look as the layers laid one by
// one, which a barely see-through tint still gets.
TEST_F(ScreenTest, ShapesLookTheSameInOneLayerAsInThree) {
  open();
  for (const char* shape : {"panel", "button", "@knob", "@field"}) {
    auto scene = [shape](std::uint8_t alpha) {
      return [shape, alpha](plat::Scene& s) {
        felt(s);
        auto& o = s.create("Shape");
        o.ui = true;
        auto& img = o.add<plat::Image>();
        img.image = shape;
        img.width = 3;
        img.height = 1.5f;
        img.color = {200, 60, 60, alpha};
      };
    };
    const Pixels one = draw(scene(255)), three = draw(scene(254));
    ASSERT_EQ(one.rgba.size(), three.rgba.size());
    int worst = 0;
    for (std::size_t k = 0; k < one.rgba.size(); ++k) worst = std::max(worst, std::abs(one.rgba[k] - three.rgba[k]));
    EXPECT_LE(worst, 4) << shape;
  }
}

TEST_F(ScreenTest, APanelAtHalfScaleCoversHalfItsSize) {
  open();
  const Pixels p = draw([](plat::Scene& s) {
    auto& holder = s.create("Dialog");
    holder.ui = true;
    holder.transform.scale = {0.5f, 0.5f, 1};
    auto& panel = s.create("Panel", &holder);
    auto& img = panel.add<plat::Image>();
    img.image = "panel";
    img.width = 6;
    img.height = 4;
    img.color = {200, 40, 40, 255};
  });
  auto panel_red = [](Color c) { return c.r > 150 && c.g < 70 && c.b < 70; };
  EXPECT_TRUE(panel_red(at(p, {0, 0, 0})));
  EXPECT_TRUE(panel_red(at(p, {1.2f, 0.7f, 0})));
  EXPECT_FALSE(panel_red(at(p, {2.0f, 0, 0}))) << "inside the unscaled panel, outside the drawn one";
  EXPECT_FALSE(panel_red(at(p, {0, 1.3f, 0})));
}

// Dialogs lie over every card, the one opened last on top whatever the order they were made in,
// and frames repainted only where something moves keep it so while a card slides under them.
TEST_F(ScreenTest, TheDialogOpenedLastCoversTheOthersAndEveryCardAndLeavesNothingWhenItCloses) {
  open();
  plat::Object *first = nullptr, *second = nullptr, *slider = nullptr;
  draw([&](plat::Scene& s) {
    felt(s);
    first = &dialog(s, "First", {-1, 0, 0}, {200, 40, 40, 255});
    second = &dialog(s, "Second", {1, 0, 0}, {40, 60, 200, 255});
    slider = &card(s, "face:12", {-4, 0, 0}, 50);
  });
  plat::open_panel(*first, {1, 1, 1}, 0);
  auto red = [](Color c) { return c.r > 150 && c.g < 70 && c.b < 70; };
  auto blue = [](Color c) { return c.b > 150 && c.r < 70 && c.g < 90; };
  const Vec3 both{0, 0, 0}, second_only{2, 0, 0};
  // The card crosses under both dialogs, one frame at a time.
  for (int step = 0; step <= 16; ++step) {
    slider->transform.position.x = -4 + 0.5f * step;
    const Pixels p = redraw();
    EXPECT_TRUE(red(at(p, both))) << "step " << step;
    EXPECT_TRUE(blue(at(p, second_only))) << "step " << step;
  }
  slider->transform.position.x = 0;
  first->active = false;
  Pixels p = redraw();
  EXPECT_TRUE(blue(at(p, both))) << "the dialog below shows once the top one closes";
  second->active = false;
  redraw();
  p = redraw();
  EXPECT_GT(share(p, both, 0.6f, 0.6f, near_white), 0.5) << "the card shows once both close";
  EXPECT_FALSE(red(at(p, {-2, 0.5f, 0})) || blue(at(p, {2, 0.5f, 0}))) << "nothing of a closed dialog stays";
}

TEST_F(ScreenTest, AWindowOfAnotherShapeGetsDarkBarsAboveAndBelow) {
  open(800, 600);
  const Pixels p = draw([](plat::Scene& s) {
    auto& felt = s.create("Felt");
    auto& pic = felt.add<plat::Picture>();
    pic.image = "felt";
    pic.width = plat::Camera::view_width;
    pic.height = plat::Camera::view_height;
    felt.transform.position.y = plat::Camera::centre_y;
    card(s, "back", {0, plat::Camera::view_top, 0});  // half above the view
  });
  ASSERT_EQ(p.width, 800);
  ASSERT_EQ(p.height, 600);
  // The 16:9 view is 800 × 450: bars of 75 pixels.
  for (int x : {5, 400, 795}) {
    EXPECT_TRUE(dark(p.at(x, 5))) << x;
    EXPECT_TRUE(dark(p.at(x, 70))) << x;
    EXPECT_TRUE(dark(p.at(x, 530))) << x;
    EXPECT_TRUE(dark(p.at(x, 594))) << x;
  }
  const Color felt = p.at(200, 300);
  EXPECT_GT(felt.g, felt.r + 30);
  EXPECT_GT(felt.g, felt.b + 20);
  EXPECT_TRUE(bluish(p.at(400, 80))) << "the card's lower half shows";
  EXPECT_TRUE(dark(p.at(400, 70))) << "its upper half is cut off at the view's edge";
}

TEST_F(ScreenTest, AfterAResizeTheCameraAndTheArtFollowTheNewSize) {
  open(1280, 720);
  draw([](plat::Scene& s) { card(s, "face:38", {-3, 0, 0}); });
  screen_->set_size(1920, 1080);
  const Pixels p = redraw();
  ASSERT_EQ(p.width, 1920);
  EXPECT_EQ(app_.input().camera.screen_width, 1920);
  EXPECT_EQ(app_.input().camera.screen_height, 1080);
  EXPECT_GT(share(p, {-3, 0, 0}, 0.8f, 1.2f, near_white), 0.5);
  EXPECT_GT(share(p, {-3, 0, 0}, 0.8f, 1.2f, red_ink), 0.03);
}

TEST_F(ScreenTest, ASliderHandleSitsAtItsValue) {
  open();
  plat::Slider* slider = nullptr;
  auto handle = [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const Pixels high = draw([&](plat::Scene& s) {
    auto& o = s.create("Slider");
    o.ui = true;
    slider = &o.add<plat::Slider>();
    slider->width = 4;
    slider->height = 0.5f;
    slider->value = 1;
  });
  EXPECT_TRUE(handle(at(high, {2, 0, 0})));
  EXPECT_FALSE(handle(at(high, {-2, 0, 0})));
  slider->value = 0;
  const Pixels low = redraw();
  EXPECT_TRUE(handle(at(low, {-2, 0, 0})));
  EXPECT_FALSE(handle(at(low, {2, 0, 0})));
}

TEST_F(ScreenTest, ACheckBoxShowsItsTickOnlyWhenOn) {
  open();
  plat::Toggle* toggle = nullptr;
  auto tick = [](Color c) { return c.g > c.r + 60 && c.g > c.b + 40; };
  const Pixels on = draw([&](plat::Scene& s) {
    auto& o = s.create("Toggle");
    o.ui = true;
    toggle = &o.add<plat::Toggle>();
    toggle->width = toggle->height = 0.6f;
    toggle->is_on = true;
  });
  EXPECT_GT(share(on, {0, 0, 0}, 0.4f, 0.4f, tick), 0.05);
  toggle->is_on = false;
  const Pixels off = redraw();
  EXPECT_EQ(share(off, {0, 0, 0}, 0.4f, 0.4f, tick), 0.0);
  EXPECT_GT(share(off, {0, 0, 0}, 0.4f, 0.4f, near_white), 0.8);
}

TEST_F(ScreenTest, AnOpenDropDownHangsItsListBelowItself) {
  open();
  plat::Dropdown* dropdown = nullptr;
  const Color background = at(draw([](plat::Scene&) {}), {0, -1.5f, 0});
  const Pixels closed = draw([&](plat::Scene& s) {
    auto& o = s.create("Dropdown");
    o.ui = true;
    dropdown = &o.add<plat::Dropdown>();
    dropdown->width = 2;
    dropdown->height = 0.5f;
    dropdown->options = {"0", "1", "2"};
  });
  EXPECT_TRUE(near_white(at(closed, {-0.2f, 0.1f, 0}))) << "the box";
  EXPECT_EQ(at(closed, {0.5f, -1.1f, 0}), background);
  dropdown->open = true;
  const Pixels open_list = redraw();
  // The three rows fill 0.25 to 1.75 below the centre.
  EXPECT_FALSE(at(open_list, {0.5f, -1.1f, 0}) == background);
  EXPECT_GT(share(open_list, {0.5f, -1.2f, 0}, 0.6f, 0.8f, near_white), 0.6);
  EXPECT_EQ(at(open_list, {0.5f, -2.1f, 0}), background);
}

// Art is painted at the size it shows at rest; in motion it is stretched from a size painted
// once, so a card turning over or a dialog growing costs no painting at every frame.
TEST_F(ScreenTest, ArtInMotionIsPaintedOnceNotAtEverySize) {
  open();
  struct Motion {
    const char* what;
    std::function<void(plat::Transform&, int)> move;
    int card_paints;  // at most, over the ten frames
  };
  const Motion motions[] = {
      {"turning over", [](plat::Transform& t, int i) { t.scale.x = 1 - 0.09f * static_cast<float>(i); }, 3},
      {"growing", [](plat::Transform& t, int i) { t.scale = {0.5f + 0.05f * static_cast<float>(i), 0.5f + 0.05f * static_cast<float>(i), 1}; }, 3},
      {"growing in height", [](plat::Transform& t, int i) { t.scale.y = 0.2f + 0.08f * static_cast<float>(i); }, 3},
      // Stepped at a fixed rate below the screen's, every third frame shows no change: a frame
      // held in the middle of the motion is no reason to paint the card at that size.
      {"turning over, held now and then", [](plat::Transform& t, int i) { t.scale.x = 1 - 0.09f * static_cast<float>(i - i / 3); }, 1},
  };
  for (const auto& [what, move, card_paints] : motions) {
    plat::Object* moving = nullptr;
    draw([&](plat::Scene& s) { moving = &card(s, "face:30", {0, 0, 0}); });
    const std::int64_t before = screen_->paints();
    for (int i = 1; i <= 10; ++i) {
      move(moving->transform, i);
      redraw();
    }
    EXPECT_LE(screen_->paints() - before, card_paints) << what;
    // The first frame it holds may be a gap in the motion: the frame after it shows it at rest.
    redraw();
    EXPECT_TRUE(screen_->settling()) << what;
    const std::int64_t moving_paints = screen_->paints();
    redraw();
    EXPECT_FALSE(screen_->settling()) << what;
    EXPECT_LE(screen_->paints() - moving_paints, 1) << what << ": at most painted at its size at rest";
  }
  // A dialog's title growing with it is made at a few sizes, not at all ten.
  for (const auto& [what, move, card_paints] : motions) {
    plat::Object* moving = nullptr;
    draw([&](plat::Scene& s) {
      moving = &s.create("Title");
      auto& t = moving->add<plat::Text>();
      t.text = "Game over";
      t.size = 0.8f;
    });
    const std::int64_t before = screen_->paints();
    for (int i = 1; i <= 10; ++i) {
      move(moving->transform, i);
      redraw();
    }
    EXPECT_LE(screen_->paints() - before, 5) << "a title " << what;
  }
}

TEST_F(ScreenTest, AChartDrawsItsBarsToTheirValuesAndItsLineThroughItsPoints) {
  open();
  draw([&](plat::Scene& s) { chart_box(s, {0, 0, 0}, 6, 3); });
  const Pixels p = screen_->read_pixels();
  auto red = [](Color c) { return c.r > 180 && c.g < 80 && c.b < 80; };
  auto blue = [](Color c) { return c.b > 200 && c.r < 90; };
  // Slots of 2 across; the bars fill from the bottom (y -1.5) to 1.0, 0.5 and 0.25 of the height.
  EXPECT_GT(share(p, {-2, -0.1f, 0}, 0.6f, 0.3f, red), 0.9) << "the full bar";
  EXPECT_GT(share(p, {2, -1.3f, 0}, 0.6f, 0.2f, red), 0.9) << "the quarter bar's foot";
  EXPECT_LT(share(p, {2, 0.5f, 0}, 0.6f, 0.6f, red), 0.02) << "nothing over the quarter bar";
  EXPECT_LT(share(p, {-1.0f, 0, 0}, 0.3f, 2.5f, red), 0.02) << "between the bars";
  // The line runs from (-3, 1.2) down to (0, -1.2) and up again: blue on it, none far above it.
  EXPECT_TRUE(blue(at(p, {0, -1.2f, 0})));
  EXPECT_TRUE(blue(at(p, {-1.5f, 0, 0})));
  EXPECT_LT(share(p, {0, 1.0f, 0}, 1.0f, 0.4f, blue), 0.02);
}

// A dialog's own object often draws nothing, its parts being children: growing, it is redrawn
// within its own reach, not within one box together with a dialog that stands still far away.
TEST_F(ScreenTest, AGrowingDialogIsRedrawnWithinItsOwnReach) {
  open();
  plat::Object* grows = nullptr;
  draw([&](plat::Scene& s) {
    felt(s);
    dialog(s, "Hint", {-7, 3.8f, 0}, {60, 60, 60, 255});
    grows = &s.create("Call");
    grows->ui = true;
    grows->transform.position = {1, -1, 0};
    image_on(s.create("Content", grows), "panel", 3, 2, {20, 30, 60, 255});
  });
  redraw();
  const std::int64_t window = 1280 * 720;
  for (int i = 0; i < 3; ++i) {
    grows->transform.scale.x = grows->transform.scale.y += 0.1f;
    redraw();
    EXPECT_LT(screen_->redrawn(), window / 6) << "frame " << i;
    EXPECT_GT(screen_->redrawn(), 0) << "frame " << i;
  }
  // Held for a frame it may yet go on growing; at rest it is painted once more at its exact size,
  // the table under where it was is taken back, and then it is left as the window shows it.
  for (int i = 0; i < 4; ++i) redraw();
  EXPECT_EQ(screen_->redrawn(), 0) << "at rest";
}

// In software a frame is drawn from what stood still in the last one, plus the rest: every frame
// of a change must come out as the same frame drawn whole, here by a second screen that forgets
// all it kept before each frame.
TEST_F(ScreenTest, AFrameDrawnFromTheStillTableEqualsTheFrameDrawnWhole) {
  open();
  auto whole = screen_that_keeps_nothing();
  ASSERT_TRUE(whole);
  bool four_colour = false;
  app_.set_picture_style([&] { return plat::PictureStyle{four_colour}; });
  plat::Object *under = nullptr, *over = nullptr, *label = nullptr, *panel = nullptr, *leave = nullptr, *grow = nullptr;
  plat::Chart* chart = nullptr;
  plat::Button* deal = nullptr;
  plat::Dropdown* list = nullptr;
  draw([&](plat::Scene& s) {
    felt(s);
    chart = &chart_box(s, {3, 2.5f, 0}, 3, 1.5f, 6);
    card(s, "face:3", {-3, 0, 0}, 1);
    under = &card(s, "face:17", {-1, 0, 0}, 2);
    over = &card(s, "face:40", {1, 0.5f, 0}, 3);
    card(s, "back", {4, -1, 0}, 4);
    label = &s.create("Label");
    label->transform.position = {0, -2.5f, 0};
    auto& t = label->add<plat::Text>();
    t.text = "North";
    t.order = 5;
    panel = &s.create("Panel");
    panel->ui = true;
    panel->transform.position = {-4, 2.5f, 0};
    auto& img = panel->add<plat::Image>();
    img.width = 2;
    img.height = 1;
    img.color = {40, 90, 160, 200};
    leave = &dialog(s, "Leave", {-3, 2, 0}, {255, 255, 255, 255});
    leave->active = false;
    auto& title = s.create("Title", leave);
    title.transform.position = {0, 0.5f, 0};
    title.add<plat::Text>().text = "Leave?";
    grow = &s.create("Grows");
    grow->ui = true;
    grow->transform.position = {4, 1.5f, 0};
    grow->transform.scale = {0.3f, 0.3f, 1};
    image_on(s.create("GrowsPanel", grow), "panel", 3, 2, {90, 40, 40, 255});
    deal = &button(s, "Deal", {5, -3, 0}, 2, 0.8f);
    s.create("DealLabel", &deal->object()).add<plat::Text>().text = "Deal";
    auto& box = s.create("Speed");
    box.ui = true;
    box.transform.position = {-1, -3.2f, 0};
    list = &box.add<plat::Dropdown>();
    list->width = 2;
    list->height = 0.5f;
    list->options = {"slow", "fast", "faster"};
  });
  // Each change is made before every one of a few frames: a motion goes on, a setting stays.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"at rest", [] {}},
      {"slides under the card above it", [&] { under->transform.position.x += 0.5f; }},
      {"stops there", [] {}},
      {"lands over the card below it", [&] { under->transform.position = {-2.4f, 0.2f, 0}; }},
      {"rests there on top", [] {}},
      {"leaves its place", [&] { under->transform.position = {-1, -2, 0}; }},
      {"turns a quarter", [&] { under->transform.rotation_z = 90; }},
      {"keeps turning", [&] { under->transform.rotation_z += 7; }},
      {"the top card grows", [&] { over->transform.scale.x = over->transform.scale.y += 0.1f; }},
      {"a label changes", [&] { label->get<plat::Text>()->text = "East"; }},
      {"the chart's line moves", [&] { chart->series[1].values[1] += 0.2f; }},
      {"goes under the panel", [&] { under->transform.position = {-4, 2.3f, 0}; }},
      {"the panel fades", [&] { panel->get<plat::Image>()->color.a -= 30; }},
      {"two cards part from one place", [&] {
         under->transform.position = {-1.2f, 0.2f, 0};
         over->transform.position = {-0.8f, -0.2f, 0};
       }},
      {"and fly apart", [&] {
         under->transform.position.x -= 0.4f, under->transform.position.y += 0.3f;
         over->transform.position.x += 0.4f, over->transform.position.y -= 0.3f;
       }},
      {"a dialog drawn by its children grows", [&] { grow->transform.scale.x = grow->transform.scale.y += 0.15f; }},
      {"a card is hidden", [&] { over->get<plat::Picture>()->visible = false; }},
      {"a dialog opens over the panel", [&] { leave->active = true; }},
      {"a card slides under both", [&] { under->transform.position.x += 0.3f; }},
      {"the panel is raised over the dialog", [&] { plat::open_panel(*panel, {1, 1, 1}, 0); }},
      {"the dialog closes", [&] { leave->active = false; }},
      {"the deck turns four-colour", [&] { four_colour = true; }},
      {"a button is held", [&] { deal->held = true; }},
      {"it is let go and takes the focus", [&] { deal->held = false, deal->focused = true; }},
      {"a list opens", [&] { list->open = true; }},
      {"a card slides under the open list", [&] { under->transform.position = {-1, -3.8f, 0}; }},
      {"another choice is made", [&] { list->selected = 2; }},
      {"the list closes", [&] { list->open = false; }},
      {"the button turns off", [&] { deal->interactable = false; }},
      // Moving over much of the window, the table under it is painted afresh, not copied.
      {"a card grows over most of the table", [&] { under->transform.scale = {9, 9, 1}; }},
      {"and slides while that large", [&] { under->transform.position.x -= 0.4f; }},
      {"and shrinks back", [&] { under->transform.scale = {1, 1, 1}; }},
  };
  for (const auto& [what, change] : steps)
    for (int i = 0; i < 3; ++i) {
      change();
      app_.frame(1.0 / 60);
      const Pixels kept = screen_->read_pixels(), drawn = whole->read_pixels();
      ASSERT_EQ(kept.rgba.size(), drawn.rgba.size());
      std::size_t differ = 0;
      for (std::size_t k = 0; k < kept.rgba.size(); ++k) differ += kept.rgba[k] != drawn.rgba[k];
      EXPECT_EQ(differ, 0u) << what << ", frame " << i;
    }
  app_.set_renderer(nullptr);
  app_.set_picture_style(nullptr);
}

// The screen's own frame drawn whole is the frame of a screen that kept nothing: here the second
// screen that forgets all it kept before each frame. Drawing it leaves the window as it was, and
// the frames after it are drawn as they would have been.
TEST_F(ScreenTest, AFrameDrawnWholeIsTheFrameOfAScreenThatKeptNothing) {
  open();
  auto fresh = screen_that_keeps_nothing();
  ASSERT_TRUE(fresh);
  plat::Object *moving = nullptr, *grows = nullptr;
  plat::Dropdown* list = nullptr;
  draw([&](plat::Scene& s) {
    felt(s);
    card(s, "face:5", {-3, 0, 0}, 1);
    moving = &card(s, "face:44", {0, 0, 0}, 2);
    grows = &dialog(s, "Grows", {3, 1, 0}, {90, 40, 40, 220});
    grows->transform.scale = {0.4f, 0.4f, 1};
    auto& box = s.create("Speed");
    box.ui = true;
    box.transform.position = {-2, -3, 0};
    list = &box.add<plat::Dropdown>();
    list->width = 2;
    list->height = 0.5f;
    list->options = {"slow", "fast"};
  });
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"at rest", [] {}},
      {"a card slides", [&] { moving->transform.position.x += 0.3f; }},
      {"a dialog grows", [&] { grows->transform.scale.x = grows->transform.scale.y += 0.2f; }},
      {"a list opens", [&] { list->open = true; }},
  };
  for (const auto& [what, change] : steps)
    for (int i = 0; i < 3; ++i) {
      change();
      app_.frame(1.0 / 60);
      const Pixels window = screen_->read_pixels();
      const Pixels whole = screen_->draw_whole(*app_.scene());
      EXPECT_TRUE(plat::sdl::difference(whole, fresh->read_pixels()).none()) << what << ", frame " << i;
      EXPECT_TRUE(plat::sdl::difference(window, screen_->read_pixels()).none())
          << what << ", frame " << i << ": drawing it whole changed the window";
      EXPECT_TRUE(plat::sdl::difference(window, fresh->read_pixels()).none()) << what << ", frame " << i;
    }
  app_.set_renderer(nullptr);
}

// Frames of the table that went wrong, each drawn from the still table and the changed boxes
// and compared, pixel for pixel, with the same frame drawn whole.
TEST_F(ScreenTest, TheTableRepaintedWhereItChangedIsTheTableDrawnWhole) {
  open();
  using Step = std::function<void(plat::Scene&)>;
  auto find = [](plat::Scene& s, const char* name) -> plat::Object& { return *s.find_object(name); };
  auto slide = [find](const char* name, float dx, float dy) {
    return [=](plat::Scene& s) {
      plat::Transform& t = find(s, name).transform;
      t.position = {t.position.x + dx, t.position.y + dy, 0};
    };
  };
  const Step still = [](plat::Scene&) {};
  const struct {
    const char* what;
    std::function<void(plat::Scene&)> build;
    std::vector<Step> steps;
  } cases[] = {
      // The boxes of the card's last two frames, joined into one, reach over the note's corner:
      // there the note was drawn again over itself, darker (the strips under the note).
      {"a card slides past the corner of a see-through note",
       [](plat::Scene& s) {
         felt(s);
         auto& c = card(s, "face:20", {-3.62f, -0.47f, 0});
         c.transform.scale = {2, 2, 1};
         dialog(s, "Note", {0, 1, 0}, {40, 90, 160, 200});
       },
       {slide("face:20", 0.7f, -0.7f), slide("face:20", 0.7f, -0.7f), slide("face:20", 0.7f, -0.7f), still}},
      // The hint line goes as a card comes in under the note: the table painted afresh where the
      // two meet reached past what is drawn again, and the note was lost there.
      {"the hint line goes as a card comes in under the note",
       [](plat::Scene& s) {
         felt(s);
         dialog(s, "Note", {0, 2, 0}, {40, 90, 160, 255}).transform.scale = {2, 0.75f, 1};
         auto& hint = s.create("HintText");
         hint.transform.position = {-2.1f, 1.3f, 0};
         auto& t = hint.add<plat::Text>();
         t.text = "Hint: wait";
         t.size = 0.7f;
         t.order = 5;
         card(s, "face:7", {0.5f, 0.9f, 0}).get<plat::Picture>()->visible = false;
       },
       {[find](plat::Scene& s) {
          find(s, "HintText").transform.scale = {0, 0, 1};
          find(s, "face:7").get<plat::Picture>()->visible = true;
        },
        still, still}},
      // A panel painted once at one scale is not the panel of the same size at another: its
      // border and corners are as wide as units, not as a share of its size.
      {"a panel of one size shows at another scale",
       [](plat::Scene& s) {
         felt(s);
         dialog(s, "Small", {0, 0, 0}, {200, 200, 200, 255});
         dialog(s, "Large", {0, 0, 0}, {200, 200, 200, 255}).active = false;
       },
       {still,
        [find](plat::Scene& s) {
          find(s, "Small").active = false;
          plat::Object& large = find(s, "Large");
          large.active = true;
          large.get<plat::Image>()->width = 6;
          large.get<plat::Image>()->height = 4;
          large.transform.scale = {0.5f, 0.5f, 1};
        },
        still, still}},
  };
  for (const auto& [what, build, steps] : cases) {
    draw(build);
    // What stands still is kept from the second frame on, a dialog from its fourth.
    for (int i = 0; i < 4; ++i) redraw();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      steps[i](*app_.scene());
      app_.frame(1.0 / 60);
      const plat::sdl::PixelDifference d =
          plat::sdl::difference(screen_->read_pixels(), screen_->draw_whole(*app_.scene()));
      EXPECT_TRUE(d.none()) << what << ", frame " << i << ": " << d.describe();
    }
  }
}

TEST(WindowPlace, ARememberedPlaceCountsOnlyWhereTheWholeWindowFitsOnOneDisplay) {
  using plat::sdl::WindowPlace;
  // The usable parts of two displays side by side, the first under a 32-pixel panel.
  const std::vector<WindowPlace> two = {{0, 32, 1920, 1048}, {1920, 0, 1280, 1024}};
  const struct {
    WindowPlace window;
    bool fits;
  } cases[] = {
      {{100, 100, 1280, 720}, true},
      {{2200, 100, 800, 600}, true},     // on the second display
      {{0, 32, 1920, 1048}, true},       // the whole of the first
      {{640, 360, 1280, 720}, true},     // in the first one's bottom right corner
      {{641, 360, 1280, 720}, false},    // a pixel past its right edge
      {{640, 361, 1280, 720}, false},    // a pixel below its bottom
      {{3300, 100, 800, 600}, false},    // right of both
      {{-1200, 100, 1280, 720}, false},  // mostly off the left
      {{-500, 100, 1280, 720}, false},   // half off
      {{-128, 56, 1280, 720}, false},    // a little off the left, as centred on a smaller display
      {{100, 20, 800, 600}, false},      // its top under the panel
      {{100, 1070, 800, 600}, false},    // below the bottom
      {{1400, 300, 800, 600}, false},    // across both
      {{0, 0, 3200, 1080}, false},       // larger than either
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::sdl::fits_on(c.window, two), c.fits) << c.window.x << "," << c.window.y;
  EXPECT_FALSE(plat::sdl::fits_on({0, 0, 800, 600}, {})) << "no display at all";
}

}  // namespace
namespace {
// The game-over dialog grows from nothing over the last score card. At its first sizes it is far
// under a pixel, with no box to be redrawn in: the chart's lines, a pixel and a half thick at any
// length, painted a dot of West's colour in the middle of the frame drawn whole.
TEST_F(ScreenTest, ADialogFarUnderAPixelPaintsNothingOfItsChart) {
  open(783, 366);
  for (const float first_size : {1.2e-4f, 3e-4f, 8e-4f, 1.5e-3f}) {
    draw([](plat::Scene& s) {
      felt(s);
      dialog(s, "ScoreCard", {0, 0, 0}, {20, 25, 35, 255});
      plat::Chart& chart = *build_game_over(s).chart;
      chart.low = -200;
      chart.high = 220;
      chart.series.clear();
      for (std::size_t seat = 0; seat < 4; ++seat) {
        plat::Chart::Series line{{0.0f}, scores::kSeatColors[seat], false};
        for (int deal = 1; deal <= 12; ++deal)
          line.values.push_back(static_cast<float>((static_cast<int>(seat) * 37 + deal * 53) % 400 - 180));
        chart.series.push_back(line);
      }
    });
    for (int i = 0; i < 4; ++i) redraw();
    app_.scene()->find_object("gameOverDialog")->transform.scale = {first_size, first_size, 1};
    app_.frame(1.0 / 60);
    const plat::sdl::PixelDifference d =
        plat::sdl::difference(screen_->read_pixels(), screen_->draw_whole(*app_.scene()));
    EXPECT_TRUE(d.none()) << "at " << first_size << " of its size: " << d.describe();
  }
}
}  // namespace
