// The back key (Escape on the desktop) at the table: it answers the top-most open dialog as that
// dialog's own way out does, and asks "Leave the table?" where there is no such way. And Tab: it
// goes round the top dialog's own buttons in the order they are seen.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "human/calling_tricks.h"
#include "human/msg_box.h"
#include "match/game_controller.h"
#include "scenes/scenes.h"
#include "scores/game_over.h"
#include "scores/populate_grid.h"
#include "support/headless_game.h"
#include "table/last_hand.h"

namespace {

const char* const kDialogs[] = {"ExitConfMsgBox", "msgBox",   "lastHandPanel",
                                "continueGameDialog", "scoreCard", "CallDialog"};

// One row: bring opens a dialog at the table, back is pressed once, then the open dialogs, the top
// one and the tap sound are compared.
struct BackKeyCase {
  const char* dialog;
  bool saved_match;  // the continue dialog asks first
  std::function<void(support::HeadlessGame&)> bring;
  std::set<std::string> open_after;
  const char* top_after;  // the dialog on top afterwards, or empty
  bool taps;              // the answer plays the tap sound
};

void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.dialog; }

// The saved match must be in the store before the scene loads, as the continue dialog is what the
// table then opens with.
std::unique_ptr<support::HeadlessGame> table(bool saved_match) {
  auto game = std::make_unique<support::HeadlessGame>();
  if (saved_match)
    game->preset({{"FirstPlay", 1}, {"NOG", 2}, {"TURN", 1}, {"YOUR_SCORE0", 20}, {"YOUR_SCORE1", 11}});
  scenes::register_all(game->app());
  game->app().load(scenes::kGame);
  game->run_for(0.6);
  return game;
}

void call_dialog_up(support::HeadlessGame& g) {
  ASSERT_TRUE(g.run_until([&] { return g.pressable("CallOkButton"); }, 30));
}

void score_card_up(support::HeadlessGame& g) {
  ASSERT_TRUE(g.press("ContinueYesButton"));
  g.run_for(1);
  ASSERT_TRUE(g.press("ViewScoreCardButton"));
}

// A case's name: the words of its dialog, without spaces or signs.
template <class Case>
std::string named_by_dialog(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char ch : std::string(info.param.dialog))
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

// Each looked-up name is dereferenced, so every dialog of the list has to exist in the scene,
// hidden or not.
std::set<std::string> open_dialogs(support::HeadlessGame& g) {
  std::set<std::string> open;
  for (const char* name : kDialogs)
    if (plat::Scene::shown(*g.named(name))) open.insert(name);
  return open;
}

struct BackKeyTest : ::testing::TestWithParam<BackKeyCase> {};

// The tap count is taken after bring, because opening a dialog by its button may itself play the
// sound. The scene must still be the table in each row, even where the back key answers the leave
// question.
TEST_P(BackKeyTest, AnswersTheTopDialogOrAsksToLeave) {
  const BackKeyCase& c = GetParam();
  auto game = table(c.saved_match);
  c.bring(*game);
  game->run_for(1.1);  // every dialog has grown
  const std::size_t taps = game->audio().count("tap");
  game->app().back();
  game->run_for(1.1);
  EXPECT_EQ(open_dialogs(*game), c.open_after);
  const std::vector<plat::Object*> stack = game->scene().ui_stack();
  // An empty top_after skips the stack check; open_after is still compared.
  if (*c.top_after) {
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back()->name, c.top_after);
  }
  EXPECT_EQ(game->audio().count("tap"), taps + (c.taps ? 1 : 0));
  EXPECT_EQ(game->app().scene_index(), scenes::kGame);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, BackKeyTest,
    ::testing::Values(
        BackKeyCase{"bare table", false, [](support::HeadlessGame&) {}, {"ExitConfMsgBox"}, "ExitConfMsgBox", false},
        BackKeyCase{"Leave the table?", false,
                    [](support::HeadlessGame& g) { ASSERT_TRUE(g.press("ExitButton")); }, {}, "", true},
        BackKeyCase{"message box over the call dialog", false,
                    [](support::HeadlessGame& g) {
                      call_dialog_up(g);
                      ASSERT_TRUE(g.press("CallCloseButton"));  // Play before OK
                    },
                    {"CallDialog"}, "CallDialog", true},
        BackKeyCase{"last-trick viewer", false,
                    [](support::HeadlessGame& g) { g.find<LastHand>()->show_last_hand(); }, {}, "", true},
        BackKeyCase{"continue dialog", true, [](support::HeadlessGame&) {}, {"continueGameDialog"},
                    "continueGameDialog", false},
        BackKeyCase{"score card", true, score_card_up, {}, "", false},
        BackKeyCase{"call dialog", false, call_dialog_up, {"CallDialog", "ExitConfMsgBox"}, "ExitConfMsgBox", false},
        BackKeyCase{"Leave the table? over the call dialog", false,
                    [](support::HeadlessGame& g) {
                      call_dialog_up(g);
                      g.app().back();
                    },
                    {"CallDialog"}, "CallDialog", true}),
    named_by_dialog<BackKeyCase>);

TEST(BackKey, OnTheGameOverDialogLeavesAsItsOkDoes) {
  auto game = table(true);
  ASSERT_TRUE(game->press("ContinueYesButton"));
  game->run_for(1);
  game->find<GameControllerScript>()->show_outcome();
  game->run_for(1.1);
  game->app().back();
  game->run_for(0.1);
  EXPECT_EQ(game->app().scene_index(), scenes::kMainMenu);
  EXPECT_EQ(game->app().prefs().get_int("NOG"), 0);  // not offered again
}

