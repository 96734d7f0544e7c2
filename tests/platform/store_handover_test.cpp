// The store passed between the page's tabs: the one letting go writes nowhere from then on, the one
// taking over reads the store as the other left it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/prefs.h"

namespace {

using plat::MemoryPrefBackend;
using plat::PrefValue;

TEST(StoreHandOver, AfterLettingGoNothingReachesTheStoreAndTheGameKeepsItsValues) {
  auto store = std::make_shared<MemoryPrefBackend>();
  store->values = {{"NOG", 3}};
  plat::Prefs prefs(store);
  prefs.set_int("NOG", 4);
  prefs.use_store(nullptr);
  prefs.set_float("volumePref", 0.25f);
  prefs.commit_frame();
  EXPECT_EQ(store->values, (std::map<std::string, PrefValue>{{"NOG", 3}}));
  EXPECT_EQ(store->commits, 0);
  EXPECT_EQ(prefs.get_int("NOG"), 4);
  EXPECT_FLOAT_EQ(prefs.get_float("volumePref"), 0.25f);
  EXPECT_FALSE(prefs.deals_unsaved());
}

TEST(StoreHandOver, TakingOverReadsTheStoreAsTheOtherTabLeftItAndWritesThere) {
  auto mine = std::make_shared<MemoryPrefBackend>();
  mine->values = {{"NOG", 3}};
  plat::Prefs prefs(mine);
  prefs.use_store(nullptr);
  auto written_elsewhere = std::make_shared<MemoryPrefBackend>();
  written_elsewhere->values = {{"NOG", 7}};
  prefs.use_store(written_elsewhere, {plat::StoreTrouble::disk_full, {}});
  EXPECT_EQ(prefs.get_int("NOG"), 7);
  EXPECT_EQ(prefs.status().trouble, plat::StoreTrouble::disk_full);
  prefs.set_int("NOG", 8);
  prefs.commit_frame();
  EXPECT_EQ(written_elsewhere->values.at("NOG"), PrefValue(8));
  EXPECT_EQ(mine->values.at("NOG"), PrefValue(3));
  EXPECT_TRUE(prefs.status().ok());
}

}  // namespace
