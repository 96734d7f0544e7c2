// The table's message line: its timing, the newest message replacing the older, a held message
// and its clearing; and the real table's line, where S says that no deal has been scored yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/game_controller.h"
#include "platform/core/text_measure.h"
#include "platform/core/ui.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "table/table_message.h"

namespace {

// A step of a script: at game time `at`, show, hold or clear `text`; or only look.
struct Step {
  // The steps fall into two kinds: show, hold and clear act on the message, while look only
  // compares, so a script without a look would check nothing.
  enum Do { look, show, hold, clear } what;
  double at;
  const char* text;  // what to show, hold or clear; for a look, what the line shows
};

// One scripted case. The steps must stand in order of time, since the test only runs the game
// forward; steps with the same time run in the order listed. The name becomes part of the test's
// name, so it may hold only letters and digits and must be unique in the suite.
struct Script {
  const char* name;
  std::vector<Step> steps;
};

class TableMessageScript : public ::testing::TestWithParam<Script> {};

// Runs each script on a scene that holds nothing but the line, so no match or dialog can write to
// it. The component sits on the same object as the text it drives and is handed that object as its
// line.
TEST_P(TableMessageScript, ShowsWhatTheScriptSaysWhenItSaysSo) {
  support::HeadlessGame game;
  TableMessage* message = nullptr;
  game.app().register_scene(0, "table", [&message](plat::Scene& s) {
    plat::Object& line = s.create("TableMessageText");
    line.add<plat::Text>();
    message = &line.add<TableMessage>();
    message->line = &line;
  });
  game.app().load(0);
  game.step();
  // Step times count from here, after the first frame, and not from the game's own zero.
  const double start = game.app().now();
  for (const Step& step : GetParam().steps) {
    // The small tolerance lets a step run when rounding leaves the difference a hair below its
    // time; without it the step could slip a frame later.
    ASSERT_TRUE(game.run_until([&] { return game.app().now() - start >= step.at - 1e-9; }, 60));
    switch (step.what) {
      case Step::show: message->show(step.text); break;
      case Step::hold: message->hold(step.text); break;
      case Step::clear: message->clear(step.text); break;
      // Checks both what the component says it shows and what the text object really holds, as the
      // two could part.
      case Step::look:
        EXPECT_EQ(message->shown(), step.text) << "at " << step.at << " s";
        EXPECT_EQ(game.text_of("TableMessageText"), step.text) << "at " << step.at << " s";
        break;
    }
  }
}

using S = Step;
// Looks sit a tenth of a second either side of a message's end. In the second script A, shown at
// 0, would end at 4 and B, shown at 3, ends at 7: the look at 4.5 proves that A's end does not
// take B away, and those at 6.9 and 7.1 bracket B's own end. In the last script H is cleared after
// G replaced it, and G stays, so held messages do not pile up.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TableMessageScript,
    ::testing::Values(
        Script{"ATimedMessageShowsFourSeconds",
               {{S::look, 0, ""}, {S::show, 0, "A"}, {S::look, 0.1, "A"}, {S::look, 3.9, "A"}, {S::look, 4.1, ""}}},
        Script{"TheNewestReplacesTheOlderAndGetsFourSecondsOfItsOwn",
               {{S::show, 0, "A"}, {S::show, 3, "B"}, {S::look, 3.1, "B"}, {S::look, 4.5, "B"}, {S::look, 6.9, "B"},
                {S::look, 7.1, ""}}},
        Script{"AHeldMessageStaysUntilCleared",
               {{S::hold, 0, "H"}, {S::look, 30, "H"}, {S::clear, 30, "H"}, {S::look, 30.1, ""}}},
        Script{"ATimedMessageOverAHeldOneGivesTheLineBackToIt",
               {{S::hold, 0, "H"}, {S::show, 1, "A"}, {S::look, 2, "A"}, {S::look, 5.1, "H"}, {S::look, 20, "H"}}},
        Script{"ClearingTheHeldMessageUnderATimedOneLeavesTheTimedOneItsTime",
               {{S::hold, 0, "H"}, {S::show, 1, "A"}, {S::clear, 2, "H"}, {S::look, 2.1, "A"}, {S::look, 5.1, ""}}},
        Script{"ClearingATextTheLineDoesNotHoldChangesNothing",
               {{S::hold, 0, "H"}, {S::clear, 1, "other"}, {S::look, 1.1, "H"}, {S::show, 2, "A"},
                {S::clear, 3, "H"}, {S::clear, 3, "other"}, {S::look, 3.1, "A"}}},
        Script{"ClearingATimedMessageEndsItAtOnce",
               {{S::show, 0, "A"}, {S::clear, 1, "A"}, {S::look, 1.1, ""}}},
        Script{"ANewHeldMessageReplacesTheOlderHeldOne",
               {{S::hold, 0, "H"}, {S::hold, 1, "G"}, {S::show, 2, "A"}, {S::look, 6.1, "G"}, {S::clear, 7, "H"},
                {S::look, 7.1, "G"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableMessage, TheTableHasAMessageLineAndTheMenuNone) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kMainMenu);
  game.step();
  EXPECT_EQ(game.find<TableMessage>(), nullptr);
  game.app().load(scenes::kGame);
  game.step();
  TableMessage* message = game.find<TableMessage>();
  ASSERT_NE(message, nullptr);
  // No frame runs between this call and the check, so the text must change within the call itself.
  message->show("A");
  EXPECT_EQ(game.text_of("TableMessageText"), "A");
}

// The stored match of the given number of finished deals; none with 0.
std::shared_ptr<plat::MemoryPrefBackend> store_with_deals(int deals) {
  // Each finished deal has one score per seat under the seat's key with the deal's number from 0
  // appended. Two deals give YOUR_SCORE0 and YOUR_SCORE1, and likewise for the other seats, each
  // with 20. With 0 the loop writes no score at all.
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  prefs->values["FirstPlay"] = 1;
  prefs->values["NOG"] = deals;
  prefs->values["TURN"] = 1;
  for (int i = 0; i < deals; ++i)
    for (const char* seat : {"YOUR_SCORE", "WEST_SCORE", "NORTH_SCORE", "EAST_SCORE"})
      prefs->values[seat + std::to_string(i)] = 20;
  return prefs;
}

// One state of the table in which S is pressed, with what must follow. Both flags may be false,
// when the key does nothing, but a case never expects both.
struct SKey {
  const char* name;
  int saved_deals;
  const char* answer;  // the continue dialog's button pressed before S; null: none
  bool says_nothing_scored;
  bool opens_score_card;
};

class SBeforeTheFirstScoredDeal : public ::testing::TestWithParam<SKey> {};

TEST_P(SBeforeTheFirstScoredDeal, SaysSoOnTheMessageLineInsteadOfOpeningNothing) {
  const SKey& c = GetParam();
  support::HeadlessGame game({.prefs = store_with_deals(c.saved_deals)});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.6);
  if (c.answer) {
    ASSERT_TRUE(game.press(c.answer));
    game.run_for(1.1);
  }
  // The card must be closed before the key, or finding it open afterwards would not show that S
  // opened it.
  ASSERT_FALSE(plat::Scene::shown(*game.named("scoreCard")));
  game.app().key('s');
  game.run_for(0.6);
  EXPECT_EQ(game.text_of("TableMessageText"), c.says_nothing_scored ? "No deal has been scored yet." : "");
  EXPECT_EQ(plat::Scene::shown(*game.named("scoreCard")), c.opens_score_card);
  // Part of the message's time has already run since the key, so a full span more is sure to pass
  // its end.
  game.run_for(TableMessage::kShownSeconds);
  EXPECT_EQ(game.text_of("TableMessageText"), "");
}

// The same two saved deals give three outcomes: S is ignored while the dialog asks, opens the
// score card once the match is continued, and reports nothing scored once a new match is chosen
// over it.
INSTANTIATE_TEST_SUITE_P(
    Stores, SBeforeTheFirstScoredDeal,
    ::testing::Values(SKey{"ANewMatch", 0, nullptr, true, false},
                      SKey{"WhileTheContinueDialogAsks", 2, nullptr, false, false},
                      SKey{"AContinuedMatch", 2, "ContinueYesButton", false, true},
                      SKey{"ANewMatchOverTheSavedOne", 2, "ContinueNoButton", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One line between the turn's arrow over the hand and the tops of the hand's cards.
TEST(TableMessage, TheLineSitsUnderYourTurnAndClearOfTheHandAtEitherCardSize) {
  for (int card_size : {0, 1}) {
    SCOPED_TRACE(card_size);
    support::HeadlessGame game;
    game.preset({{"CARD_SIZE", card_size}});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    auto* gc = game.find<GameControllerScript>();
    ASSERT_TRUE(game.run_until([&] { return gc->state.deal.hand(rules::Seat::You).size() == 13; }, 60));
    // Thirteen cards in the match's state say nothing of where their objects are on the table, so
    // more time runs before positions are read.
    game.run_for(3);
    ASSERT_NE(game.named("TableMessageText"), nullptr);
    const plat::Object& line = *game.named("TableMessageText");
    const float size = line.get<plat::Text>()->size;
    const plat::Object& arrow = *game.named("YourTurnImage");
    // Positions are centres and y grows upwards, so half the height is taken off to reach the
    // arrow's lower edge. The line's own edges are reckoned below in the same way, with its text
    // size as its height.
    const float arrow_bottom = arrow.world_position().y - arrow.get<plat::Picture>()->height / 2;
    float hand_top = 1e9f;
    for (const plat::Object* card : gc->objects_of(gc->state.deal.hand(rules::Seat::You)))
      hand_top = std::min(hand_top, card->world_position().y +
                                        card->get<plat::Picture>()->height * card->transform.scale.y / 2);
    EXPECT_LT(line.world_position().y, game.named("YourTurnText")->world_position().y);
    EXPECT_LT(line.world_position().y + size / 2, arrow_bottom);
    EXPECT_GT(line.world_position().y - size / 2, hand_top);
  }
}

// Too long for the line, a message shows smaller and then cut short, on one line that stays within
// its width; the message itself is kept whole, so that its sender still clears it.
TEST(TableMessage, ALongMessageStaysOneLineWithinItsWidthAndIsClearedWhole) {
  support::HeadlessGame game;
  TableMessage* message = nullptr;
  game.app().register_scene(0, "table", [&message](plat::Scene& s) {
    plat::Object& line = s.create("TableMessageText");
    line.add<plat::Text>().size = 0.28f;
    message = &line.add<TableMessage>();
    message->line = &line;
    message->width = 10;
  });
  game.app().load(0);
  const std::string longer = "This deal is not saved yet: disk I/O error while writing the history. Trying again.";
  // The run of 120 letters has no space to break at, and at 163 characters the whole is far too
  // long for shrinking alone to fit it.
  const std::string longest = "This deal is not saved yet: " + std::string(120, 'x') + ". Trying again.";
  const struct {
    std::string text;
    bool smaller, cut;
  } cases[] = {{"No deal has been scored yet.", false, false}, {longer, true, false}, {longest, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    message->hold(c.text);
    const plat::Text& shown = *game.named("TableMessageText")->get<plat::Text>();
    // The component must report the whole text even when the text object holds a shortened one,
    // because clearing compares with what the sender passed.
    EXPECT_EQ(message->shown(), c.text);
    EXPECT_EQ(shown.text.find('\n'), std::string::npos);
    EXPECT_LE(plat::text_width(shown.text, shown.size, shown.bold), 10);
    // 0.28 is the size the scene gave the text, so a message that fits must keep exactly that
    // size.
    EXPECT_EQ(shown.size < 0.28f, c.smaller);
    EXPECT_EQ(shown.text != c.text, c.cut);
    EXPECT_EQ(shown.text.ends_with("\u2026"), c.cut);
    message->clear(c.text);
    EXPECT_EQ(message->shown(), "");
    EXPECT_EQ(game.text_of("TableMessageText"), "");
  }
}

}  // namespace
