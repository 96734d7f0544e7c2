// A store whose commits reach lasting storage only later (the page's): what the last write there
// found is what the player is told, until a write succeeds.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/prefs.h"

namespace {

using plat::StoreStatus;
using plat::StoreTrouble;

enum class Event { deal_committed, settings_committed, write_full, write_failed, written };

struct LastingCase {
  const char* name;
  std::vector<Event> events;
  bool stand_in;  // no store in use: values in memory only
  StoreStatus status;
  int failed_deal_saves;
  bool deals_unsaved;
};

void PrintTo(const LastingCase& c, std::ostream* os) { *os << c.name; }

void happen(plat::Prefs& prefs, Event e, int& deal) {
  switch (e) {
    case Event::deal_committed: {
      plat::HistoryWrite w;
      w.match_id = 1;
      w.deal.deal = ++deal;
      prefs.add_history(w);
      prefs.set_int("NOG", deal);
      prefs.commit_frame();
      break;
    }
    case Event::settings_committed:
      prefs.set_float("volumePref", 0.5f);
      prefs.commit_frame();
      break;
    case Event::write_full: prefs.set_lasting_trouble({StoreTrouble::disk_full, {}}); break;
    case Event::write_failed: prefs.set_lasting_trouble({StoreTrouble::io_error, "the browser's storage failed"}); break;
    case Event::written: prefs.set_lasting_trouble({}); break;
  }
}

class LastingTrouble : public ::testing::TestWithParam<LastingCase> {};

TEST_P(LastingTrouble, IsTheStatusUntilAWriteSucceeds) {
  const LastingCase& c = GetParam();
  auto backend = std::make_shared<plat::MemoryPrefBackend>();
  backend->stand_in = c.stand_in;
  plat::Prefs prefs(backend);
  std::vector<std::pair<StoreStatus, bool>> told;
  prefs.set_status_watch([&](const StoreStatus& s, bool deal_failed) { told.emplace_back(s, deal_failed); });
  int deal = 0;
  for (Event e : c.events) happen(prefs, e, deal);
  EXPECT_EQ(prefs.status(), c.status);
  EXPECT_EQ(prefs.failed_deal_saves(), c.failed_deal_saves);
  EXPECT_EQ(prefs.deals_unsaved(), c.deals_unsaved);
  // The watch (the table's line, stderr) hears every failed deal's save.
  int deals_told = 0;
  for (const auto& [status, deal_failed] : told) deals_told += deal_failed;
  EXPECT_EQ(deals_told, c.failed_deal_saves);
}

const StoreStatus kFull{StoreTrouble::disk_full, {}};

INSTANTIATE_TEST_SUITE_P(
    Writes, LastingTrouble,
    ::testing::Values(
        LastingCase{"FullAfterADeal", {Event::deal_committed, Event::write_full}, false, kFull, 1, true},
        LastingCase{"FullWithNoDealSince",
                    {Event::deal_committed, Event::written, Event::settings_committed, Event::write_full}, false, kFull,
                    0, false},
        // The commit itself succeeds in the page's memory: that is no save of the player's.
        LastingCase{"ACommitAfterwardsKeepsTheTrouble",
                    {Event::deal_committed, Event::write_full, Event::settings_committed}, false, kFull, 1, true},
        LastingCase{"EachDealThatFailsIsTold",
                    {Event::deal_committed, Event::write_full, Event::deal_committed, Event::write_full}, false, kFull,
                    2, true},
        LastingCase{"WrittenAtLast", {Event::deal_committed, Event::write_full, Event::written}, false, {}, 1, false},
        LastingCase{"OtherFailureWithItsReason",
                    {Event::deal_committed, Event::write_failed}, false,
                    {StoreTrouble::io_error, "the browser's storage failed"}, 1, true},
        // Without a store in use the status stays as the open found it.
        LastingCase{"NoStoreInUse", {Event::deal_committed, Event::write_full}, true, {}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
