#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "human_table.h"

namespace {

using human_test::HumanTable;

// The calls and then the tricks of a deal, as the match plays them after its distribution.
plat::Sequence calls_then_tricks(GameControllerScript* gc) {
  co_await gc->ask_calls();
  co_await gc->play_tricks();
}

struct CallingTricksTest : HumanTable {
  void SetUp() override {
    HumanTable::SetUp();
    gc->state.deal.set_call(rules::Seat::West, 2);
    gc->state.deal.set_call(rules::Seat::North, 3);
    gc->state.deal.set_call(rules::Seat::East, 4);
  }
  // A new deal, dealt from the seat at `turn` with the calls as they stand; the match opens the
  // dialog and asks the seats.
  void deal(int turn) {
    gc->stop_sequences();  // the deal before is over
    gc->state.turn = turn;
    const rules::Deal calls = gc->state.deal;
    std::array<rules::Card, 52> pack = rules::full_pack();
    gc->state.deal = rules::Deal(rules::deal_out(pack, rules::seat_at(turn)), rules::seat_at(turn));
    for (const rules::Seat seat : rules::kSeats) gc->state.deal.set_call(seat, calls.call(seat));
    gc->start_sequence(calls_then_tricks(gc));
  }
  // The same, and the dialog grown to full size.
  void open(int turn) {
    deal(turn);
    game.run_for(1.05);
  }
  void press(const std::string& button, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(game.press(button)) << button;
  }
  std::string your_call() { return game.text_of("YourTricksCntText"); }
};

TEST_F(CallingTricksTest, TheArrowsKeepTheCallWithinOneToThirteen) {
  struct Case {
    int left_first, right, left_after;
    std::string shown;
  };
  // Each case starts from 1. Fourteen presses to the right stop at 13, so one to the left gives
  // 12; if the surplus were remembered it would give 14. In the last row 1 stays at 1, rises to 5
  // and falls back to 3.
  const Case cases[] = {
      {1, 0, 0, "1"}, {0, 12, 0, "13"}, {0, 14, 0, "13"}, {0, 14, 1, "12"}, {3, 4, 2, "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("expect " + c.shown);
    // The dialog is not closed between cases, so each one depends on opening to put the count back
    // to 1.
    open(0);
    press("CallLeftButton", c.left_first);
    press("CallRightButton", c.right);
    press("CallLeftButton", c.left_after);
    EXPECT_EQ(your_call(), c.shown);
    EXPECT_EQ(std::to_string(dialog->your_tricks_cnt), c.shown);
  }
}

TEST_F(CallingTricksTest, OkStoresTheShownCallAndMarksItConfirmed) {
  gc->state.deal.set_call(rules::Seat::You, 1);
  open(0);
  EXPECT_EQ(your_call(), "1");
  EXPECT_EQ(dialog->YourTricksCntText->get<plat::Text>()->color, plat::colors::white);
  press("CallRightButton", 3);
  press("CallOkButton");
  EXPECT_EQ(gc->state.deal.call(rules::Seat::You), 4);
  EXPECT_TRUE(dialog->ok_btn_pressed_flag);
  EXPECT_EQ(dialog->YourTricksCntText->get<plat::Text>()->color, plat::colors::yellow);
  press("CallRightButton");  // confirmed: the arrows are off
  EXPECT_EQ(your_call(), "4");
}

TEST_F(CallingTricksTest, TheNextDealsDialogOpensWithoutTheLastCall) {
  open(0);
  press("CallRightButton", 2);
  press("CallOkButton");
  ASSERT_EQ(dialog->YourTricksCntText->get<plat::Text>()->color, plat::colors::yellow);
  deal(1);  // West calls first: the human's count waits for its turn
  game.step();
  ASSERT_EQ(game.text_of("WestTricksCntText"), "thinking ...");
  EXPECT_EQ(your_call(), "");
  EXPECT_EQ(dialog->YourTricksCntText->get<plat::Text>()->color, plat::colors::white);
}

// OK and Play with one key: play starts in that frame, with the call just confirmed.
TEST_F(CallingTricksTest, OneEnterConfirmsTheCallAndStartsPlayWithIt) {
  open(1);  // West, North and East call first
  ASSERT_TRUE(game.run_until([&] { return dialog->input_enabled; }, 3));
  game.step();  // the turn shows
  game.key({plat::Key::character, '3'});
  game.key({plat::Key::enter});
  ASSERT_TRUE(dialog->play_started);
  EXPECT_EQ(gc->state.deal.call(rules::Seat::You), 3);
  EXPECT_EQ(game.text_of("YourPits"), "(3/0)");
}

TEST_F(CallingTricksTest, CloseBeforeOkShowsTheMessageAndKeepsTheDialogOpen) {
  open(0);
  press("CallCloseButton");
  game.run_for(1.05);
  EXPECT_EQ(game.text_of("msgBoxTitle"), "Error");
  EXPECT_EQ(game.text_of("msgBoxDetail"), "No. of tricks to be selected");
  EXPECT_EQ(box->msg_mrk, 1);
  EXPECT_FLOAT_EQ(shown_scale("CallDialog"), 160);
  EXPECT_FALSE(gc->input_enabled());  // play has not started

  press("CallRightButton");
  EXPECT_EQ(your_call(), "2");
  press("CallOkButton");
  press("CallCloseButton");
  game.run_for(1.05);
  EXPECT_FLOAT_EQ(shown_scale("CallDialog"), 0);
  EXPECT_TRUE(gc->input_enabled());  // with turn 0 play starts with the human seat
  EXPECT_EQ(game.text_of("YourPits"), "(2/0)");
  EXPECT_EQ(game.text_of("WestPits"), "(2/0)");
  EXPECT_EQ(game.text_of("EastPits"), "(4/0)");
}

TEST_F(CallingTricksTest, OkAndTheArrowsDoNothingWhileAComputerSeatIsThinking) {
  gc->thinking_delay = 1.0;
  gc->state.deal.set_call(rules::Seat::You, 0);
  open(1);  // West has called; North is thinking now
  ASSERT_EQ(game.text_of("NorthTricksCntText"), "thinking ...");
  press("CallRightButton");
  press("CallOkButton");
  press("CallLeftButton");
  EXPECT_EQ(your_call(), "");  // left as it was until the human's turn
  EXPECT_EQ(dialog->your_tricks_cnt, 1);
  EXPECT_FALSE(dialog->ok_btn_pressed_flag);
  EXPECT_EQ(gc->state.deal.call(rules::Seat::You), 0);
  EXPECT_EQ(dialog->caller_cnt, 1);
}

TEST_F(CallingTricksTest, TheHumansCallOfTheLastDealIsGoneWhenTheDialogOpensAgain) {
  gc->thinking_delay = 0.5;
  for (int turn : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "next deal led by seat index " << turn);
    open(0);
    press("CallRightButton", 4);
    press("CallOkButton");
    press("CallCloseButton");
    game.run_for(4);
    ASSERT_EQ(your_call(), "5");

    deal(turn);
    EXPECT_EQ(your_call(), "");
    ASSERT_TRUE(game.run_until([&] { return dialog->input_enabled; }, 3));
    EXPECT_EQ(your_call(), "1");
    EXPECT_EQ(dialog->YourTricksCntText->get<plat::Text>()->color, plat::colors::white);
    press("CallOkButton");
    press("CallCloseButton");
    game.run_for(4);
  }
}

TEST_F(CallingTricksTest, PlayStartsOncePerOpenWhateverTheCloseButtonPresses) {
  const rules::Board left_over = typed_cards::board({"2S14", "3S02"});
  gc->state.board = left_over;  // left over from the deal before
  open(0);
  press("CallOkButton");
  press("CallCloseButton");
  EXPECT_TRUE(gc->state.board.empty());
  // Play has moved on while the dialog shrinks; a second press must not restart it.
  gc->state.board = left_over;
  gc->card_input().answered();
  game.run_for(0.3);
  press("CallCloseButton");
  EXPECT_EQ(card_codes::entries_of(gc->state.board), card_codes::entries_of(left_over));
  EXPECT_FALSE(gc->input_enabled());
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 0);

