/*
 * Shows the message box with show_msg_box and presses its OK button on the scene human_table.h
 * builds, running game time between steps so that growing and shrinking can end before the scale
 * is read. The tests pin what the box shows, that one OK hides it, and that the call dialog still
 * takes presses under it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "human_table.h"

namespace {

using MsgBoxTest = human_test::HumanTable;

TEST_F(MsgBoxTest, ShowingGrowsTheBoxWithItsTextsAndOkHidesItWithATap) {
  for (const int mark : {1, 0, 7}) {
    SCOPED_TRACE(mark);
    const std::size_t taps = game.audio().count("tap");
    box->show_msg_box("Error", "Wrong Card Selected", mark);
    EXPECT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");  // at once, while it grows
    game.run_for(0.55);
    EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
    EXPECT_EQ(box->msg_mrk, mark);

    ASSERT_TRUE(game.press("MsgBoxOkButton"));
    EXPECT_EQ(game.audio().count("tap"), taps + 1);
    game.run_for(0.55);
    EXPECT_FLOAT_EQ(shown_scale("msgBox"), 0);
    EXPECT_EQ(game.text_of("msgBoxTitle"), "Error");  // the texts stay as they were
  }
}

TEST_F(MsgBoxTest, ASecondMessageWhileUpReplacesTheTextsAndOneOkHidesIt) {
  box->show_msg_box("Error", "Wrong Card Selected", 1);
  // The second call comes before the 0.55 seconds the tests allow for growing, so the box need not
  // be at full size yet.
  game.run_for(0.3);
  box->show_msg_box("Error", "No. of tricks to be selected", 1);
  game.run_for(0.55);
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 1);
  EXPECT_EQ(game.text_of("msgBoxDetail"), "No. of tricks to be selected");
  ASSERT_TRUE(game.press("MsgBoxOkButton"));
  game.run_for(0.55);
  EXPECT_FLOAT_EQ(shown_scale("msgBox"), 0);
  EXPECT_FALSE(game.pressable("MsgBoxOkButton"));
}

TEST_F(MsgBoxTest, TheBoxStopsNeitherTheCallDialogNorTheGame) {
  dialog->Open(0);
  std::optional<int> your_call;
  dialog->ask_your_call([&your_call](int call) { your_call = call; });
  game.run_for(1.05);
  box->show_msg_box("Error", "No. of tricks to be selected", 1);
  game.run_for(0.55);
  EXPECT_TRUE(game.press("CallRightButton"));
  EXPECT_TRUE(game.press("CallOkButton"));
  // One step right before OK makes the call 2, so both presses reached the dialog.
  EXPECT_EQ(your_call, 2);
  EXPECT_TRUE(game.pressable("MsgBoxOkButton"));
}

}  // namespace
