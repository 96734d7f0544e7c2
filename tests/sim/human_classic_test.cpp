// The autoplayer choosing as a Classic seat: over seeded matches, every call and card of the human
// seat is the one the Classic choosers give for that position, worked out again from the record's deal
// lines; the Classic computer seats, worked out the same way, show that the working out is the game's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/simulator.h"
#include "support/classic_replay.h"
#include "support/record_file.h"
#include "support/scratch_dir.h"

namespace {

// Flattens one deal line into the form the replay takes: hands by seat, then calls, then the plays
// of all tricks in one list, with the winners kept apart. A key the line lacks makes at() throw,
// which fails the test.
support::PlayedDeal played_deal(const nlohmann::json& line) {
  support::PlayedDeal d;
  for (std::size_t seat = 0; seat < 4; ++seat)
    for (const std::string code : line.at("hands").at(seat)) d.hands[seat].push_back(*rules::Card::parse(code));
  d.calls = line.at("calls");
  for (const nlohmann::json& trick : line.at("tricks")) {
    for (const nlohmann::json& play : trick.at("plays")) {
      const std::string card = play.at("card");
      // Trick borders are not stored: with four plays a trick, play 5 (from 0) is the second card
      // of trick 1, so the order of the record must be kept.
      d.plays.push_back({rules::seat_of_number(play.at("seat")), *rules::Card::parse(card)});
    }
    d.winners.push_back(trick.at("winner"));
  }
  return d;
}

struct Case {
  std::uint64_t seed;
  bool neg;
  int allowance;
  bool shuffle;
};

// Serves as the test's name, so it must be unique among the cases and hold just letters, digits
// and underscores: Case{5, true, 0, true} gives seed5_neg_on_allowance0_shuffled.
std::string name_of(const Case& c) {
  return "seed" + std::to_string(c.seed) + (c.neg ? "_neg_on" : "_neg_off") + "_allowance" + std::to_string(c.allowance) +
         (c.shuffle ? "_shuffled" : "");
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) { *out << name_of(c); }

class HumanClassic : public ::testing::TestWithParam<Case> {};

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
  // 2 matches of 12 deals, 13 cards each for the one human seat: 312 taps.
  EXPECT_EQ(summary.card_taps, 2 * 12 * 13) << "one tap a card";

  support::ClassicReplay replay;
  for (const nlohmann::json& line : support::lines_of_type(support::read_record(options.record_path), "deal")) {
    const support::PlayedDeal d = played_deal(line);
    // Fatal checks, so that an incomplete deal ends the test before it reaches the replay.
    ASSERT_EQ(d.plays.size(), 52u);
    ASSERT_EQ(d.winners.size(), 13u);
    replay.check(d);
  }
  // Without these two counts, a record with no deal lines would pass, as the difference counts
  // below would stay zero.
  EXPECT_EQ(replay.deals, 24);
  EXPECT_EQ(replay.human_cards, 24 * 13);
  EXPECT_EQ(replay.calls_differ, 0) << "every seat calls as the rule lists estimate";
  EXPECT_EQ(replay.computer_differ, 0) << "the working out differs from the game's own: " << replay.first;
  EXPECT_EQ(replay.human_differ, 0) << replay.first;
}

// The four cases pair the negative-score option off and on with shuffling off and on; the last
// sets an allowance while the option is off.
INSTANTIATE_TEST_SUITE_P(SeededMatches, HumanClassic,
                         ::testing::Values(Case{3, false, 0, false}, Case{4, true, 2, false}, Case{5, true, 0, true},
                                           Case{6, false, 1, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return name_of(info.param); });

}  // namespace
