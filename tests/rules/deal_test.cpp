/*
 * Follows a deal from the seats and the dealing of the pile to the last trick. Most tests build a
 * Deal, either fresh or under way with given hands, played cards, board and tricks taken, then
 * alternate between asking whose turn it is and which cards are legal, and playing one. The fourth
 * card of a trick returns its winner, clears the board and passes the lead. Board entries are
 * written as seat number plus card code, so "4H10" is East's ten of hearts.
 */
#include "rules/deal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/typed_cards.h"

namespace {

using Codes = std::vector<std::string>;
using rules::Deal;
using rules::Seat;
using typed_cards::card;
using typed_cards::set;

// Hands by seat index, each card as its code.
std::array<rules::Hand, 4> hands_of(const std::array<Codes, 4>& codes) {
  // The position in the outer array is the seat index, so the order You, West, North, East
  // matters. Each hand keeps its cards in the order written.
  std::array<rules::Hand, 4> hands;
  for (std::size_t i = 0; i < 4; ++i) hands[i] = typed_cards::hand(codes[i]);
  return hands;
}

// The codes come out in the set's own order, clubs to spades and low to high, so expected lists
// must be written that way.
Codes codes_of(const rules::CardSet& cards) {
  Codes out;
  for (const rules::Card c : cards) out.push_back(c.code());
  return out;
}

// The pack in generation order, dealt from You: each seat holds every fourth card.
const std::array<Codes, 4> kRoundHands = {{
    {"C02", "C06", "C10", "C14", "D05", "D09", "D13", "H04", "H08", "H12", "S03", "S07", "S11"},
    {"C03", "C07", "C11", "D02", "D06", "D10", "D14", "H05", "H09", "H13", "S04", "S08", "S12"},
    {"C04", "C08", "C12", "D03", "D07", "D11", "H02", "H06", "H10", "H14", "S05", "S09", "S13"},
    {"C05", "C09", "C13", "D04", "D08", "D12", "H03", "H07", "H11", "S02", "S06", "S10", "S14"},
}};

TEST(SeatIndex, NumbersIndexesAndTheSeatsAfter) {
  struct Case {
    Seat seat;
    int number, index;
    Seat next, across;
  };
  // Play goes You, West, North, East and round again. Numbers start at 1 and indexes at 0; two
  // steps reach the seat across and four come back to the start.
  const std::vector<Case> cases = {
      {Seat::You, 1, 0, Seat::West, Seat::North},
      {Seat::West, 2, 1, Seat::North, Seat::East},
      {Seat::North, 3, 2, Seat::East, Seat::You},
      {Seat::East, 4, 3, Seat::You, Seat::West},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::number_of(c.seat), c.number);
    EXPECT_EQ(rules::index_of(c.seat), c.index);
    EXPECT_EQ(rules::seat_at(c.index), c.seat);
    EXPECT_EQ(rules::kSeats[static_cast<std::size_t>(c.index)], c.seat);
    EXPECT_EQ(rules::seat_after(c.seat), c.next) << c.number;
    EXPECT_EQ(rules::seat_after(c.seat, 2), c.across) << c.number;
    EXPECT_EQ(rules::seat_after(c.seat, 4), c.seat) << c.number;
  }
}

TEST(DealOut, EachCardGoesToTheNextSeatRoundFromTheFirst) {
  const auto pile = rules::full_pack();
  struct Case {
    Seat first;
    int first_index, last_index;  // the seats that get the pile's first and last cards
  };
  // The last card has index 51 and 51 % 4 = 3, so it goes three seats after the first: starting
  // from North, index 2, that is (2 + 3) % 4 = 1, West.
  const std::vector<Case> cases = {{Seat::You, 0, 3}, {Seat::West, 1, 0}, {Seat::North, 2, 1}, {Seat::East, 3, 2}};
  for (const auto& c : cases) {
    const std::array<rules::Hand, 4> hands = rules::deal_out(pile, c.first);
    for (const rules::Hand& h : hands) EXPECT_EQ(h.size(), 13u);
    EXPECT_EQ(hands[c.first_index].front().code(), "C02") << c.first_index;
    // The remainder wraps the seat after East, index 3, back to You.
    EXPECT_EQ(hands[(c.first_index + 1) % 4].front().code(), "C03") << c.first_index;
    EXPECT_EQ(hands[c.last_index].back().code(), "S14") << c.first_index;
  }
  // Compares whole hands including card order, which the front and back checks above cover just at
  // the ends.
  EXPECT_EQ(rules::deal_out(pile, Seat::You), hands_of(kRoundHands));
}

