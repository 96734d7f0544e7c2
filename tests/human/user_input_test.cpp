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

// A trick on the table, and the message box's panel over it. Each table card carries the slot tag
// of a card still in the hand, as cards of an earlier deal do.
struct OnlyTheCurrentHand : HumanTable {
  std::vector<plat::Object*> trick;
  void SetUp() override {
    HumanTable::SetUp();
    hand_card("C03", 0, -7.6f);
    hand_card("H05", 1, -6.55f);
    hand_card("H09", 2, -5.5f);
    hand_card("S02", 3, -4.45f);
    const plat::Vec3 places[] = {{0, -0.3f, 1}, {1.5f, 0.7f, 1}, {0, 1.83f, 1}, {-1.2f, 0.7f, 1}};
    const char* codes[] = {"D07", "D09", "D11", "D13"};
    for (int i = 0; i < 4; ++i) {
      plat::Object& card = table_card(codes[i], places[i]);
      card.tag = "Card" + std::to_string(i);
      trick.push_back(&card);
    }
    gc->input_enabled = true;
  }
  void expect_nothing_played() {
    game.run_for(0.6);
    EXPECT_TRUE(gc->cardsOnBoard.empty());
    EXPECT_TRUE(gc->input_enabled);
    EXPECT_EQ(gc->yourCards.size(), 4u);
    EXPECT_EQ(game.log_count("Card="), 0u);
  }
};

TEST_F(OnlyTheCurrentHand, ATapOnACardOfTheTrickOnTheTablePlaysNothing) {
  for (plat::Object* card : trick) {
    SCOPED_TRACE(card->name);
    game.tap(card->world_position());
    expect_nothing_played();
    EXPECT_EQ(shown_scale("msgBox"), 0);
  }
}

TEST_F(OnlyTheCurrentHand, ATapOnTheMessageBoxPanelPlaysNothingUnderIt) {
  box->show_msg_box("Error", "Wrong Card Selected", 1);
  game.run_for(0.6);
  // North's card of the trick reaches up under the panel's lower edge, below its OK button.
  const plat::Vec3 on_panel{0.3f, 2.08f, 0};
  ASSERT_EQ(game.scene().ui_root_at(on_panel), game.named("msgBox"));
  ASSERT_EQ(game.scene().control_at(on_panel), nullptr);
  game.tap(on_panel);
  expect_nothing_played();
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
  EXPECT_EQ(game.audio().count("tap"), 0u);  // nor was its OK pressed
}

TEST_F(OnlyTheCurrentHand, AFaceDownCardOfTheHandCannotBeChosen) {
  gc->yourCards[2]->get<Selectable>()->faceup = false;
  game.tap(gc->yourCards[2]->world_position());
  expect_nothing_played();
  // A face-up card beside it still plays.
  game.tap(gc->yourCards[1]->world_position());
  game.run_for(0.1);
  EXPECT_EQ(gc->cardsOnBoard, card_codes::Cards{"1H05"});
}

}  // namespace
