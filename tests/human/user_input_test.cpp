#include <gtest/gtest.h>

#include "human_table.h"

namespace {

using human_test::HumanTable;
using UserInputTest = HumanTable;

constexpr plat::Vec3 kEmptyTable{3, 2, 0};

TEST_F(UserInputTest, ATouchWithInputOffOrOnNothingHasNoEffectAndWritesNoLogLine) {
  struct Case {
    bool input_on;
    bool on_card;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "input " << c.input_on << ", on a card " << c.on_card);
    plat::Object& card = hand_card("H05", static_cast<int>(gc->yourCards.size()), -7.6f);
    gc->input_enabled = c.input_on;
    const std::size_t lines = game.log().size();
    game.tap(c.on_card ? card.world_position() : kEmptyTable);
    game.run_for(0.2);
    EXPECT_EQ(game.log().size(), lines);
    EXPECT_TRUE(gc->cardsOnBoard.empty());
    EXPECT_EQ(gc->input_enabled, c.input_on);
    EXPECT_EQ(shown_scale("msgBox"), 0);
  }
}

TEST_F(UserInputTest, AnAllowedCardIsHandedToTheTrickLoop) {
  plat::Object& card = hand_card("H05", 0, -7.6f);
  hand_card("C03", 1, -6.55f);
  gc->input_enabled = true;
  game.tap(card.world_position());
  EXPECT_FALSE(gc->input_enabled);  // cleared before the throw starts
  EXPECT_TRUE(log_has("Card=H05"));
  game.run_for(0.1);
  EXPECT_EQ(gc->cardsOnBoard, card_codes::Cards{"1H05"});
  EXPECT_EQ(gc->round_color, "H");
  EXPECT_EQ(game.log_count("plyare=1, card=H05"), 1u);
}

TEST_F(UserInputTest, ARefusedCardShowsTheMessageAndTheNextTouchCanStillPlay) {
  plat::Object& club = hand_card("C03", 0, -7.6f);
  plat::Object& heart = hand_card("H05", 1, -6.55f);
  gc->cardsOnBoard = {"2H09"};
  gc->round_color = "H";
  gc->input_enabled = true;

  game.tap(club.world_position());
  game.run_for(0.6);
  EXPECT_EQ(game.text_of("msgBoxTitle"), "Error");
  EXPECT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");
  EXPECT_EQ(box->msg_mrk, 1);
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
  EXPECT_TRUE(gc->input_enabled);
  EXPECT_EQ(gc->cardsOnBoard, card_codes::Cards{"2H09"});

  game.tap(heart.world_position());  // the box is still up
  game.run_for(0.1);
  EXPECT_EQ(gc->cardsOnBoard, (card_codes::Cards{"2H09", "1H05"}));
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
}

TEST_F(UserInputTest, ASecondAllowedTouchDuringTheThrowDoesNothing) {
  plat::Object& first = hand_card("H05", 0, -7.6f);
  plat::Object& second = hand_card("H09", 1, -6.55f);
  gc->input_enabled = true;
  game.tap(first.world_position());
  game.tap(second.world_position());
  game.run_for(0.1);
  EXPECT_EQ(gc->cardsOnBoard, card_codes::Cards{"1H05"});
  EXPECT_EQ(game.log_count("Card="), 1u);
  EXPECT_FALSE(log_has("Card=H09"));
}

TEST_F(UserInputTest, TheSlotTagGoesWithTheCardObjectNotItsPlace) {
  plat::Object& a = hand_card("C03", 0, -7.6f);
  plat::Object& b = hand_card("H05", 1, -6.55f);
  // The hand is laid out again: the two cards change places.
  std::swap(a.transform.position, b.transform.position);
  gc->input_enabled = true;
  game.tap({-7.6f, -4, 0});
  game.run_for(0.1);
  EXPECT_EQ(gc->cardsOnBoard, card_codes::Cards{"1H05"});
}

struct StaleTag {
  std::string tag;
  card_codes::Cards board_after;
};

struct StaleSlotTagTest : HumanTable, ::testing::WithParamInterface<StaleTag> {};

TEST_P(StaleSlotTagTest, OffersTheHandCardThatCarriesTheTagOrNothing) {
  hand_card("C03", 0, -7.6f);
  hand_card("H05", 1, -6.55f);
  // A card of an earlier deal, now in a computer seat's pile, still carries a slot tag.
  plat::Object& old = table_card("S14", {5.6f, 3.0f, 0});
  old.tag = GetParam().tag;
  gc->input_enabled = true;
  game.tap(old.world_position());
  game.run_for(0.1);
  EXPECT_EQ(gc->cardsOnBoard, GetParam().board_after);
  EXPECT_EQ(game.log_count("Card="), GetParam().board_after.size());
}

INSTANTIATE_TEST_SUITE_P(Tags, StaleSlotTagTest,
                         ::testing::Values(StaleTag{"Card1", {"1H05"}},  // the hand card dealt second
                                           StaleTag{"Card7", {}},        // no hand card carries it any more
                                           StaleTag{"", {}}));           // never dealt to the human seat

}  // namespace
