/*
 * Pins how the preference keys read, write and parse their values against an in-memory store.
 * Tables pair a stored value or a KEY=VALUE text with the value expected from it and, where there
 * is one, the message. Each case gets a fresh Store, which ties a backend, a log and the Prefs
 * together, so neither values nor log lines carry over. Reads are checked for what they return and
 * log, and writes for what reaches the backend after a commit.
 */
#include "prefs/keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/log.h"

namespace {

using Stored = std::map<std::string, plat::PrefValue>;

// A store that holds `values` when the game starts, and a log that keeps its lines.
class Store {
 public:
  // The values and the log capture are in place before Prefs is built, so it starts on a filled
  // store and no line it logs is lost.
  explicit Store(Stored values = {}) : backend_(std::make_shared<plat::MemoryPrefBackend>()) {
    backend_->values = std::move(values);
    log_.capture_into(&lines_);
    prefs_ = std::make_unique<plat::Prefs>(backend_, &log_);
  }
  plat::Prefs& prefs() { return *prefs_; }
  // What the store holds once the frame's writes are committed.
  const Stored& committed() {
    // Writes wait in Prefs until the frame is committed; reading the backend without this would
    // miss them.
    prefs_->commit_frame();
    return backend_->values;
  }
  // One string, so a test can search every line at once and an empty result means nothing was
  // logged.
  std::string logged() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  std::shared_ptr<plat::MemoryPrefBackend> backend_;
  plat::Log log_;
  std::vector<std::string> lines_;
  // Declared last and so destroyed first, while the log it points to is still alive.
  std::unique_ptr<plat::Prefs> prefs_;
};

using Scalar = std::variant<const pref::Int*, const pref::Float*, const pref::Flag*>;

std::string name_of(Scalar key) {
  return std::visit([](const auto* k) { return std::string(k->name); }, key);
}

// An Int reads as an int, a Flag as 0 or 1, a Float as a float.
plat::PrefValue read_any(const plat::Prefs& prefs, Scalar key) {
  // The return type is spelled out because the key types give different results, and one visit
  // must return a single type.
  return std::visit(
      [&prefs](const auto* k) -> plat::PrefValue {
        const auto v = pref::read(prefs, *k);
        // v is declared const, so its type here is const bool; a comparison with plain bool would
        // never match.
        if constexpr (std::is_same_v<decltype(v), const bool>) return v ? 1 : 0;
        else return v;
      },
      key);
}

// NaN equals nothing, itself included, so it can be a stored value in the table but not an
// expected one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr std::nullopt_t kMissing = std::nullopt;

// One stored value and what a read makes of it. The logged text needs to be only part of a line,
// but a null one demands an empty log, so a case that reads oddly without a message is proved
// silent.
struct ReadCase {
  Scalar key;
  const char* name;                       // as stored
  std::optional<plat::PrefValue> stored;  // none: never stored
  plat::PrefValue reads;
  const char* logged = nullptr;  // a line the read writes to the log; none when null
};

// Each key under its stored name: missing, in range, out of range on either side, and damaged (a value
// of the other type), as a reader takes it.
const ReadCase kReadCases[] = {
    // the saved match
    {&pref::kFirstPlay, "FirstPlay", kMissing, 0},
    {&pref::kFirstPlay, "FirstPlay", -1, -1},
    {&pref::kFirstPlay, "FirstPlay", 5, 1, "stored FirstPlay=5 is outside -1..1; using 1"},
    {&pref::kTimesLaunched, "TimesLaunched", INT_MAX, INT_MAX},
    {&pref::kTimesLaunched, "TimesLaunched", -3, 0, "stored TimesLaunched=-3 is outside 0..2147483647; using 0"},
    {&pref::kNoOfGames, "NOG", kMissing, 0},
    {&pref::kNoOfGames, "NOG", 12, 12},
    {&pref::kNoOfGames, "NOG", 13, 0, "stored NOG=13 is outside 0..12; using 0"},
    {&pref::kNoOfGames, "NOG", -1, 0, "stored NOG=-1 is outside 0..12; using 0"},
    {&pref::kNoOfGames, "NOG", 3.0f, 0, "not an int; read as missing"},
    {&pref::kTurn, "TURN", 3, 3},
    {&pref::kTurn, "TURN", 7, 3, "stored TURN=7 is outside 0..3; using 3"},
    {&pref::kTurn, "TURN", -2, 0, "stored TURN=-2 is outside 0..3; using 0"},
    {&pref::kMatchExpertSeats, "MATCH_EXPERT_SEATS", 14, 14},
    {&pref::kMatchExpertSeats, "MATCH_EXPERT_SEATS", 16, 0, "stored MATCH_EXPERT_SEATS=16 is outside 0..15; using 0"},
    // the settings screen
    {&pref::kNegFlag, "NEG_FLAG", kMissing, 0},
    {&pref::kNegFlag, "NEG_FLAG", 1, 1},
    {&pref::kNegFlag, "NEG_FLAG", 2, 0},
    {&pref::kNegFlag, "NEG_FLAG", 1.0f, 0, "not an int; read as missing"},
    {&pref::kTricksForNeg, "NO_OF_TRICKS_FOR_NEG", kMissing, 0},
    {&pref::kTricksForNeg, "NO_OF_TRICKS_FOR_NEG", 2, 2},
    {&pref::kTricksForNeg, "NO_OF_TRICKS_FOR_NEG", 7, 2, "stored NO_OF_TRICKS_FOR_NEG=7 is outside 0..2; using 2"},
    {&pref::kTricksForNeg, "NO_OF_TRICKS_FOR_NEG", -1, 0, "stored NO_OF_TRICKS_FOR_NEG=-1 is outside 0..2; using 0"},
    {&pref::kVolume, "volumePref", kMissing, 0.9f},
    {&pref::kVolume, "volumePref", 0.25f, 0.25f},
    {&pref::kVolume, "volumePref", 3.5f, 1.0f, "stored volumePref=3.5 is outside 0..1; using 1"},
    {&pref::kVolume, "volumePref", -1.0f, 0.0f, "stored volumePref=-1 is outside 0..1; using 0"},
    {&pref::kVolume, "volumePref", kNaN, 0.0f, "stored volumePref=nan is outside 0..1; using 0"},
    {&pref::kVolume, "volumePref", 1, 0.9f, "not a float; read as missing"},
    {&pref::kSpeed, "speedPref", kMissing, 0.99f},
    {&pref::kSpeed, "speedPref", 0.0f, 0.0f},
    {&pref::kSpeed, "speedPref", kInfinity, 1.0f, "stored speedPref=inf is outside 0..1; using 1"},
    {&pref::kSeatKind, "seatKind", 1, 1},
    {&pref::kSeatKind, "seatKind", 2, 0, "stored seatKind=2 is outside 0..1; using 0"},
    // the table's settings
    {&pref::kShowPlayable, "SHOW_PLAYABLE_CARDS", kMissing, 1},
    {&pref::kShowPlayable, "SHOW_PLAYABLE_CARDS", 0, 0},
    {&pref::kShowPlayable, "SHOW_PLAYABLE_CARDS", -1, 1},
    {&pref::kShuffle, "SHUFFLE_BETWEEN_DEALS", kMissing, 0},
    {&pref::kShuffle, "SHUFFLE_BETWEEN_DEALS", 5, 1},
    {&pref::kPlayForced, "PLAY_FORCED_CARD", kMissing, 0},
    {&pref::kCentreMyHand, "CENTRE_MY_HAND", 1, 1},
    {&pref::kFourColour, "FOUR_COLOUR_DECK", 0.5f, 0, "not an int; read as missing"},
    {&pref::kCardSize, "CARD_SIZE", 1, 1},
    {&pref::kCardSize, "CARD_SIZE", 5, 0, "stored CARD_SIZE=5 is outside 0..1; using 0"},
    {&pref::kAfterTrick, "AFTER_TRICK", 2, 2},
    {&pref::kAfterTrick, "AFTER_TRICK", 3, 0, "stored AFTER_TRICK=3 is outside 0..2; using 0"},
    // the rest of the game
    {&pref::kCallTakenLegendShown, "CALL_TAKEN_LEGEND_SHOWN", kMissing, 0},
    {&pref::kCallTakenLegendShown, "CALL_TAKEN_LEGEND_SHOWN", 1, 1},
    {&pref::kScoreCardView, "SCORE_CARD_VIEW", 1, 1},
    {&pref::kScoreCardView, "SCORE_CARD_VIEW", 2, 0},
    {&pref::kMatchId, "MATCH_ID", -4, 0, "stored MATCH_ID=-4 is outside 0..2147483647; using 0"},
    {&pref::kStatsSinceMatch, "STATS_SINCE_MATCH", 9, 9},
    // the desktop window
    {&pref::kWindowX, "windowX", INT_MIN, INT_MIN},
    {&pref::kWindowY, "windowY", -40, -40},
    {&pref::kWindowWidth, "windowWidth", 100, 320, "stored windowWidth=100 is outside 320..16384; using 320"},
    {&pref::kWindowHeight, "windowHeight", 20000, 16384, "stored windowHeight=20000 is outside 180..16384; using 16384"},
    {&pref::kWindowFullscreen, "windowFullscreen", 3, 1},
    {&pref::kGlSoftwareOnly, "glSoftwareOnly", kMissing, 0},
};

// The table shows two treatments of an int out of range. TURN=7 is pulled to the nearest bound, 3,
// while NOG=13 reads as missing and gives the default 0. Flags differ too: NEG_FLAG=2 is off,
// since only 1 turns it on, but SHUFFLE_BETWEEN_DEALS=5 is on, and neither logs anything.
TEST(Keys, EachKeyReadsItsStoredValueAsItsReadersTakeItAndTheStoreStaysAsItWas) {
  for (const ReadCase& c : kReadCases) {
    const Stored stored = c.stored ? Stored{{c.name, *c.stored}} : Stored{};
    SCOPED_TRACE(c.name + (c.stored ? "=" + std::visit([](auto v) { return std::to_string(v); }, *c.stored) : ""));
    // The table spells the name out itself, so renaming a key, which would cut players off from
    // their saved values, fails here.
    EXPECT_EQ(name_of(c.key), c.name);
    Store store(stored);
    // Compares the type as well as the number: an int 1 does not equal a float 1.0.
    EXPECT_EQ(read_any(store.prefs(), c.key), c.reads);
    if (c.logged) EXPECT_NE(store.logged().find(c.logged), std::string::npos) << store.logged();
    else EXPECT_EQ(store.logged(), "");
    EXPECT_FALSE(store.prefs().has_pending()) << "a read writes nothing back";
  }
}

// What reads as missing is found as nothing, so that a reader can tell "never stored" from a value.
TEST(Keys, FindTellsAValueFromWhatReadsAsMissing) {
  // One store with each kind of value: two ints out of range, an int key holding a float, a flag
  // that is off and a float below its range.
  Store store({{"TURN", 7}, {"NOG", 13}, {"windowWidth", 2.0f}, {"windowFullscreen", 0}, {"speedPref", -3.0f}});
  const plat::Prefs& prefs = store.prefs();
  // Pulled to the nearest bound, the value still counts as found, unlike the 13 under NOG.
  EXPECT_EQ(pref::find(prefs, pref::kTurn), 3);
  EXPECT_EQ(pref::find(prefs, pref::kNoOfGames), std::nullopt) << "out of range, it reads as missing";
  EXPECT_EQ(pref::find(prefs, pref::kWindowWidth), std::nullopt) << "damaged";
  EXPECT_EQ(pref::find(prefs, pref::kWindowHeight), std::nullopt) << "never stored";
  // A flag stored as 0 is found as false, which is not the same as nothing.
  EXPECT_EQ(pref::find(prefs, pref::kWindowFullscreen), false);
  // read would give this key's default, on; find leaves the default out so that the caller can
  // tell.
  EXPECT_EQ(pref::find(prefs, pref::kShowPlayable), std::nullopt);
  EXPECT_EQ(pref::find(prefs, pref::kSpeed), 0.0f);
  // What is stored, as it stands.
  EXPECT_EQ(pref::stored(prefs, pref::kTurn), 7);
  // The raw value comes back even where find reports nothing.
  EXPECT_EQ(pref::stored(prefs, pref::kNoOfGames), 13);
  EXPECT_EQ(pref::stored(prefs, pref::kWindowHeight), std::nullopt);
}

// Entry i of a list is its prefix followed by i; a missing or damaged entry reads as 0, one out of
// range as the nearest score a deal can have.
TEST(Keys, AScoreListReadsEachEntryWithinTheScoresADealCanHave) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> reads;
  };
  // Entry 2 is absent, 4 is damaged, and 1 and 3 are out of range. Entry 12 lies past the twelve a
  // match holds, and the bare WEST_SCORE has no index, so neither may show up in a list. At ten
  // points a trick called, 13 tricks bound a score at 130 either way.
  const Stored stored = {{"WEST_SCORE0", 41}, {"WEST_SCORE1", 500}, {"WEST_SCORE3", -200}, {"WEST_SCORE4", 2.5f},
                         {"WEST_SCORE5", -130}, {"WEST_SCORE6", 22}, {"WEST_SCORE12", 99}, {"WEST_SCORE", 7}};
  // The count is the caller's: 2 stops after 41 and the 500 read as 130, 40 is cut to twelve
  // entries, and -1 gives an empty list rather than an error.
  const Case cases[] = {
      {"none", 0, {}},
      {"fewer than are stored", 2, {41, 130}},
      {"a missing and a damaged entry", 7, {41, 130, 0, -130, 0, -130, 22}},
      {"more than a match holds", 40, {41, 130, 0, -130, 0, -130, 22, 0, 0, 0, 0, 0}},
      {"a negative count", -1, {}},
  };
  for (const Case& c : cases) {
    Store store(stored);
    EXPECT_EQ(pref::read(store.prefs(), pref::kWestScore, c.count), c.reads) << c.what;
  }
  Store store(stored);
  // Only the log matters here; five entries reach index 4, the damaged one.
  pref::read(store.prefs(), pref::kWestScore, 5);
  EXPECT_NE(store.logged().find("stored WEST_SCORE1=500 is outside -130..130; using 130"), std::string::npos);
  EXPECT_NE(store.logged().find("stored WEST_SCORE4=2.5"), std::string::npos) << store.logged();
  // The read gave 130, but the store keeps its 500.
  EXPECT_EQ(store.prefs().find_int(pref::entry_name(pref::kWestScore, 1)), 500);
}

