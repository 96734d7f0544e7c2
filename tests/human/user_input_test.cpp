#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "human_table.h"
#include "shell/table_settings.h"

namespace {

using human_test::HumanTable;
using UserInputTest = HumanTable;

constexpr plat::Vec3 kEmptyTable{3, 2, 0};

TEST_F(UserInputTest, ATouchWithInputOffOrOnNothingHasNoEffectAndWritesNoLogLine) {
  struct Case {
    bool input_on;
    bool on_card;
    const char* card;
  };
  for (const Case c : {Case{false, true, "H05"}, Case{true, false, "H06"}}) {
    SCOPED_TRACE(testing::Message() << "input " << c.input_on << ", on a card " << c.on_card);
    plat::Object& card = hand_card(c.card, static_cast<int>(gc->state.deal.hand(rules::Seat::You).size()), -7.6f);
    if (c.input_on) gc->card_input().ask(game.app().frame_count()); else gc->card_input().answered();
    const std::size_t lines = game.log().size();
    game.tap(c.on_card ? card.world_position() : kEmptyTable);
    game.run_for(0.2);
    EXPECT_EQ(game.log().size(), lines);
    EXPECT_TRUE(gc->state.board.empty());
    EXPECT_EQ(gc->input_enabled(), c.input_on);
    EXPECT_EQ(shown_scale("msgBox"), 0);
  }
}

TEST_F(UserInputTest, AnAllowedCardIsHandedToTheTrickLoop) {
  plat::Object& card = hand_card("H05", 0, -7.6f);
  hand_card("C03", 1, -6.55f);
  gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
  game.tap(card.world_position());
  EXPECT_FALSE(gc->input_enabled());  // cleared before the throw starts
  EXPECT_TRUE(log_has("Card=H05"));
  game.run_for(0.1);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), card_codes::Cards{"1H05"});
  EXPECT_EQ(gc->state.deal.led_suit(), rules::Suit::Hearts);
  EXPECT_EQ(game.log_count("plyare=1, card=H05"), 1u);
}

// A touch or a key counts for what showed when it was made: made while the frame before the human's
// turn showed, it plays nothing, though the turn has come by the frame that takes it in.
TEST_F(UserInputTest, ATouchOrKeyMadeBeforeYourTurnShowedPlaysNothing) {
  struct Case {
    const char* what;
    bool touch;
    int frames_before_the_turn;
    bool plays;
  };
  const Case cases[] = {{"a touch made a frame before", true, 1, false},
                        {"a touch made two frames before", true, 2, false},
                        {"Enter made a frame before", false, 1, false},
                        {"a touch made as the turn showed", true, 0, true},
                        {"Enter made as the turn showed", false, 0, true}};
  int dealt = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "H0" + std::to_string(2 + dealt);
    plat::Object& card = hand_card(code, dealt, -7.6f + 1.05f * static_cast<float>(dealt));
    ++dealt;
    trick_to_follow({});
    game.run_for(0.1);
    gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
    ASSERT_TRUE(gc->input_enabled());
    const std::int64_t made = game.app().frame_count() - c.frames_before_the_turn;
    if (c.touch) {
      game.tap(card.world_position(), made);
    } else {
      game.app().input().push_key({plat::Key::enter, 0, made});
      game.step();
    }
    game.run_for(0.5);
    EXPECT_EQ(gc->state.board.size(), c.plays ? 1u : 0u);
    EXPECT_EQ(gc->input_enabled(), !c.plays);
    if (!c.plays) gc->play_human_card(typed_cards::card(code));  // ends the turn for the next case
    game.run_for(0.5);
  }
}

TEST_F(UserInputTest, ARefusedCardShowsTheMessageAndTheNextTouchCanStillPlay) {
  plat::Object& club = hand_card("C03", 0, -7.6f);
  plat::Object& heart = hand_card("H05", 1, -6.55f);
  trick_to_follow({"4H09"});
  gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked

  game.tap(club.world_position());
  game.run_for(0.6);
  EXPECT_EQ(game.text_of("msgBoxTitle"), "Error");
  EXPECT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");
  EXPECT_EQ(box->msg_mrk, 1);
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
  EXPECT_TRUE(gc->input_enabled());
  EXPECT_EQ(card_codes::entries_of(gc->state.board), card_codes::Cards{"4H09"});

  game.tap(heart.world_position());  // the box is still up
  game.run_for(0.1);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), (card_codes::Cards{"4H09", "1H05"}));
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
}

