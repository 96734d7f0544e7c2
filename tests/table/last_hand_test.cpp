/*
 * Tests the last-trick viewer, which turns entries of seat digit, suit letter and two-digit rank
 * into card faces and seat labels. Opening it holds play and takes card input; closing releases
 * the hold at once, while input that was taken comes back about a second later. The run times in
 * these tests are chosen to fall on either side of that delay.
 */
#include <gtest/gtest.h>

#include "panel_table.h"

namespace {

using LastHandTest = table_test::PanelTable;

TEST_F(LastHandTest, OpeningHoldsPlayAndShowsEachCardOfTheLastTrickAtItsSeat) {
  viewer->last_hand_cards = {"4D10", "1H05", "2S14", "3C02"};
  gc->card_input().ask(game.app().frame_count());
  viewer->show_last_hand();
  EXPECT_TRUE(gc->viewer_open());
  EXPECT_FALSE(gc->input_enabled());
  EXPECT_EQ(game.audio().count("tap"), 1u);
  // A face number is 13 times the suit, counted clubs, diamonds, hearts, spades from 0, plus the
  // rank less two. Seats 1 to 4 are Self, West, North and East, so 1H05 gives 26 + 3 = 29 and 4D10
  // gives 13 + 8 = 21.
  EXPECT_EQ(picture("lcardSelf").image, "face:29");
  EXPECT_EQ(picture("lcardWest").image, "face:51");
  EXPECT_EQ(picture("lcardNorth").image, "face:0");
  EXPECT_EQ(picture("lcardEast").image, "face:21");
  for (const char* name : {"lcardSelf", "lcardWest", "lcardNorth", "lcardEast"}) EXPECT_TRUE(picture(name).visible);
  EXPECT_TRUE(game.log_has("cd no1=29"));
  EXPECT_EQ(game.log_count("cd no1="), 1u);

  game.run_for(1.0);
  EXPECT_EQ(game.named("lastHandPanel")->transform.scale, (plat::Vec3{160, 160, 1}));
  // West sits on the right of the table, East on the left.
  EXPECT_GT(game.named("lcardWest")->world_position().x, game.named("lcardSelf")->world_position().x);
  EXPECT_LT(game.named("lcardEast")->world_position().x, game.named("lcardSelf")->world_position().x);
  EXPECT_GT(game.named("lcardNorth")->world_position().y, game.named("lcardSelf")->world_position().y);
  EXPECT_FLOAT_EQ(game.named("lcardSelf")->world().scale.x, 1);  // the content is in world units
}

TEST_F(LastHandTest, OddEntriesFallBackToTheTwoOfTheSuitOrChangeNothing) {
  struct Case {
    const char* entry;
    const char* picture;
    const char* image;
  };
  // Rank 15 and a missing rank count as a two: 39 for spades, 26 for hearts. An unknown suit
  // letter counts as clubs but keeps its rank, so X14 gives 12. Seat 5 matches no picture, so the
  // one checked keeps its 7.
  for (const Case c : {Case{"2S15", "lcardWest", "face:39"}, Case{"3H", "lcardNorth", "face:26"},
                       Case{"4X14", "lcardEast", "face:12"}, Case{"5S14", "lcardSelf", "face:7"}}) {
    SCOPED_TRACE(c.entry);
    for (const char* name : {"lcardSelf", "lcardWest", "lcardNorth", "lcardEast"})
      game.named(name)->get<plat::Picture>()->image = "face:7";
    viewer->last_hand_cards = {c.entry};
    viewer->show_last_hand();
    EXPECT_EQ(picture(c.picture).image, c.image);
  }
}

TEST_F(LastHandTest, WithNoTrickYetThePanelOpensAndThePicturesKeepWhatTheyShowed) {
  game.named("lcardWest")->get<plat::Picture>()->image = "face:44";
  viewer->show_last_hand();
  EXPECT_TRUE(gc->viewer_open());
  EXPECT_EQ(picture("lcardWest").image, "face:44");
  EXPECT_EQ(picture("lcardSelf").image, "back");
  EXPECT_TRUE(picture("lcardSelf").visible);
}

TEST_F(LastHandTest, ClosingLetsPlayGoOnAtOnceAndGivesInputBackOnlyWhenItWasTakenFromYou) {
  struct Case {
    const char* when;
    bool input_at_open;
    bool input_a_second_later;
  };
  for (const Case c : {Case{"your turn", true, true}, Case{"a computer seat's turn", false, false}}) {
    SCOPED_TRACE(c.when);
    if (c.input_at_open) gc->card_input().ask(game.app().frame_count()); else gc->card_input().answered();
    viewer->show_last_hand();
    game.run_for(1.0);
    ASSERT_TRUE(game.press("LastHandBackButton"));
    EXPECT_FALSE(gc->viewer_open());
    // One tap for opening and one for closing; the list is cleared after each case because both
    // share one table.
    EXPECT_EQ(game.audio().count("tap"), 2u);
    game.run_for(0.9);
    EXPECT_FALSE(gc->input_enabled());
    game.run_for(0.2);
    EXPECT_EQ(gc->input_enabled(), c.input_a_second_later);
    EXPECT_FLOAT_EQ(scale_of("lastHandPanel"), 0);
    game.audio().played.clear();
  }
}

TEST_F(LastHandTest, OpenedAgainBeforeTheInputCameBackTheEarlierGiveBackIsDropped) {
  gc->card_input().ask(game.app().frame_count());
  viewer->show_last_hand();
  game.run_for(1.0);
  viewer->close_last_hand();
  game.run_for(0.5);
  // The first give-back falls due at about 2.0 seconds; the panel reopens at 1.5 and the check
  // comes at 2.5. Input is already off at this opening, so what is owed must carry over from the
  // first.
  viewer->show_last_hand();
  game.run_for(1.0);  // the first closing's give-back falls due while open again
  EXPECT_FALSE(gc->input_enabled());
  EXPECT_TRUE(gc->viewer_open());

  viewer->close_last_hand();
  game.run_for(1.1);
  EXPECT_TRUE(gc->input_enabled());  // still owed to you: the second closing gives it back
}

TEST_F(LastHandTest, TheTrickLoopWaitsWhileOpenAndAsksYouSoonAfterClosing) {
  viewer->show_last_hand();
  gc->start_sequence(gc->continue_play(rules::Seat::You));
  game.run_for(2.0);
  EXPECT_FALSE(gc->input_enabled());
  viewer->close_last_hand();
  // This is shorter than the viewer's own one-second give-back, so the input seen here comes from
  // the waiting trick loop.
  game.run_for(0.25);
  EXPECT_TRUE(gc->input_enabled());
}

}  // namespace