TEST(Keys, TheFourScoreListsAreKeptUnderTheSeatsPrefixesInSeatOrder) {
  std::vector<std::string> first_entries;
  // Entry 0 of each list shows both its prefix and its place. The order must stay You, West,
  // North, East, because code that walks the lists by seat index would otherwise mix up the
  // players' scores.
  for (const pref::IntList* list : pref::kScoreLists) first_entries.push_back(pref::entry_name(*list, 0));
  EXPECT_EQ(first_entries, (std::vector<std::string>{"YOUR_SCORE0", "WEST_SCORE0", "NORTH_SCORE0", "EAST_SCORE0"}));
  // The index is written without padding, in one digit or two.
  EXPECT_EQ(pref::entry_name(pref::kEastScore, 11), "EAST_SCORE11");
}

// Each write stores the type the key is read as, under its name; a value out of range is stored as
// given (an older build reads it as it always did) and read within the range.
TEST(Keys, WritesStoreEachKeysTypeAsGivenAndReadBackThroughTheKey) {
  Store store;
  plat::Prefs& prefs = store.prefs();
  pref::write(prefs, pref::kTurn, 2);
  // Above the limit of 12 on purpose: the write must keep 14, and the read below must turn it into
  // 0.
  pref::write(prefs, pref::kNoOfGames, 14);
  pref::write(prefs, pref::kVolume, 0.5f);
  // Flags are kept as the ints 1 and 0, as the expected map shows.
  pref::write(prefs, pref::kNegFlag, true);
  pref::write(prefs, pref::kShowPlayable, false);
  pref::write(prefs, pref::kNorthScore, std::vector<int>{41, -40});
  // An empty list writes nothing, not even a length, so a reader has to know the count from
  // elsewhere.
  pref::write(prefs, pref::kEastScore, std::vector<int>{});
  const Stored expected = {{"TURN", 2},         {"NOG", 14},          {"volumePref", 0.5f},   {"NEG_FLAG", 1},
                           {"SHOW_PLAYABLE_CARDS", 0}, {"NORTH_SCORE0", 41}, {"NORTH_SCORE1", -40}};
  // The whole store is compared, so a stray extra key fails as surely as a missing one.
  EXPECT_EQ(store.committed(), expected);
  EXPECT_EQ(pref::read(prefs, pref::kTurn), 2);
  EXPECT_EQ(pref::read(prefs, pref::kNoOfGames), 0);
  EXPECT_EQ(pref::read(prefs, pref::kVolume), 0.5f);
  EXPECT_TRUE(pref::read(prefs, pref::kNegFlag));
  EXPECT_FALSE(pref::read(prefs, pref::kShowPlayable));
  EXPECT_EQ(pref::read(prefs, pref::kNorthScore, 2), (std::vector<int>{41, -40}));
}