// The deal is finished and saved: the back key closes its score card as Close does, and the next
// deal is dealt.
TEST(BackKey, OnTheScoreCardAtTheDealsEndClosesItAndTheNextDealComes) {
  auto game = table(false);
  auto* gc = game->find<GameControllerScript>();
  auto* calls = game->find<CallingTricks>();
  ASSERT_TRUE(game->run_until([&] {
    if (calls->input_enabled || gc->input_enabled()) game->key({plat::Key::enter});
    return gc->end_game_flag;
  }, 600));
  game->run_for(1.1);
  ASSERT_TRUE(plat::Scene::shown(*game->named("scoreCard")));
  game->app().back();
  game->run_for(1.1);
  EXPECT_EQ(open_dialogs(*game), std::set<std::string>{});
  EXPECT_TRUE(game->run_until([&] { return calls->input_enabled; }, 30)) << "no second deal";
  EXPECT_EQ(gc->state.deal.hand(rules::Seat::You).size(), 13u);
  EXPECT_FALSE(plat::Scene::shown(*game->named("ExitConfMsgBox")));
}

// viewer_open is read straight after back() with no frame run between, so the hold on play ends
// within that call, not when the panel has finished shrinking.
TEST(BackKey, TheLastTrickViewerClosedByTheBackKeyLetsPlayGoOn) {
  auto game = table(false);
  auto* gc = game->find<GameControllerScript>();
  game->find<LastHand>()->show_last_hand();
  game->run_for(1.1);
  ASSERT_TRUE(gc->viewer_open());
  game->app().back();
  EXPECT_FALSE(gc->viewer_open());
}

// Tab from no focus through the top dialog and once round, then Shift-Tab back the same way.
struct TabCase {
  const char* dialog;
  bool saved_match;
  std::function<void(support::HeadlessGame&)> bring;
  std::vector<std::string> seen;  // the buttons top to bottom, left to right; "" the cards
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.dialog; }

struct TabKeyTest : ::testing::TestWithParam<TabCase> {};

TEST_P(TabKeyTest, GoesRoundTheTopDialogsButtonsInTheOrderSeen) {
  const TabCase& c = GetParam();
  auto game = table(c.saved_match);
  c.bring(*game);
  game->run_for(1.1);
  game->app().focus(nullptr);
  std::vector<std::string> round = c.seen;
  round.push_back(c.seen.front());
  EXPECT_EQ(game->focus_after(plat::Key::tab, round.size()), round);
  EXPECT_EQ(game->focus_after(plat::Key::back_tab, c.seen.size()),
            std::vector<std::string>(c.seen.rbegin(), c.seen.rend()));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TabKeyTest,
    ::testing::Values(
        // Over the bare table the cards take the keys past the last button.
        TabCase{"bare table", false, [](support::HeadlessGame&) {},
                {"ExitButton", "CallTakenLegend", "TableSettingsButton", ""}},
        TabCase{"Leave the table?", false, [](support::HeadlessGame& g) { ASSERT_TRUE(g.press("ExitButton")); },
                {"ExitYesButton", "ExitNoButton"}},
        TabCase{"call dialog", false, call_dialog_up,
                {"CallLeftButton", "CallRightButton", "CallOkButton", "CallCloseButton"}},
        TabCase{"message box over the call dialog", false,
                [](support::HeadlessGame& g) {
                  call_dialog_up(g);
                  ASSERT_TRUE(g.press("CallCloseButton"));
                },
                {"MsgBoxOkButton"}},
        TabCase{"last-trick viewer", false, [](support::HeadlessGame& g) { g.find<LastHand>()->show_last_hand(); },
                {"LastHandBackButton"}},
        TabCase{"continue dialog", true, [](support::HeadlessGame&) {}, {"ContinueYesButton", "ContinueNoButton"}},
        TabCase{"score card", true, score_card_up, {"ScoreChartToggle", "ScoreCardCloseButton"}},
        TabCase{"game over", true,
                [](support::HeadlessGame& g) {
                  score_card_up(g);
                  g.run_for(1.1);
                  g.find<GameControllerScript>()->show_outcome();
                },
                {"GameOverOkButton"}}),
    named_by_dialog<TabCase>);

// A table button keeps the focus under a dialog, but shows it only once Tab could reach it again:
// meanwhile Enter answers the dialog.
TEST(TabKey, TheFocusOnATableButtonWaitsUnseenWhileADialogIsOnTop) {
  auto game = table(true);
  ASSERT_TRUE(game->press("ContinueYesButton"));
  game->run_for(1);
  auto* scores = game->named("ViewScoreCardButton")->get<plat::Button>();
  game->app().focus(scores);
  game->key({plat::Key::enter});
  game->run_for(1.1);
  ASSERT_TRUE(plat::Scene::shown(*game->named("scoreCard")));
  EXPECT_FALSE(scores->focused) << "the focus shows beside the score card";
  game->key({plat::Key::enter});
  game->run_for(1.1);
  EXPECT_FALSE(plat::Scene::shown(*game->named("scoreCard")));
  EXPECT_EQ(game->focused(), "ViewScoreCardButton");
  EXPECT_TRUE(scores->focused);
}

}  // namespace