TEST_F(UserInputTest, ASecondAllowedTouchDuringTheThrowDoesNothing) {
  plat::Object& first = hand_card("H05", 0, -7.6f);
  plat::Object& second = hand_card("H09", 1, -6.55f);
  gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
  game.tap(first.world_position());
  game.tap(second.world_position());
  game.run_for(0.1);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), card_codes::Cards{"1H05"});
  EXPECT_EQ(game.log_count("Card="), 1u);
  EXPECT_FALSE(log_has("Card=H09"));
}

TEST_F(UserInputTest, TheSlotTagGoesWithTheCardObjectNotItsPlace) {
  plat::Object& a = hand_card("C03", 0, -7.6f);
  plat::Object& b = hand_card("H05", 1, -6.55f);
  // The hand is laid out again: the two cards change places.
  std::swap(a.transform.position, b.transform.position);
  gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
  game.tap({-7.6f, -4, 0});
  game.run_for(0.1);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), card_codes::Cards{"1H05"});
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
    gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
  }
  void expect_nothing_played() {
    game.run_for(0.6);
    EXPECT_TRUE(gc->state.board.empty());
    EXPECT_TRUE(gc->input_enabled());
    EXPECT_EQ(gc->state.deal.hand(rules::Seat::You).size(), 4u);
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
  hand_objects()[2]->get<Selectable>()->faceup = false;
  game.tap(hand_objects()[2]->world_position());
  expect_nothing_played();
  // A face-up card beside it still plays.
  game.tap(hand_objects()[1]->world_position());
  game.run_for(0.1);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), card_codes::Cards{"1H05"});
}

}  // namespace

namespace {

// The hand row of the positions below: two hearts, a club, a spade.
struct PlayableCards : HumanTable {
  const std::vector<std::string> codes{"H05", "C03", "H12", "S02"};
  void SetUp() override {
    HumanTable::SetUp();
    for (std::size_t k = 0; k < codes.size(); ++k)
      hand_card(codes[k], static_cast<int>(k), -7.6f + 1.05f * static_cast<float>(k));
  }
  std::vector<std::string> dimmed() {
    std::vector<std::string> out;
    for (plat::Object* card : hand_objects())
      if (card->get<plat::Picture>()->tint != plat::colors::white) out.push_back(card->name);
    return out;
  }
};

TEST_F(PlayableCards, TheDimmedCardsAreExactlyTheRefusedOnes) {
  struct Case {
    std::vector<std::string> board;
    std::optional<rules::Suit> led;
    std::vector<std::string> dimmed;
  };
  const Case cases[] = {
      {{}, std::nullopt, {}},                                  // a lead: anything goes
      {{"4H09"}, rules::Suit::Hearts, {"C03", "S02"}},         // hearts held: only hearts
      {{"3C09", "4S04"}, rules::Suit::Clubs, {"H05", "H12", "S02"}},  // one club: that club
      {{"4D09"}, rules::Suit::Diamonds, {}},                   // void in the led suit: anything goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.board.size() << " on the board, " << c.dimmed.size() << " refused");
    trick_to_follow(c.board);
    ASSERT_EQ(gc->state.deal.led_suit(), c.led);
    gc->card_input().ask(game.app().frame_count());
    game.run_for(0.05);
    EXPECT_EQ(dimmed(), c.dimmed);
    for (const std::string& code : codes)
      EXPECT_EQ(std::find(c.dimmed.begin(), c.dimmed.end(), code) != c.dimmed.end(),
                !game.find<UserInput>()->validate_card(code)) << code;
  }
}

TEST_F(PlayableCards, NothingIsDimmedWhileAnotherSeatPlaysOrWithTheSettingOff) {
  trick_to_follow({"4H09"});
  gc->card_input().ask(game.app().frame_count());
  game.run_for(0.05);
  ASSERT_EQ(dimmed(), (std::vector<std::string>{"C03", "S02"}));
  gc->card_input().answered();  // the card is on its way; the others play
  game.run_for(0.05);
  EXPECT_TRUE(dimmed().empty());
  gc->card_input().ask(game.app().frame_count());
  table_settings::set(game.app(), table_settings::kShowPlayable, false);
  game.run_for(0.05);
  EXPECT_TRUE(dimmed().empty());
}

TEST_F(PlayableCards, ARefusedCardSaysWhyAndAMessageWithoutAReasonShowsNone) {
  trick_to_follow({"4H09"});
  gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
  game.tap(game.named("C03")->world_position());
  game.run_for(0.6);
  EXPECT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");
  EXPECT_EQ(game.text_of("msgBoxReason"), "You must follow hearts.");
  box->close_msg_box();
  box->show_msg_box("Title", "Detail", 0);
  EXPECT_EQ(game.text_of("msgBoxReason"), "");
}

}  // namespace

