/*
 * Drives plat::Prefs through its public calls and compares its answers with what reached a
 * backend. Writes can be read back at once, gather until commit_frame or end_frame, and then go to
 * the backend together as one set of changes; a refused set is kept for a later try. Behind Prefs
 * stands a memory store, a scripted one that refuses a set number of commits, one that refuses
 * with a given StoreTrouble, or no backend at all. Each test holds on to its backend through a
 * shared_ptr, so it can change the backend's behaviour and read its contents while Prefs is using
 * it.
 */
#include "platform/core/prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace plat {
namespace {

// Keeps every commit it is handed and refuses the first `refuse` of them.
class ScriptedBackend : public PrefBackend {
 public:
  std::map<std::string, PrefValue> load_all() override { return stored; }
  bool commit(const PrefChanges& changes) override {
    // Recorded before the refusal is decided, so refused commits count as attempts and a test can
    // see exactly what a retry carried.
    attempts.push_back(changes);
    if (refuse > 0) {
      --refuse;
      return false;
    }
    // Merged key by key: a key that is not in the commit keeps its stored value, which is why a
    // commit may carry the changed keys alone.
    for (const auto& [key, value] : changes) stored[key] = value;
    return true;
  }
  std::string failure_reason() const override { return "disk full"; }

  std::map<std::string, PrefValue> stored;
  std::vector<PrefChanges> attempts;
  int refuse = 0;
};

TEST(Prefs, MissingKeysReadAsZeroAndCostNoCommit) {
  auto backend = std::make_shared<MemoryPrefBackend>();
  Prefs prefs(backend);
  EXPECT_EQ(prefs.get_int("NOG"), 0);
  EXPECT_EQ(prefs.get_float("volumePref"), 0.0f);
  EXPECT_FALSE(prefs.has("NOG"));
  EXPECT_FALSE(prefs.has_pending());
  // The reads above must leave nothing pending, or this call would reach the backend.
  prefs.commit_frame();
  EXPECT_EQ(backend->commits, 0);
}

TEST(Prefs, StartsWithWhatTheBackendHolds) {
  auto backend = std::make_shared<MemoryPrefBackend>();
  backend->values = {{"NOG", 3}, {"speedPref", 0.99f}};
  Prefs prefs(backend);
  EXPECT_EQ(prefs.get_int("NOG"), 3);
  EXPECT_EQ(prefs.get_float("speedPref"), 0.99f);
  EXPECT_TRUE(prefs.has("speedPref"));
}

TEST(Prefs, ReadsSeeTheFramesWritesBeforeTheyAreCommitted) {
  auto backend = std::make_shared<MemoryPrefBackend>();
  Prefs prefs(backend);
  prefs.set_int("TURN", 2);
  prefs.set_float("volumePref", 0.5f);
  EXPECT_EQ(prefs.get_int("TURN"), 2);
  EXPECT_EQ(prefs.get_float("volumePref"), 0.5f);
  EXPECT_TRUE(prefs.has("TURN"));
  EXPECT_TRUE(prefs.has_pending());
  // The backend is still empty, so the reads above were answered from the waiting writes.
  EXPECT_TRUE(backend->values.empty());
  EXPECT_EQ(backend->commits, 0);
}

TEST(Prefs, AKeyReadsOnlyAsTheTypeLastWritten) {
  struct Case {
    const char* name;
    std::function<void(Prefs&)> write;
    int as_int;
    float as_float;
  };
  // Each row gives both reads after its writes: the type written last answers the value, the other
  // answers zero. Nothing is converted, so 3.0f reads as the int 0, not 3.
  const Case cases[] = {
      {"int", [](Prefs& p) { p.set_int("k", 7); }, 7, 0.0f},
      {"float", [](Prefs& p) { p.set_float("k", 2.5f); }, 0, 2.5f},
      {"int then float",
       [](Prefs& p) {
         p.set_int("k", 7);
         p.set_float("k", 2.5f);
       },
       0, 2.5f},
      {"float then int",
       [](Prefs& p) {
         p.set_float("k", 2.5f);
         p.set_int("k", 7);
       },
       7, 0.0f},
      {"a float that looks whole", [](Prefs& p) { p.set_float("k", 3.0f); }, 0, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto backend = std::make_shared<MemoryPrefBackend>();
    Prefs prefs(backend);
    c.write(prefs);
    EXPECT_EQ(prefs.get_int("k"), c.as_int);
    EXPECT_EQ(prefs.get_float("k"), c.as_float);
    prefs.commit_frame();

    // A second Prefs on the same backend sees what was committed, so this shows that the type
    // survives the store as well as the value.
    Prefs reopened(backend);
    EXPECT_EQ(reopened.get_int("k"), c.as_int);
    EXPECT_EQ(reopened.get_float("k"), c.as_float);
  }
}

TEST(Prefs, AValueOfTheOtherTypeReadsAsMissingWithALogLine) {
  auto backend = std::make_shared<MemoryPrefBackend>();
  backend->values = {{"NOG", 5.0f}, {"volumePref", 1}, {"TURN", 2}, {"speedPref", 0.5f}};
  std::vector<std::string> lines;
  Log log;
  log.capture_into(&lines);
  Prefs prefs(backend, &log);
  struct Case {
    const char* key;
    bool as_int;
    bool found;
    const char* logged;  // null when the read is silent
  };
  const Case cases[] = {
      {"NOG", true, false, "stored NOG=5.000000 is a float, not an int; read as missing"},
      {"volumePref", false, false, "stored volumePref=1 is an int, not a float; read as missing"},
      {"FirstPlay", true, false, nullptr},
      {"FirstPlay", false, false, nullptr},
      {"TURN", true, true, nullptr},
      {"speedPref", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.as_int ? " as an int" : " as a float"));
    // The log appends to the same vector for the whole test, so each case starts by emptying it.
    lines.clear();
    if (c.as_int) {
      EXPECT_EQ(prefs.find_int(c.key).has_value(), c.found);
      // A nonzero answer can stand for "found" because every value stored above is nonzero.
      EXPECT_EQ(prefs.get_int(c.key) != 0, c.found);
    } else {
      EXPECT_EQ(prefs.find_float(c.key).has_value(), c.found);
      EXPECT_EQ(prefs.get_float(c.key) != 0.0f, c.found);
    }
    // Each case reads its key twice, once through find and once through get, so a value of the
    // wrong type gives the same line twice. A missing key is silent.
    const auto expected = c.logged ? std::vector<std::string>{c.logged, c.logged} : std::vector<std::string>{};
    EXPECT_EQ(lines, expected);  // one line for every read
  }
}

TEST(Prefs, AFramesWritesGoToTheBackendInOneCommitLastWriteWinning) {
  auto backend = std::make_shared<ScriptedBackend>();
  Prefs prefs(backend);
  prefs.set_int("NOG", 1);
  prefs.set_float("volumePref", 0.9f);
  prefs.set_int("NOG", 2);
  prefs.set_int("TURN", 3);
  prefs.commit_frame();
  ASSERT_EQ(backend->attempts.size(), 1u);
  // NOG was set to 1 and then to 2; a set of changes holds one entry for a key, so the backend
  // sees the 2 alone.
  EXPECT_EQ(backend->attempts[0], (PrefChanges{{"NOG", 2}, {"volumePref", 0.9f}, {"TURN", 3}}));
  EXPECT_FALSE(prefs.has_pending());

  prefs.commit_frame();
  EXPECT_EQ(backend->attempts.size(), 1u);

  prefs.set_int("NOG", 4);
  prefs.commit_frame();
  ASSERT_EQ(backend->attempts.size(), 2u);
  // Only what changed since the last successful commit is sent; TURN and volumePref are not
  // repeated.
  EXPECT_EQ(backend->attempts[1], (PrefChanges{{"NOG", 4}}));
}

TEST(Prefs, AFailedCommitKeepsTheChangesAndRetriesThemWithTheNextFrame) {
  auto backend = std::make_shared<ScriptedBackend>();
  // Covers the first two commit_frame calls below; the third is accepted.
  backend->refuse = 2;
  std::vector<std::string> lines;
  Log log;
  log.capture_into(&lines);
  Prefs prefs(backend, &log);

  prefs.set_int("NOG", 1);
  prefs.set_int("TURN", 2);
  prefs.commit_frame();
  EXPECT_TRUE(prefs.has_pending());
  EXPECT_EQ(prefs.get_int("NOG"), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("disk full"), std::string::npos) << lines[0];

  // Still failing: the log already knows.
  prefs.set_int("NOG", 5);
  prefs.set_float("speedPref", 0.25f);
  prefs.commit_frame();
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(prefs.has_pending());

  // No write comes before this call: the kept changes alone are enough to make commit_frame try
  // again.
  prefs.commit_frame();
  ASSERT_EQ(backend->attempts.size(), 3u);
  // The kept changes and the later ones are merged: TURN is still the 2 of the first frame, while
  // NOG's 5 has replaced the refused 1.
  EXPECT_EQ(backend->attempts[2], (PrefChanges{{"NOG", 5}, {"TURN", 2}, {"speedPref", 0.25f}}));
  EXPECT_EQ(backend->stored, (std::map<std::string, PrefValue>{{"NOG", 5}, {"TURN", 2}, {"speedPref", 0.25f}}));
  EXPECT_FALSE(prefs.has_pending());
  // One line for the start of the trouble and one for its end, however many commits failed in
  // between.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("saved"), std::string::npos) << lines[1];
}

TEST(Prefs, WithoutABackendValuesLastForTheRun) {
  Prefs prefs(nullptr);
  prefs.set_int("NOG", 2);
  prefs.commit_frame();
  EXPECT_EQ(prefs.get_int("NOG"), 2);
  EXPECT_FALSE(prefs.has_pending());
}


// Refuses every commit with the trouble it is given, until told to take them.
class TroubledBackend : public PrefBackend {
 public:
  std::map<std::string, PrefValue> load_all() override { return stored; }
  // Forwards with an empty history, so both ways in share one count of attempts and one rule for
  // refusing.
  bool commit(const PrefChanges& changes) override { return commit_with_history(changes, {}); }
  bool commit_with_history(const PrefChanges& changes, const HistoryWrites& history) override {
    ++attempts;
    // A refusal stores neither values nor deals, so a retry has to bring both again.
    if (trouble != StoreTrouble::none) return false;
    for (const auto& [key, value] : changes) stored[key] = value;
    deals += static_cast<int>(history.size());
    return true;
  }
  std::string failure_reason() const override { return "the cable is loose"; }
  StoreTrouble failure_kind() const override { return trouble; }