TEST(Deal, StartsWithTheLeaderToPlayAndNothingPlayed) {
  for (const Seat leader : rules::kSeats) {
    const Deal d(hands_of(kRoundHands), leader);
    EXPECT_EQ(d.to_play(), leader);
    EXPECT_EQ(d.tricks_done(), 0);
    EXPECT_FALSE(d.over());
    EXPECT_TRUE(d.board().empty());
    EXPECT_FALSE(d.led_suit());
    EXPECT_TRUE(d.played().empty());
    for (const Seat s : rules::kSeats) {
      EXPECT_EQ(d.call(s), 0);
      EXPECT_EQ(d.taken(s), 0);
      EXPECT_EQ(d.hand(s), hands_of(kRoundHands)[rules::index_of(s)]);
    }
    // With an empty board there is no suit to follow, so the legal cards are the leader's whole
    // hand.
    EXPECT_EQ(d.legal_cards(), d.hand(leader).set()) << "any card leads";
  }
}

TEST(Deal, LegalCardsFollowTheLedSuitWhileTheHandHoldsIt) {
  struct Case {
    const char* name;
    Codes hand, board;
    Codes legal;
  };
  // The first board entry sets the led suit, and a later trump does not replace it: with 3D10 and
  // 4S02 down, D05 must be played although S03 would beat the trump. A hand without the led suit
  // may play anything.
  const std::vector<Case> cases = {
      {"leading: every card", {"H05", "S14", "C02"}, {}, {"C02", "H05", "S14"}},
      {"hearts led: only hearts", {"H05", "S14", "H11", "C02"}, {"4H10"}, {"H05", "H11"}},
      {"void in hearts: every card, trumps too", {"D05", "S14", "C02"}, {"3H10", "4H14"}, {"C02", "D05", "S14"}},
      {"spades led: only spades", {"S02", "H14", "S13"}, {"2S05", "3S11", "4H02"}, {"S02", "S13"}},
      {"a trump on the board does not change the led suit", {"D05", "C09", "S03"}, {"3D10", "4S02"}, {"D05"}},
  };
  for (const auto& c : cases) {
    const rules::Board board = typed_cards::board(c.board);
    std::array<rules::Hand, 4> hands;
    hands[0] = typed_cards::hand(c.hand);
    // Just the hand of the seat to play is filled; the other three stay empty because legality
    // depends on that hand and the board.
    const Deal d = Deal::under_way(hands, {}, board, {}, Seat::You);
    EXPECT_EQ(codes_of(d.legal_cards()), c.legal) << c.name;
    for (const auto& code : c.hand) {
      const bool legal = std::find(c.legal.begin(), c.legal.end(), code) != c.legal.end();
      // Asks about every card of the hand, legal or not, so may_play has to agree with legal_cards
      // both ways.
      EXPECT_EQ(d.may_play(card(code)), legal) << c.name << ": " << code;
    }
    // H03 is in none of the hands above, so it must be refused even where hearts are led and the
    // suit would fit.
    EXPECT_FALSE(d.may_play(card("H03"))) << c.name << ": a card the hand does not hold";
  }
}

