#include "players/classic.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "players/memory.h"
#include "random/random.h"
#include "rules/calls.h"
#include "support/typed_cards.h"

namespace {

using rules::Deal;
using rules::Seat;
using typed_cards::card;

// A seeded deal, every call set as a Classic seat's.
Deal seeded_deal(int seed) {
  rnd::Random rng(seed);
  auto pile = rules::full_pack();
  rules::fisher_yates(pile, rng);
  const Seat first = rules::seat_at(seed % 4);
  Deal d(rules::deal_out(pile, first), first);
  for (const Seat s : rules::kSeats) d.set_call(s, players::classic_call(d, s));
  return d;
}

// The same point of the deal with every hand but that of the seat to play left empty.
Deal as_the_seat_to_play_sees_it(const Deal& d) {
  std::array<rules::Hand, 4> hands;
  hands[rules::index_of(d.to_play())] = d.hand(d.to_play());
  std::array<int, 4> taken{};
  for (const Seat s : rules::kSeats) taken[rules::index_of(s)] = d.taken(s);
  Deal seen = Deal::under_way(hands, d.played(), d.board(), taken, d.to_play());
  for (const Seat s : rules::kSeats) seen.set_call(s, d.call(s));
  return seen;
}

TEST(ClassicCall, IsTheEstimateOfTheThirteenCardsDealt) {
  for (int seed = 0; seed < 20; ++seed) {
    const Deal d = seeded_deal(seed);
    for (const Seat s : rules::kSeats) {
      EXPECT_EQ(d.call(s), rules::calculate_no_of_pits(d.hand(s).set())) << "seed " << seed << ", seat " << rules::number_of(s);
      EXPECT_GE(d.call(s), 1);
      EXPECT_LE(d.call(s), 13);
    }
  }
}

TEST(SeatView, IsWhatTheSeatToPlaySeesOfTheDeal) {
  std::array<rules::Hand, 4> hands;
  hands[0] = typed_cards::hand({"H05", "C07"});
  hands[1] = typed_cards::hand({"S14", "H03"});
  hands[2] = typed_cards::hand({"D04", "D09"});
  hands[3] = typed_cards::hand({"H02", "C03", "S05"});
  const rules::Board board = typed_cards::board({"1H11", "2D12", "3H13"});
  const rules::CardSet played = typed_cards::rest_of_pack(hands, board);
  Deal d = Deal::under_way(hands, played, board, {4, 2, 3, 1}, Seat::East);
  d.set_call(Seat::East, 3);
  d.set_call(Seat::North, 5);

  const players::SeatView v = players::seat_view(d);
  EXPECT_EQ(v.player, Seat::East);
  EXPECT_EQ(v.hand, hands[3]);
  EXPECT_EQ(v.played, played);
  EXPECT_EQ(v.board.size(), 3u);
  EXPECT_EQ(v.round_color, rules::Suit::Hearts);
  EXPECT_EQ(v.others, typed_cards::set({"H05", "C07", "S14", "H03", "D04", "D09"}));
  EXPECT_EQ(v.call, 3);
  EXPECT_EQ(v.taken, 1);
  EXPECT_EQ(v.hand_cnt, 10);
  // The trick loop's own list of the cards still out.
  EXPECT_EQ(v.others, players::getOthersCradsList(Seat::East, hands[0].set(), hands[1].set(), hands[2].set(),
                                                   hands[3].set()));
}

TEST(ClassicCard, NamesTheOpeningLeadALaterLeadAndAFollowByTheirOwnRules) {
  // Five spades headed by the ace, king and queen: the opening lead's rule 10; a later lead's rule 11
  // (ace-king-queen with four or more), once the first trick is through.
  const rules::Hand hand = typed_cards::hand(
      {"S14", "S13", "S12", "S05", "S03", "C10", "C08", "D09", "D07", "D04", "H09", "H06", "H02"});
  std::array<rules::Hand, 4> opening;
  opening[1] = hand;
  Deal d = Deal::under_way(opening, {}, {}, {}, Seat::West);
  d.set_call(Seat::West, 4);
  const players::Choice first = players::classic_card(d);
  EXPECT_EQ(typed_cards::code(first.card), "S14");
  EXPECT_EQ(first.mrk, 10);

  std::array<rules::Hand, 4> later = opening;
  later[1].erase(card("H02"));
  Deal next = Deal::under_way(later, typed_cards::set({"H02", "H03", "H04", "H05"}), {}, {0, 1, 0, 0}, Seat::West);
  next.set_call(Seat::West, 4);
  const players::Choice lead = players::classic_card(next);
  EXPECT_EQ(typed_cards::code(lead.card), "S14");
  EXPECT_EQ(lead.mrk, 11);

  // To a club lead: the seat follows as the follow rules say, with the ace test the trick loop logs.
  std::array<rules::Hand, 4> follow = later;
  Deal to_follow =
      Deal::under_way(follow, typed_cards::set({"H02", "H03", "H04", "H05"}), typed_cards::board({"1C14"}), {0, 1, 0, 0},
                      Seat::West);
  to_follow.set_call(Seat::West, 4);
  std::vector<std::string> lines;
  const rules::LogSink log = [&lines](std::string_view line) { lines.emplace_back(line); };
  const players::Choice played = players::classic_card(to_follow, &log);
  const players::Choice expected = players::choose_card_to_play(players::seat_view(to_follow), later[1].set());
  EXPECT_EQ(played.card, expected.card);
  EXPECT_EQ(played.mrk, expected.mrk);
  EXPECT_EQ(played.card->suit(), rules::Suit::Clubs);
  EXPECT_EQ(lines, (std::vector<std::string>{"False", "True"}));
}

// The choice reads nothing of the hands the seat cannot see: asked over the seat's own cards alone,
// it names the same card by the same rule at every point of a deal.
TEST(ClassicCard, IsTheSameWhetherOrNotTheOtherHandsAreKnown) {
  for (int seed = 0; seed < 200; ++seed) {
    Deal d = seeded_deal(seed);
    while (!d.over()) {
      const players::Choice full = players::classic_card(d);
      const players::Choice seen = players::classic_card(as_the_seat_to_play_sees_it(d));
      ASSERT_EQ(full.card, seen.card) << "seed " << seed << ", trick " << d.tricks_done() + 1;
      ASSERT_EQ(full.mrk, seen.mrk) << "seed " << seed << ", trick " << d.tricks_done() + 1;
      ASSERT_TRUE(d.may_play(*full.card)) << "seed " << seed;
      d.play(*full.card);
    }
  }
}

}  // namespace