namespace {

TEST_F(PlayableCards, AHoveredPlayableCardLiftsAndARefusedOneDoesNot) {
  trick_to_follow({"4H09"});
  gc->start_sequence(gc->continue_play(rules::Seat::You));  // the human seat is asked
  plat::Object& heart = *game.named("H12");
  plat::Object& club = *game.named("C03");
  const float row = heart.transform.position.y;
  // The lower part of the card, which the lifted card leaves: it stays up, with no flicker.
  const plat::Vec3 low_on_heart{heart.world_position().x + 0.1f, row - 0.6f, 0};
  game.hover(low_on_heart);
  for (int frame = 0; frame < 3; ++frame) {
    game.step();
    EXPECT_EQ(game.find<UserInput>()->lifted(), &heart);
    EXPECT_GT(heart.transform.position.y, row);
  }
  game.hover(club.world_position());
  EXPECT_EQ(game.find<UserInput>()->lifted(), nullptr);
  EXPECT_FLOAT_EQ(heart.transform.position.y, row);
  EXPECT_FLOAT_EQ(club.transform.position.y, row);

  // A press is no hover: the card it plays leaves from its row.
  game.hover(heart.world_position());
  game.tap(heart.world_position());
  EXPECT_EQ(game.find<UserInput>()->lifted(), nullptr);
  game.run_for(0.1);
  EXPECT_EQ(card_codes::entries_of(gc->state.board), (card_codes::Cards{"4H09", "1H12"}));
}

}  // namespace

namespace {

TEST_F(PlayableCards, AForcedCardPlaysItselfOnlyWithTheSettingOnAndOnlyWhenItIsTheOnlyLegalOne) {
  struct Case {
    bool setting;
    const char* led;  // the trick's first card: clubs leaves one legal card, hearts two
    bool plays;
  };
  // The cases that play nothing come first: they leave the hand as it was.
  for (const Case c : {Case{false, "4C09", false}, Case{true, "4H09", false}, Case{true, "4C09", true}}) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << ", led " << c.led);
    table_settings::set(game.app(), table_settings::kPlayForced, c.setting);
    trick_to_follow({c.led});
    gc->start_sequence(gc->continue_play(rules::Seat::You));
    game.run_for(gc->delay_before_card_throw * 0.8);
    EXPECT_EQ(gc->state.board.size(), 1u);  // never before a computer seat's pause
    game.run_for(gc->delay_before_card_throw + 0.6);
    EXPECT_EQ(gc->state.board.size(), c.plays ? 2u : 1u);
    if (c.plays) {
      EXPECT_EQ(card_codes::entries_of(gc->state.board).back(), "1C03");
      EXPECT_FALSE(gc->input_enabled());
    } else {
      EXPECT_TRUE(gc->input_enabled());  // the human is asked as ever
    }
    gc->stop_sequences();
    gc->card_input().answered();
  }
}

}  // namespace
