// The autoplayer choosing as a Classic seat: over seeded matches, every call and card of the human
// seat is the one the Classic choosers give for that position, worked out again from the record's deal
// lines; the Classic computer seats, worked out the same way, show that the working out is the game's.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "sim/simulator.h"
#include "support/classic_replay.h"
#include "support/scratch_dir.h"

namespace {

// The search text starts at the key itself and stops before the closing bracket, so a key with
// digits in its name would add them to the result; "calls", the key used here, has none. A missing
// key and an empty list both give an empty vector.
std::vector<int> ints_after(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":[");
  std::vector<int> out;
  if (at == std::string::npos) return out;
  const std::string body = line.substr(at, line.find(']', at) - at);
  static const std::regex num(R"(-?\d+)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), num); it != std::sregex_iterator(); ++it)
    out.push_back(std::stoi(it->str()));
  return out;
}

// Gives nullopt for a line that does not begin as a deal record; rfind from position 0 tests only
// the start of the line. For a deal line it relies on "hands" standing before "calls".
std::optional<support::PlayedDeal> read_deal(const std::string& line) {
  if (line.rfind("{\"type\":\"deal\"", 0) != 0) return std::nullopt;
  support::PlayedDeal d;
  // Played cards are written as quoted codes too, so the search for the dealt hands is confined to
  // the text between these two keys.
  const auto from = line.find("\"hands\":"), to = line.find("\"calls\":");
  const std::string hands = line.substr(from, to - from);
  static const std::regex code(R"re("([CDHS]\d\d)")re");
  int n = 0;
  // Codes are dealt out by position: the first 13 go to hand 0 and the next 13 to hand 1, so code
  // number 27, counted from 0, goes to hand 27 / 13 = 2.
  for (auto it = std::sregex_iterator(hands.begin(), hands.end(), code); it != std::sregex_iterator(); ++it, ++n)
    d.hands[static_cast<std::size_t>(n / 13)].push_back(*rules::Card::parse((*it)[1].str()));
  const std::vector<int> calls = ints_after(line, "calls");
  // With fewer than four calls in the line, the remaining seats keep the 0 that PlayedDeal starts
  // them with.
  for (std::size_t i = 0; i < 4 && i < calls.size(); ++i) d.calls[i] = calls[i];
  static const std::regex play(R"re(\{"seat":([1-4]),"card":"([CDHS]\d\d)")re");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), play); it != std::sregex_iterator(); ++it)
    d.plays.push_back({rules::seat_of_number(std::stoi((*it)[1].str())), *rules::Card::parse((*it)[2].str())});
  // Matches come in line order, so entry t is the winner of trick t, which is how
  // ClassicReplay::check pairs winners with groups of four plays.
  static const std::regex winner(R"re("winner":([1-4]))re");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), winner); it != std::sregex_iterator(); ++it)
    d.winners.push_back(std::stoi((*it)[1].str()));
  return d;
}

struct Case {
  std::uint64_t seed;
  bool neg;
  int allowance;
  bool shuffle;
};

std::string name_of(const Case& c) {
  return "seed" + std::to_string(c.seed) + (c.neg ? "_neg_on" : "_neg_off") + "_allowance" + std::to_string(c.allowance) +
         (c.shuffle ? "_shuffled" : "");
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; a
// failure then shows the readable name and not the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << name_of(c); }

class HumanClassic : public ::testing::TestWithParam<Case> {};

// Runs two matches into a record file in a scratch directory, then reads that file back line by
// line and feeds each deal to one ClassicReplay, whose counters are judged at the end.
TEST_P(HumanClassic, EveryCallAndCardIsTheClassicSeatsAndNoneIsRefused) {
  const Case c = GetParam();
  support::ScratchDir dir("spadetricks-human-classic");
  SimOptions options;
  options.matches = 2;
  options.seed = c.seed;
  options.neg = c.neg;
  options.allowance = c.allowance;
  options.shuffle = c.shuffle;
  options.human = SimOptions::Human::classic;
  options.record_path = (dir / "record.jsonl").string();
  const SimSummary summary = run_simulation(options);
  ASSERT_TRUE(summary.error.empty()) << summary.error;
  ASSERT_EQ(summary.matches, 2);
  EXPECT_EQ(summary.refused_cards, 0) << "no card was refused";
  // Two matches of 12 deals with 13 cards from the human seat make 312 taps.
  EXPECT_EQ(summary.card_taps, 2 * 12 * 13) << "one tap a card";

  std::ifstream in(options.record_path);
  support::ClassicReplay replay;
  for (std::string line; std::getline(in, line);) {
    const std::optional<support::PlayedDeal> d = read_deal(line);
    if (!d) continue;
    // The replay takes only as many whole tricks as both lists cover, so a short list must stop
    // the test here, before check quietly leaves tricks out.
    ASSERT_EQ(d->plays.size(), 52u);
    ASSERT_EQ(d->winners.size(), 13u);
    replay.check(*d);
  }
  // The counts guard the zeros below: a record with no deal lines would leave every difference
  // counter at 0 as well.
  EXPECT_EQ(replay.deals, 24);
  EXPECT_EQ(replay.human_cards, 24 * 13);
  EXPECT_EQ(replay.calls_differ, 0) << "every seat calls as the rule lists estimate";
  EXPECT_EQ(replay.computer_differ, 0) << "the working out differs from the game's own: " << replay.first;
  EXPECT_EQ(replay.human_differ, 0) << replay.first;
}

// Each case is named by name_of, so Case{5, true, 0, true} becomes
// "seed5_neg_on_allowance0_shuffled". GoogleTest needs these names to be unique and made of plain
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SeededMatches, HumanClassic,
                         ::testing::Values(Case{3, false, 0, false}, Case{4, true, 2, false}, Case{5, true, 0, true},
                                           Case{6, false, 1, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return name_of(info.param); });

}  // namespace
