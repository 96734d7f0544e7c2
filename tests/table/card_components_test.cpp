/*
 * Checks the parts that draw and turn one card: the curve, the face lookup by name, the flip
 * sequences and the card template. The fixture builds a small scene with 52 numbered faces and the
 * template, from which the tests clone their cards. Flips run on the scene's scheduler, so a test
 * starts one, advances game time and watches faceup, the picture or the scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/game_controller.h"
#include "platform/core/ui.h"
#include "scenes/game_parts.h"
#include "support/headless_game.h"
#include "table/card_components.h"
#include "table/curve.h"

namespace {

// 0.25 lies half-way between (0, 1) and (0.5, 0), giving 0.5; 0.9 is four fifths of the way from
// (0.5, 0) to (1, 1), giving 0.8. A curve without keys reads 0, and one with a single key holds
// its value.
TEST(CurveTest, ReadsStraightLinesBetweenKeysAndHoldsTheEndsOutside) {
  const Curve curve({{1.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.0f}});  // keys out of order on purpose
  struct Case {
    float t, value;
  };
  for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{0.25f, 0.5f}, Case{0.5f, 0}, Case{0.9f, 0.8f}, Case{1, 1},
                       Case{3, 1}}) {
    EXPECT_NEAR(curve.sample(c.t), c.value, 1e-6) << "t=" << c.t;
  }
  EXPECT_EQ(Curve{}.sample(0.3f), 0);
  EXPECT_EQ(Curve({{0.2f, 0.7f}}).sample(0.9f), 0.7f);
}

// The empty start keeps the controller from running its own opening, so the tests alone move the
// cards.
struct QuietController : GameControllerScript {
  void start() override {}
};

struct CardTest : ::testing::Test {
  support::HeadlessGame game;
  QuietController* gc = nullptr;
  plat::Object* tmpl = nullptr;
  Flipper* flipper = nullptr;

  void SetUp() override {
    game.app().register_scene(0, "table", [this](plat::Scene& s) {
      gc = &s.create("GameController").add<QuietController>();
      auto& faces = s.create("CardFaces").add<CardFaces>();
      for (int i = 0; i < 52; ++i) faces.pictures.push_back("face:" + std::to_string(i));
      tmpl = &build_card_template(s);
      flipper = tmpl->get<Flipper>();
    });
    game.app().load(0);
  }
  plat::Object& card(const std::string& name) {
    plat::Object& c = game.scene().clone(*tmpl, {0, 0, 0});
    c.name = name;
    return c;
  }
  static bool faceup(const plat::Object& c) { return c.get<Selectable>()->faceup; }
  static const std::string& shown(const plat::Object& c) { return c.get<plat::Picture>()->image; }

  // Game time from the start of a flip to its end.
  double run_to_end(std::uint64_t id) {
    const double start = game.app().now();
    EXPECT_TRUE(game.run_until([&] { return !game.scene().scheduler().alive(id); }, 5.0));
    return game.app().now() - start;
  }
};

// A face number is 13 per suit in the order C, D, H, S plus the rank less 2: H10 is 26 + 8 = 34. A
// name that is no card keeps the card_face cloned from the template, which is why that is set
// before a card is made.
TEST_F(CardTest, ACardShowsItsFaceByPackOrderOrTheBackWhenFaceDown) {
  struct Case {
    std::string name, face;
  };
  tmpl->get<UpdateSprite>()->card_face = "template-face";
  const Case cases[] = {{"C02", "face:0"},  {"C14", "face:12"}, {"D02", "face:13"},
                        {"S14", "face:51"}, {"H10", "face:34"}, {"joker", "template-face"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::Object& obj = card(c.name);
    game.step();
    EXPECT_EQ(shown(obj), c.face);
    obj.get<Selectable>()->faceup = false;
    game.step();
    EXPECT_EQ(shown(obj), "back");
  }
}

TEST_F(CardTest, AFlipShowsTheBackUntilHalfWayAndEndsFaceUp) {
  plat::Object& c = card("S14");
  game.step();
  ASSERT_TRUE(faceup(c));
  const double start = game.app().now();
  // start_sequence runs the flip up to its first wait at once, so the card is face down before a
  // frame passes.
  const std::uint64_t id = flipper->start_sequence(flipper->flip(&c, "", ""));
  EXPECT_FALSE(faceup(c));  // from the first step
  double turned_at = -1;
  float narrowest = 1;
  while (game.scene().scheduler().alive(id) && game.app().now() - start < 2) {
    game.step();
    if (turned_at < 0 && faceup(c)) turned_at = game.app().now() - start;
    if (turned_at < 0) {
      EXPECT_EQ(shown(c), "back");
    }
    narrowest = std::min(narrowest, c.transform.scale.x);
  }
  EXPECT_FALSE(game.scene().scheduler().alive(id));
  // t passes 0.5 a quarter of a second into a flip of 0.5 s.
  EXPECT_NEAR(turned_at, 0.25, 0.03);
  EXPECT_LT(narrowest, 0.1f);
  EXPECT_TRUE(faceup(c));
  EXPECT_EQ(shown(c), "face:51");
  EXPECT_GT(c.transform.scale.x, 0.9f);  // the last scale is the curve's at the last t not above 1
  EXPECT_FLOAT_EQ(c.transform.scale.y, 1);
}

// The plain flip follows duration; flip_before_throw takes 0.5 s for durations of 0.1, 0.5 and 2.
TEST_F(CardTest, AFlipLastsItsDurationAndTheThrowFlipHalfASecondWhatever) {
  struct Case {
    bool throw_flip;
    float duration;
    double lasts;
  };
  for (const Case k : {Case{false, 0.5f, 0.5}, Case{false, 1.2f, 1.2}, Case{true, 0.5f, 0.5}, Case{true, 2.0f, 0.5},
                       Case{true, 0.1f, 0.5}}) {
    SCOPED_TRACE(testing::Message() << "throw " << k.throw_flip << ", duration " << k.duration);
    flipper->duration = k.duration;
    plat::Object& c = card("H05");
    c.get<Selectable>()->faceup = false;
    const std::uint64_t id = flipper->start_sequence(k.throw_flip ? flipper->flip_before_throw(&c)
                                                                  : flipper->flip(&c, "back", "face"));
    EXPECT_NEAR(run_to_end(id), k.lasts, 0.05);
    EXPECT_TRUE(faceup(c));
  }
}

// The flips start at 0 and 0.1 s. At 0.4 s both are past half-way and the card is forced down, yet
// it must be up by 0.45 s, so turning it up once at the middle would not be enough.
TEST_F(CardTest, ACardTurnedFaceDownDuringAFlipIsTurnedUpAgain) {
  plat::Object& c = card("D07");
  const std::uint64_t first = flipper->start_sequence(flipper->flip(&c, "", ""));
  game.run_for(0.1);
  const std::uint64_t second = flipper->start_sequence(flipper->flip(&c, "", ""));
  game.run_for(0.3);  // the first has passed half-way
  c.get<Selectable>()->faceup = false;
  game.run_for(0.05);
  EXPECT_TRUE(faceup(c));
  run_to_end(first);
  run_to_end(second);
  EXPECT_TRUE(faceup(c));
}

TEST_F(CardTest, TurningCardsOverStartsAFlipRunByTheTemplatesFlipper) {
  plat::Object& c = card("C09");
  c.get<Selectable>()->faceup = false;
  gc->flipper = flipper;
  gc->flipcards({&c});
  // The owner is the template's flipper, although the controller asked for the flip and the card
  // is a clone.
  EXPECT_EQ(game.scene().scheduler().owners(), std::vector<plat::Component*>{flipper});
  game.run_for(0.6);
  EXPECT_TRUE(faceup(c));
}

TEST_F(CardTest, TheTemplateCarriesAPictureAndAColliderTheSizeOfACard) {
  plat::Object& c = card("S02");
  const auto* pic = c.get<plat::Picture>();
  const auto* col = c.get<plat::Collider>();
  ASSERT_TRUE(pic && col);
  EXPECT_EQ(pic->image, "back");
  EXPECT_FLOAT_EQ(col->width, 1.0f);
  EXPECT_FLOAT_EQ(col->height, 1.4f);
  // The card is centred at the origin, so this point is just inside its half sizes of 0.5 and 0.7.
  EXPECT_EQ(game.scene().hit_test({0.45f, 0.65f, 0}), &c);
  EXPECT_TRUE(c.get<Selectable>()->faceup);
}

}  // namespace