  open(0);  // the next deal
  gc->state.board = left_over;
  press("CallOkButton");
  press("CallCloseButton");
  EXPECT_TRUE(gc->state.board.empty());
  EXPECT_TRUE(gc->input_enabled());
}

// The human calls last; the turn comes after West, North and East have shown their calls. What was
// pressed before the turn showed is no call.
TEST_F(CallingTricksTest, AKeyOrTapMadeBeforeTheHumansTurnShowedMakesNoCall) {
  gc->thinking_delay = 0.5;  // the turn comes after the dialog has grown
  open(1);
  ASSERT_FALSE(dialog->input_enabled);
  ASSERT_TRUE(game.run_until([&] { return dialog->input_enabled; }, 10));
  const std::int64_t turn_shown = game.app().frame_count();
  const auto tap = [&](const std::string& button, std::int64_t seen) {
    float sx = 0, sy = 0;
    game.app().input().camera.world_to_screen(game.named(button)->world_position(), sx, sy);
    game.app().input().push({plat::PointerEvent::Type::down, sx, sy, seen});
    game.app().input().push({plat::PointerEvent::Type::up, sx, sy, seen});
    game.step();
  };
  const auto key = [&](plat::KeyPress k) {
    game.app().input().push_key(k);
    game.step();
  };
  key({plat::Key::up, 0, turn_shown - 1});
  tap("CallRightButton", turn_shown - 1);
  key({plat::Key::character, '5', turn_shown - 1});
  EXPECT_EQ(your_call(), "1");
  key({plat::Key::enter, 0, turn_shown - 1});
  tap("CallOkButton", turn_shown - 1);
  EXPECT_FALSE(dialog->ok_btn_pressed_flag);
  tap("CallRightButton", turn_shown);
  EXPECT_EQ(your_call(), "2");
  key({plat::Key::enter, 0, turn_shown});
  EXPECT_TRUE(dialog->ok_btn_pressed_flag);
  EXPECT_EQ(gc->state.deal.call(rules::Seat::You), 2);
}

