// What the player sees of a store that cannot save: the main menu's line in place of "Your match
// is saved after every deal.", the exit confirmation's word on deals not saved, the table's line
// when a deal's save fails, and the statistics screen over a history it cannot read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "human/autoplayer.h"
#include "match/deal_save_notice.h"
#include "match/game_controller.h"
#include "platform/core/scene.h"
#include "scenes/scenes.h"
#include "shell/store_notice.h"
#include "support/headless_game.h"
#include "support/play_deals.h"
#include "table/continue_game.h"
#include "table/table_message.h"

namespace {

using plat::StoreStatus;
using plat::StoreTrouble;

// Refuses every commit with its trouble until it is cleared.
class FailingStore : public plat::MemoryPrefBackend {
 public:
  // Sent through the other override with no history writes, so a plain commit is refused by the
  // same check.
  bool commit(const plat::PrefChanges& changes) override { return commit_with_history(changes, {}); }
  bool commit_with_history(const plat::PrefChanges& changes, const plat::HistoryWrites& writes) override {
    // Returns before the base class sees the changes, so a refused deal leaves no trace in history
    // and the tests can tell what was saved by its size.
    if (trouble != StoreTrouble::none) return false;
    return MemoryPrefBackend::commit_with_history(changes, writes);
  }
  plat::StoreTrouble failure_kind() const override { return trouble; }
  std::string failure_reason() const override { return "disk I/O error"; }
  bool keeps_history() const override { return history_kept; }
  StoreTrouble trouble = StoreTrouble::none;
  bool history_kept = true;
};

// The status is given apart from the store, so a test can pair a good status with a store that
// fails later, or a bad one with no store at all. The one step lets the loaded scene fill in its
// texts before they are read.
std::unique_ptr<support::HeadlessGame> game_on(std::shared_ptr<plat::PrefBackend> store, StoreStatus status, int scene) {
  auto game = std::make_unique<support::HeadlessGame>(support::GameOptions{}, std::move(store), std::move(status));
  scenes::register_all(game->app());
  game->app().load(scene);
  game->step();
  return game;
}

TEST(StoreNotice, TheMainMenuSaysWhatKeepsTheMatchesFromBeingSavedInALineOfItsOwn) {
  const struct {
    // The text beside the trouble is used in two of the cases: as the path of the foreign file for
    // not_ours and as the reason itself for io_error. The other cases give none, and their wording
    // follows from the trouble alone.
    StoreStatus status;
    const char* line;
  } cases[] = {
      {{}, ""},
      {{StoreTrouble::read_only, {}}, "Your matches cannot be saved: the store is read-only."},
      {{StoreTrouble::not_ours, "/home/p/notes.txt"}, "Your matches cannot be saved: /home/p/notes.txt is not this game's store."},
      {{StoreTrouble::newer, {}}, "Your matches cannot be saved: the store is from a newer version of the game."},
      {{StoreTrouble::disk_full, {}}, "Your matches cannot be saved: the disk is full."},
      {{StoreTrouble::locked, {}}, "Your matches cannot be saved: another program is using the store."},
      {{StoreTrouble::io_error, "disk I/O error"}, "Your matches cannot be saved: disk I/O error."},
      {{StoreTrouble::no_folder, {}}, "Your matches cannot be saved: there is no folder to keep them in."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto game = game_on(nullptr, c.status, scenes::kMainMenu);
    EXPECT_EQ(game->text_of("StoreNotice"), c.line);
    EXPECT_EQ(game->text_of("Footer"), c.status.ok() ? "Twelve deals a match. Your match is saved after every deal."
                                                      : "Twelve deals a match.");
  }
}

TEST(StoreNotice, ALongPathKeepsItsEndOnTheMenuAndIsToldWholeElsewhere) {
  const std::string folder = "/home/player/" + std::string(120, 'd') + "/";
  const StoreStatus status{StoreTrouble::not_ours, folder + "notes.txt"};
  auto game = game_on(nullptr, status, scenes::kMainMenu);
  // The folder is 13 + 120 + 1 = 134 characters and the whole path 143. The menu keeps the last 47
  // of the folder, which are 46 d's and the slash, and the 9 of notes.txt: 56 characters after the
  // ellipsis.
  EXPECT_EQ(game->text_of("StoreNotice"),
            "Your matches cannot be saved: \u2026" + folder.substr(folder.size() - 47) + "notes.txt is not this game's store.");
  // menu_line() still holds the whole path, so the cut is made afterwards, for the menu's own
  // text.
  EXPECT_NE(store_notice::menu_line(status).find(folder), std::string::npos);
}

TEST(StoreNotice, TheTableSaysOnlyTheTroublesASaveCanMeet) {
  // The wording tells a lasting trouble from a passing one: read_only has no "yet" and promises no
  // further try, while disk_full, locked and io_error do. The remaining troubles, and no trouble,
  // give an empty line.
  const struct {
    StoreStatus status;
    const char* line;
  } cases[] = {
      {{StoreTrouble::read_only, {}}, "This deal is not saved: the store is read-only."},
      {{StoreTrouble::disk_full, {}}, "This deal is not saved yet: the disk is full. Trying again."},
      {{StoreTrouble::locked, {}}, "This deal is not saved yet: the store is busy. Trying again."},
      {{StoreTrouble::io_error, "disk I/O error"}, "This deal is not saved yet: disk I/O error. Trying again."},
      {{StoreTrouble::not_ours, "notes.txt"}, ""},
      {{StoreTrouble::newer, {}}, ""},
      {{StoreTrouble::no_folder, {}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(store_notice::deal_line(c.status), c.line);
}

TEST(StoreNotice, AFailedDealsSaveIsToldAtTheTableAndOnLeavingItUntilASaveSucceeds) {
  auto store = std::make_shared<FailingStore>();
  auto game = game_on(store, {}, scenes::kGame);
  auto* gc = game->find<GameControllerScript>();
  auto* notice = game->find<DealSaveNotice>();
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(notice, nullptr);
  const std::string full = "This deal is not saved yet: the disk is full. Trying again.";
  Autoplayer human(5);
  // A fatal failure inside play_until_deal() returns from that helper alone; the wrapper makes it
  // end this test too. Deal 1 is saved while the store works, so the table has nothing to tell
  // yet.
  ASSERT_NO_FATAL_FAILURE(support::play_until_deal(*game, human, *gc, 1));
  EXPECT_EQ(game->text_of("TableMessageText"), "");

  store->trouble = StoreTrouble::disk_full;
  ASSERT_NO_FATAL_FAILURE(support::play_until_deal(*game, human, *gc, 2));
  game->step();
  EXPECT_EQ(notice->line(), full);
  game->run_for(6);  // longer than a timed message shows, with tries that fail again
  EXPECT_EQ(game->text_of("TableMessageText"), full) << "held while the save waits";
  game->find<ExitConfirmation>()->showExitConfirmation();
  EXPECT_EQ(game->text_of("ExitConfUnsaved"), "Your last deals are not saved.");
  game->find<ExitConfirmation>()->no_btn_pressed();

  store->trouble = StoreTrouble::none;
  game->run_for(1.5);  // the kept save's next try
  EXPECT_EQ(notice->line(), "");
  EXPECT_EQ(game->text_of("TableMessageText"), "");
  // Two deals in the one match: the refused second deal was kept and written by a later try,
  // neither lost nor added twice.
  EXPECT_EQ(store->history.at(0).deals.size(), 2u);
  game->find<ExitConfirmation>()->showExitConfirmation();
  EXPECT_EQ(game->text_of("ExitConfUnsaved"), "");
}

TEST(StoreNotice, AReadOnlyStoreIsToldAtEachDealForAMoment) {
  auto store = std::make_shared<FailingStore>();
  // The trouble is in the status alone; the store itself would accept a commit. The empty history
  // at the end therefore shows that the game wrote no deal, not that the store refused one.
  auto game = game_on(store, {StoreTrouble::read_only, {}}, scenes::kGame);
  auto* gc = game->find<GameControllerScript>();
  ASSERT_NE(gc, nullptr);
  Autoplayer human(5);
  // The second round shows that the message comes back for a new deal after it has gone, unlike
  // the disk-full line, which stays up while its save waits.
  for (int deal = 1; deal <= 2; ++deal) {
    ASSERT_NO_FATAL_FAILURE(support::play_until_deal(*game, human, *gc, deal));
    game->step();
    EXPECT_EQ(game->text_of("TableMessageText"), "This deal is not saved: the store is read-only.") << "deal " << deal;
    game->run_for(TableMessage::kShownSeconds + 0.5);
    EXPECT_EQ(game->text_of("TableMessageText"), "") << "deal " << deal;
  }
  EXPECT_TRUE(store->history.empty()) << "nothing is written to a read-only store";
}

TEST(StoreNotice, TheStatisticsAreOffOverAHistoryOfAnotherShape) {
  auto store = std::make_shared<FailingStore>();
  // Set before the scene loads, as the screen is checked after a single step. The trouble and the
  // status are both clear, so the history's shape by itself turns the statistics off.
  store->history_kept = false;
  auto game = game_on(store, {}, scenes::kStatistics);
  ASSERT_NE(game->named("StatisticsEmpty"), nullptr);
  EXPECT_TRUE(plat::Scene::shown(*game->named("StatisticsEmpty")));
  EXPECT_FALSE(plat::Scene::shown(*game->named("StatisticsFigures")));
  EXPECT_EQ(game->text_of("StatisticsEmpty"),
            "Statistics are off: the match history in the store has an unexpected shape.");
  // Nothing to filter or reset: the filters are greyed, Reset is gone and Back stands alone.
  game->step();
  for (const char* name : {"StatisticsFilter0", "StatisticsFilter1", "StatisticsFilter2", "StatisticsResetButton"})
    EXPECT_FALSE(game->pressable(name)) << name;
  EXPECT_FALSE(plat::Scene::shown(*game->named("StatisticsResetButton")));
  EXPECT_TRUE(game->pressable("StatisticsBackButton"));
  // With Reset hidden, Back is expected in the middle, at x 0.
  EXPECT_FLOAT_EQ(game->named("StatisticsBackButton")->world_position().x, 0);
}

}  // namespace