TEST(Deal, ATrickGoesRoundAndItsWinnerTakesItAndLeads) {
  struct Case {
    const char* name;
    Seat leader;
    std::array<const char*, 4> cards;  // in playing order from the leader
    Seat winner;
  };
  // One card of each hand below; the rest of the hands are never reached.
  const std::array<Codes, 4> hands = {{
      {"H05", "S02", "D09"},
      {"H14", "C14", "D13"},
      {"H10", "S12", "C03"},
      {"H02", "D02", "S03"},
  }};
  const std::vector<Case> cases = {
      {"the led suit's highest", Seat::You, {"H05", "H14", "H10", "H02"}, Seat::West},
      {"a void seat's trump", Seat::West, {"D13", "S12", "D02", "D09"}, Seat::North},
      {"the higher of two trumps", Seat::North, {"C03", "S03", "S02", "C14"}, Seat::East},
      {"a discarded ace takes nothing", Seat::You, {"S02", "C14", "S12", "S03"}, Seat::North},
      {"the leader keeps it", Seat::West, {"D13", "C03", "D02", "D09"}, Seat::West},
  };
  for (const auto& c : cases) {
    // Begins after one finished trick: four cards played and one trick taken by West. The counts
    // must therefore add to what was there, ending at two tricks and eight played cards, rather
    // than start from zero.
    Deal d = Deal::under_way(hands_of(hands), typed_cards::set({"C02", "C04", "C05", "C06"}), {}, {0, 1, 0, 0},
                             c.leader);
    Seat expected = c.leader;
    for (std::size_t k = 0; k < 4; ++k) {
      // Stops the test on a wrong turn, because the card played next belongs to the expected
      // seat's hand.
      ASSERT_EQ(d.to_play(), expected) << c.name << ", card " << k;
      const std::optional<Seat> winner = d.play(card(c.cards[k]));
      // The first three cards leave the trick open: no winner yet, a growing board, and a led suit
      // still taken from the first card.
      if (k < 3) {
        EXPECT_FALSE(winner) << c.name << ", card " << k;
        EXPECT_EQ(d.board().size(), k + 1) << c.name;
        EXPECT_EQ(d.led_suit(), card(c.cards[0]).suit()) << c.name;
        EXPECT_FALSE(d.hand(expected).contains(card(c.cards[k]))) << c.name;
      } else {
        EXPECT_EQ(winner, c.winner) << c.name;
      }
      expected = rules::seat_after(expected);
    }
    // The winner leads next, not the seat after the last player. In the second case West led and
    // You played last, yet North's S12 gives North the lead.
    EXPECT_EQ(d.to_play(), c.winner) << c.name;
    EXPECT_TRUE(d.board().empty()) << c.name;
    EXPECT_FALSE(d.led_suit()) << c.name;
    EXPECT_EQ(d.tricks_done(), 2) << c.name;
    EXPECT_EQ(d.played().size(), 8) << c.name;
    for (const char* code : c.cards) EXPECT_TRUE(d.played().contains(card(code))) << c.name << ": " << code;
    for (const Seat s : rules::kSeats) {
      // West begins with one trick, so when it wins it must show two; a seat that did not win
      // keeps its earlier count.
      const int before = s == Seat::West ? 1 : 0;
      EXPECT_EQ(d.taken(s), before + (s == c.winner ? 1 : 0)) << c.name << ", seat " << rules::number_of(s);
    }
  }
}

TEST(Deal, UnderWayPlaysOnFromTheTrickInProgress) {
  std::array<rules::Hand, 4> hands;
  hands[0] = typed_cards::hand({"H05", "C07"});
  hands[1] = typed_cards::hand({"S14"});
  hands[2] = typed_cards::hand({"D04"});
  hands[3] = typed_cards::hand({"H02"});
  const rules::Board board = typed_cards::board({"2H11", "3D12", "4S09"});
  // For the final count of 52 this set has to supply the 44 cards that are neither in a hand nor
  // on the board, four for each of the 11 finished tricks.
  const rules::CardSet played = typed_cards::rest_of_pack(hands, board);
  Deal d = Deal::under_way(hands, played, board, {4, 3, 2, 2}, Seat::You);
  // The count follows from the tricks taken: 4 + 3 + 2 + 2 = 11. The trick on the board is not
  // finished and does not count.
  EXPECT_EQ(d.tricks_done(), 11);
  EXPECT_EQ(d.led_suit(), rules::Suit::Hearts);
  EXPECT_EQ(codes_of(d.legal_cards()), Codes{"H05"});
  // H05 has to follow West's H11, and East's S09, the one trump, takes the trick. East goes from 2
  // to 3.
  EXPECT_EQ(d.play(card("H05")), Seat::East);
  EXPECT_EQ(d.taken(Seat::East), 3);
  EXPECT_EQ(d.to_play(), Seat::East);
  // East leads the last trick; You and West have no heart, and West's spade takes it.
  EXPECT_EQ(codes_of(d.legal_cards()), Codes{"H02"});
  EXPECT_EQ(d.play(card("H02")), std::nullopt);
  EXPECT_EQ(codes_of(d.legal_cards()), Codes{"C07"});
  EXPECT_EQ(d.play(card("C07")), std::nullopt);
  EXPECT_EQ(d.play(card("S14")), std::nullopt);
  // Three cards into the thirteenth trick the deal is still running; it ends with the fourth card.
  EXPECT_FALSE(d.over());
  EXPECT_EQ(d.play(card("D04")), Seat::West);
  EXPECT_TRUE(d.over());
  EXPECT_EQ(d.taken(Seat::West), 4);
  EXPECT_EQ(d.played().size(), 52);
}