  StoreTrouble trouble = StoreTrouble::none;
  std::map<std::string, PrefValue> stored;
  int attempts = 0;
  int deals = 0;
};

// The match is the same for each entry, so the entries differ in their deal number alone.
HistoryWrite a_deal(int deal) {
  HistoryWrite w;
  w.match_id = 1;
  w.deal.deal = deal;
  return w;
}

TEST(Prefs, AKeptSaveWaitsASecondForItsNextTryWhileNewChangesGoAtOnce) {
  struct Case {
    StoreTrouble trouble;
    StoreStatus told;
  };
  // The backend gives the same reason text for all three troubles, but only io_error carries it
  // into the status; locked and disk_full are told by their kind, with an empty text.
  for (const Case& c : {Case{StoreTrouble::locked, {StoreTrouble::locked, ""}},
                        Case{StoreTrouble::disk_full, {StoreTrouble::disk_full, ""}},
                        Case{StoreTrouble::io_error, {StoreTrouble::io_error, "the cable is loose"}}}) {
    auto backend = std::make_shared<TroubledBackend>();
    backend->trouble = c.trouble;
    Prefs prefs(backend);
    prefs.set_int("NOG", 1);
    prefs.add_history(a_deal(1));
    // The try at 10.0 fails, so the next is due at 11.0: the frame at 10.5 makes none and the one
    // at 11.0 makes the second. At 11.1 TURN is new, so a third try goes out although only a tenth
    // of a second has passed. The frame at 12.1 comes a full second after that.
    prefs.end_frame(10.0);
    EXPECT_EQ(backend->attempts, 1);
    EXPECT_EQ(prefs.status(), c.told);
    EXPECT_TRUE(prefs.deals_unsaved());
    EXPECT_EQ(prefs.next_try(), 11.0);
    EXPECT_FALSE(prefs.commit_wanted(10.5));

    prefs.end_frame(10.5);
    EXPECT_EQ(backend->attempts, 1) << "no try before its time";
    prefs.end_frame(11.0);
    EXPECT_EQ(backend->attempts, 2);
    prefs.set_int("TURN", 2);  // a frame's own changes are tried at its end
    prefs.end_frame(11.1);
    EXPECT_EQ(backend->attempts, 3);

    backend->trouble = StoreTrouble::none;
    prefs.end_frame(12.1);
    EXPECT_EQ(backend->attempts, 4);
    EXPECT_TRUE(prefs.status().ok());
    EXPECT_FALSE(prefs.deals_unsaved());
    // NOG, refused since 10.0, arrives together with TURN. The deal was refused three times as
    // well, yet is stored once.
    EXPECT_EQ(backend->stored, (std::map<std::string, PrefValue>{{"NOG", 1}, {"TURN", 2}}));
    EXPECT_EQ(backend->deals, 1);
    // With nothing kept back no try is due, which is told as infinity.
    EXPECT_EQ(prefs.next_try(), std::numeric_limits<double>::infinity());
  }
}

TEST(Prefs, AReadOnlyStoreIsNeverWrittenAndItsDealsAreToldUnsaved) {
  auto backend = std::make_shared<TroubledBackend>();
  backend->stored = {{"NOG", 3}};
  // The third argument is the trouble found when the store was opened. The stored values are still
  // read, as NOG below shows.
  Prefs prefs(backend, nullptr, {StoreTrouble::read_only, {}});
  std::vector<std::pair<StoreStatus, bool>> heard;
  prefs.set_status_watch([&](const StoreStatus& s, bool deal) { heard.emplace_back(s, deal); });
  EXPECT_EQ(prefs.get_int("NOG"), 3);
  prefs.set_int("TimesLaunched", 1);
  prefs.end_frame(1);
  EXPECT_FALSE(prefs.deals_unsaved());
  prefs.set_int("NOG", 4);
  prefs.add_history(a_deal(4));
  prefs.end_frame(2);
  EXPECT_EQ(backend->attempts, 0);
  EXPECT_EQ(prefs.get_int("NOG"), 4) << "the values live on for the run";
  EXPECT_FALSE(prefs.has_pending()) << "nothing is tried again";
  EXPECT_TRUE(prefs.deals_unsaved());
  EXPECT_EQ(prefs.failed_deal_saves(), 1);
  // Two frames ended but one is told: losing TimesLaunched alone is not reported, losing a deal
  // is.
  EXPECT_EQ(heard, (std::vector<std::pair<StoreStatus, bool>>{{{StoreTrouble::read_only, {}}, true}}));
}

TEST(Prefs, WithNoStoreInUseTheOpeningsWordStands) {
  Prefs prefs(nullptr, nullptr, {StoreTrouble::not_ours, "/tmp/notes.txt"});
  prefs.set_int("NOG", 1);
  prefs.add_history(a_deal(1));
  prefs.end_frame(1);
  EXPECT_EQ(prefs.status(), (StoreStatus{StoreTrouble::not_ours, "/tmp/notes.txt"}));
  EXPECT_FALSE(prefs.deals_unsaved()) << "kept in memory as the run's only store";
  EXPECT_EQ(prefs.history().size(), 1u);
}

// The first commit finds the store damaged; started afresh, it takes every value, not the frame's alone.
class DamagedOnceBackend : public TroubledBackend {
 public:
  // Empties the store and lifts the trouble, so the next commit is accepted but finds none of the
  // old values there.
  bool start_afresh() override {
    ++fresh_starts;
    stored.clear();
    trouble = StoreTrouble::none;
    return true;
  }
  int fresh_starts = 0;
};

TEST(Prefs, AStoreFoundDamagedByASaveIsStartedAfreshWithEveryValueTheGameHolds) {
  auto backend = std::make_shared<DamagedOnceBackend>();
  backend->stored = {{"NOG", 5}, {"volumePref", 0.5f}};
  Prefs prefs(backend);
  prefs.set_int("TURN", 3);
  // Set after Prefs is built, so that the values are loaded from a sound store and the save is the
  // first to meet the damage.
  backend->trouble = StoreTrouble::damaged;
  prefs.end_frame(1);
  EXPECT_EQ(backend->fresh_starts, 1);
  EXPECT_TRUE(prefs.status().ok());
  EXPECT_FALSE(prefs.has_pending());
  // TURN was the only pending change. NOG and volumePref were erased by start_afresh, so they can
  // only have come from the values Prefs holds itself.
  EXPECT_EQ(backend->stored, (std::map<std::string, PrefValue>{{"NOG", 5}, {"TURN", 3}, {"volumePref", 0.5f}}));
}
}  // namespace
}  // namespace plat