namespace {

TEST_F(LastHandTest, EachCardCarriesItsSeatsNameAndTheWinnerIsMarked) {
  struct Case {
    std::vector<std::string> trick;
    const char* winner;  // the label that says it took the trick
  };
  // Entries stand in the order played, so the first sets the suit led. In the second trick the ace
  // of hearts loses to the ten of clubs, being neither a club nor a spade.
  const Case cases[] = {
      {{"4D10", "1H05", "2S14", "3C02"}, "lnameWest"},   // the only spade
      {{"3C02", "4C10", "1H14", "2C09"}, "lnameEast"},   // the highest of the suit led
      {{"1H05", "2H09", "3S02", "4S03"}, "lnameEast"},   // the higher of two spades
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    viewer->last_hand_cards = c.trick;
    viewer->show_last_hand();
    const std::pair<const char*, const char*> names[] = {
        {"lnameSelf", "You"}, {"lnameWest", "West"}, {"lnameNorth", "North"}, {"lnameEast", "East"}};
    for (const auto& [object, seat] : names) {
      // The panel is not closed between cases, so West must lose the mark it got from the first
      // trick.
      const bool won = std::string(object) == c.winner;
      EXPECT_EQ(game.text_of(object), std::string(seat) + (won ? " took it" : "")) << object;
      EXPECT_EQ(game.named(object)->get<plat::Text>()->bold, won) << object;
    }
  }
}

}  // namespace