TEST(Deal, CallsAreSetPerSeatAndHandsCanBeFilledIn) {
  // Hands, board and counts may start empty. The seat to play then has no legal cards, and filling
  // its hand later gives it some without building a new deal.
  Deal d = Deal::under_way({}, {}, {}, {}, Seat::North);
  const std::array<int, 4> calls = {3, 13, 1, 4};
  for (const Seat s : rules::kSeats) d.set_call(s, calls[rules::index_of(s)]);
  for (const Seat s : rules::kSeats) EXPECT_EQ(d.call(s), calls[rules::index_of(s)]);
  EXPECT_TRUE(d.legal_cards().empty());
  d.set_hand(Seat::North, typed_cards::hand({"D07", "C02"}));
  EXPECT_EQ(codes_of(d.legal_cards()), (Codes{"C02", "D07"}));
  EXPECT_EQ(d.hand(Seat::North).front().code(), "D07") << "the order given is kept";
}

// Every seat plays the lowest card it may, suit by suit from clubs: a deal worked out by hand.
TEST(Deal, AFullDealFromAFixedPilePlaysItsThirteenTricks) {
  struct Trick {
    std::array<const char*, 4> plays;  // board entries, in playing order
    Seat winner;
  };
  const std::vector<Trick> tricks = {
      {{"1C02", "2C03", "3C04", "4C05"}, Seat::East},  {{"4C09", "1C06", "2C07", "3C08"}, Seat::East},
      {{"4C13", "1C10", "2C11", "3C12"}, Seat::East},  {{"4D04", "1D05", "2D02", "3D03"}, Seat::You},
      {{"1C14", "2D06", "3D07", "4D08"}, Seat::You},   {{"1D09", "2D10", "3D11", "4D12"}, Seat::East},
      {{"4H03", "1H04", "2H05", "3H02"}, Seat::West},  {{"2D14", "3H06", "4H07", "1D13"}, Seat::West},
      {{"2H09", "3H10", "4H11", "1H08"}, Seat::East},  {{"4S02", "1S03", "2S04", "3S05"}, Seat::North},
      {{"3H14", "4S06", "1H12", "2H13"}, Seat::East},  {{"4S10", "1S07", "2S08", "3S09"}, Seat::East},
      {{"4S14", "1S11", "2S12", "3S13"}, Seat::East},
  };
  // Dealing from You gives the hands of kRoundHands, on which the table above was worked out.
  Deal d(rules::deal_out(rules::full_pack(), Seat::You), Seat::You);
  for (std::size_t t = 0; t < tricks.size(); ++t) {
    for (std::size_t k = 0; k < 4; ++k) {
      const rules::Play p = typed_cards::board({tricks[t].plays[k]})[0];
      // These two checks stop the test at once, since one wrong turn or card would make every
      // later row fail as well.
      ASSERT_EQ(d.to_play(), p.seat) << "trick " << t + 1 << ", card " << k + 1;
      // The set iterates from clubs upward and low rank first, so its first element is the lowest
      // legal card.
      ASSERT_EQ(*d.legal_cards().begin(), p.card) << "trick " << t + 1 << ", card " << k + 1;
      const std::optional<Seat> winner = d.play(p.card);
      // The explicit optional is needed because a plain Seat and nullopt have no common type in a
      // conditional expression.
      EXPECT_EQ(winner, k == 3 ? std::optional<Seat>(tricks[t].winner) : std::nullopt) << "trick " << t + 1;
    }
    EXPECT_EQ(d.tricks_done(), static_cast<int>(t) + 1);
    EXPECT_EQ(d.played().size(), 4 * (static_cast<int>(t) + 1));
    EXPECT_EQ(d.over(), t == 12) << "trick " << t + 1;
  }
  // Counted from the winners in the table: You 2, West 2, North 1 and East 8, which add up to 13.
  const std::array<int, 4> taken = {2, 2, 1, 8};
  for (const Seat s : rules::kSeats) {
    EXPECT_EQ(d.taken(s), taken[rules::index_of(s)]) << "seat " << rules::number_of(s);
    EXPECT_TRUE(d.hand(s).empty());
  }
}

}  // namespace
