// The autoplayer choosing as a Classic seat: over seeded matches, every call and card of the human
// seat is the one the Classic choosers give for that position, worked out again from the record's deal
// lines; the Classic computer seats, worked out the same way, show that the working out is the game's.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "players/choosers.h"
#include "players/memory.h"
#include "rules/calls.h"
#include "sim/simulator.h"
#include "support/scratch_dir.h"

namespace {

struct RecordedPlay {
  int seat;
  rules::Card card;
};

struct RecordedDeal {
  std::array<rules::Hand, 4> hands;
  std::array<int, 4> calls{};
  std::vector<RecordedPlay> plays;
  std::vector<int> winners;
};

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

std::optional<RecordedDeal> read_deal(const std::string& line) {
  if (line.rfind("{\"type\":\"deal\"", 0) != 0) return std::nullopt;
  RecordedDeal d;
  const auto from = line.find("\"hands\":"), to = line.find("\"calls\":");
  const std::string hands = line.substr(from, to - from);
  static const std::regex code(R"re("([CDHS]\d\d)")re");
  int n = 0;
  for (auto it = std::sregex_iterator(hands.begin(), hands.end(), code); it != std::sregex_iterator(); ++it, ++n)
    d.hands[static_cast<std::size_t>(n / 13)].push_back(*rules::Card::parse((*it)[1].str()));
  const std::vector<int> calls = ints_after(line, "calls");
  for (std::size_t i = 0; i < 4 && i < calls.size(); ++i) d.calls[i] = calls[i];
  static const std::regex play(R"re(\{"seat":([1-4]),"card":"([CDHS]\d\d)")re");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), play); it != std::sregex_iterator(); ++it)
    d.plays.push_back({std::stoi((*it)[1].str()), *rules::Card::parse((*it)[2].str())});
  static const std::regex winner(R"re("winner":([1-4]))re");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), winner); it != std::sregex_iterator(); ++it)
    d.winners.push_back(std::stoi((*it)[1].str()));
  return d;
}

// What the Classic choosers give the seat to play next, from the position the record reaches.
rules::Card classic_choice(int seat, const std::array<rules::Hand, 4>& held, const rules::CardSet& played,
                           const rules::Board& board, int call, int taken, int trick) {
  const rules::Hand& hand = held[static_cast<std::size_t>(seat - 1)];
  if (board.empty() && trick == 0) return *players::choose_first_card_of_turn(hand).card;
  players::SeatView v;
  v.player = rules::seat_of_number(seat);
  v.hand = hand;
  v.played = played;
  v.others = players::getOthersCradsList(v.player, held[0].set(), held[1].set(), held[2].set(), held[3].set());
  v.board = board;
  if (!board.empty()) v.round_color = board.begin()->card.suit();
  v.call = call;
  v.taken = taken;
  v.hand_cnt = trick;
  return *(board.empty() ? players::choose_first_card_subsequent_hand(v) : players::choose_card_to_play(v, hand.set()))
              .card;
}

struct Mismatches {
  int human = 0, computer = 0, human_cards = 0;
  std::string first;
};

void check_deal(const RecordedDeal& d, Mismatches& m) {
  ASSERT_EQ(d.plays.size(), 52u);
  ASSERT_EQ(d.winners.size(), 13u);
  for (int seat = 1; seat <= 4; ++seat)
    EXPECT_EQ(d.calls[static_cast<std::size_t>(seat - 1)],
              rules::calculate_no_of_pits(d.hands[static_cast<std::size_t>(seat - 1)].set()))
        << "seat " << seat << " calls as the rule lists estimate";
  std::array<rules::Hand, 4> held = d.hands;
  std::array<int, 4> taken{};
  rules::CardSet played;
  for (int trick = 0; trick < 13; ++trick) {
    rules::Board board;
    for (int k = 0; k < 4; ++k) {
      const RecordedPlay& p = d.plays[static_cast<std::size_t>(4 * trick + k)];
      const auto at = static_cast<std::size_t>(p.seat - 1);
      const rules::Card want = classic_choice(p.seat, held, played, board, d.calls[at], taken[at], trick);
      if (p.seat == 1) ++m.human_cards;
      if (!(want == p.card)) {
        ++(p.seat == 1 ? m.human : m.computer);
        if (m.first.empty())
          m.first = "seat " + std::to_string(p.seat) + " trick " + std::to_string(trick + 1) + " played " +
                    p.card.code() + ", Classic gives " + want.code();
      }
      ASSERT_TRUE(held[at].erase(p.card));
      board.push_back({rules::seat_of_number(p.seat), p.card});
    }
    for (const rules::Play& p : board) played.add(p.card);
    ++taken[static_cast<std::size_t>(d.winners[static_cast<std::size_t>(trick)] - 1)];
  }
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
  EXPECT_EQ(summary.card_taps, 2 * 12 * 13) << "one tap a card";

  std::ifstream in(options.record_path);
  Mismatches m;
  int deals = 0;
  for (std::string line; std::getline(in, line);) {
    const std::optional<RecordedDeal> d = read_deal(line);
    if (!d) continue;
    ++deals;
    check_deal(*d, m);
  }
  EXPECT_EQ(deals, 24);
  EXPECT_EQ(m.human_cards, 24 * 13);
  EXPECT_EQ(m.computer, 0) << "the working out differs from the game's own: " << m.first;
  EXPECT_EQ(m.human, 0) << m.first;
}

INSTANTIATE_TEST_SUITE_P(SeededMatches, HumanClassic,
                         ::testing::Values(Case{3, false, 0, false}, Case{4, true, 2, false}, Case{5, true, 0, true},
                                           Case{6, false, 1, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return name_of(info.param); });

}  // namespace