// KEY=VALUE as the desktop's command line gives it: the value typed by the key it names.
TEST(Keys, AnAssignmentIsTypedByItsKeyAndRefusedOutsideItsRange) {
  // One text, and either the value it must store or part of the reason it must be refused with.
  struct Case {
    const char* text;
    std::optional<plat::PrefValue> stores;  // none: refused
    const char* why = "";
  };
  // Parsing is stricter than reading. FOUR_COLOUR_DECK=2 and speedPref=nan are refused here,
  // though a store may hold such values and a read copes with them. The key decides the type, so
  // speedPref=1 gives the float 1.0. List entries run from 0 to 11 in plain digits, which makes
  // YOUR_SCORE12 and YOUR_SCORE03 unknown keys rather than bad values.
  const Case cases[] = {
      {"NOG=11", 11},
      {"speedPref=1.0", 1.0f},
      {"speedPref=1", 1.0f},
      {"volumePref=0.25", 0.25f},
      {"FOUR_COLOUR_DECK=1", 1},
      {"windowX=-30", -30},
      {"YOUR_SCORE3=41", 41},
      {"EAST_SCORE11=-130", -130},
      {"NOG=13", kMissing, "NOG takes a whole number in 0..12"},
      {"NOG=eleven", kMissing, "NOG takes a whole number in 0..12"},
      {"NOG=1.5", kMissing, "NOG takes a whole number in 0..12"},
      {"TURN=+1", kMissing, "TURN takes a whole number in 0..3"},
      {"speedPref=1.0x", kMissing, "speedPref takes a number in 0..1"},
      {"speedPref=nan", kMissing, "speedPref takes a number in 0..1"},
      {"speedPref=2", kMissing, "speedPref takes a number in 0..1"},
      {"FOUR_COLOUR_DECK=2", kMissing, "FOUR_COLOUR_DECK takes 0 or 1"},
      {"YOUR_SCORE3=131", kMissing, "YOUR_SCORE3 takes a whole number in -130..130"},
      {"YOUR_SCORE12=1", kMissing, "no stored key is named YOUR_SCORE12"},
      {"YOUR_SCORE03=1", kMissing, "no stored key is named YOUR_SCORE03"},
      {"YOUR_SCORE=1", kMissing, "no stored key is named YOUR_SCORE"},
      {"YOUR_SCORE-1=1", kMissing, "no stored key is named YOUR_SCORE-1"},
      {"nog=1", kMissing, "no stored key is named nog"},
      {"=1", kMissing, "expected KEY=VALUE"},
      {"NOG", kMissing, "expected KEY=VALUE"},
      {"NOG=", kMissing, "expected KEY=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    const std::optional<pref::Assignment> a = pref::parse_assignment(c.text, why);
    // Fatal, because the code below dereferences both optionals once this one holds a value.
    ASSERT_EQ(a.has_value(), c.stores.has_value()) << why;
    if (!a) {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      continue;
    }
    Store store;
    // The parsed assignment carries its own key and type, so this write needs neither from the
    // caller.
    pref::write(store.prefs(), *a);
    const std::string key = std::string(c.text).substr(0, std::string(c.text).find('='));
    // Exactly one entry, under the name typed before the equals sign and with the type the key
    // calls for.
    EXPECT_EQ(store.committed(), (Stored{{key, *c.stores}}));
  }
}

}  // namespace