struct Order {
  int turn;
  std::vector<std::string> seats;
};

// Built on the calling fixture, so the preset calls of 2, 3 and 4 hold for every leader.
struct CallingOrderTest : CallingTricksTest, ::testing::WithParamInterface<Order> {};

TEST_P(CallingOrderTest, SeatsCallInPlayingOrderFromTheLeader) {
  gc->thinking_delay = 0.3;
  const std::map<std::string, std::string> computer_texts = {
      {"West", "WestTricksCntText"}, {"North", "NorthTricksCntText"}, {"East", "EastTricksCntText"}};
  std::vector<std::string> order;
  auto called = [&](const std::string& seat) { return std::find(order.begin(), order.end(), seat) != order.end(); };
  deal(GetParam().turn);
  for (double until = game.app().now() + 4; game.app().now() < until; game.step()) {
    for (const auto& [seat, text] : computer_texts) {
      const std::string shown = game.text_of(text);
      if (!called(seat) && !shown.empty() && shown != "thinking ...") order.push_back(seat);
    }
    if (dialog->input_enabled && !called("You")) {
      order.push_back("You");
      dialog->ok_btn_pressed();
    }
  }
  EXPECT_EQ(order, GetParam().seats);
  EXPECT_EQ(dialog->caller_cnt, 4);
  EXPECT_EQ(game.text_of("WestTricksCntText"), "2");
  EXPECT_EQ(game.text_of("NorthTricksCntText"), "3");
  EXPECT_EQ(game.text_of("EastTricksCntText"), "4");
}

// The four leaders put the human in each place in turn: first, last, third and second.
INSTANTIATE_TEST_SUITE_P(Turns, CallingOrderTest,
                         ::testing::Values(Order{0, {"You", "West", "North", "East"}},
                                           Order{1, {"West", "North", "East", "You"}},
                                           Order{2, {"North", "East", "You", "West"}},
                                           Order{3, {"East", "You", "West", "North"}}));

}  // namespace
