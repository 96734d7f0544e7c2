/*
 * Checks that requests and decisions come back unchanged from their byte form, and that damaged
 * bytes give no value. The text_of overloads turn a value into text, so one string comparison
 * covers many fields and a failure prints both sides. requests() supplies the positions, and small
 * real searches turn them into decisions. Some tests pick requests()[0] as a call and
 * requests()[1] as a first card, so their order matters.
 */
#include "expert/wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "positions.h"

namespace {

using expert::wire::Bytes;

// A call not yet heard prints as "-", which keeps it apart from a call of 0. Plays beyond
// play_count are left out, so stale slots can't make equal positions differ.
std::string text_of(const expert::SeatKnowledge& k) {
  std::ostringstream out;
  out << "seat " << rules::index_of(k.seat) << " turn " << k.turn << " hand";
  for (const rules::Card c : k.hand) out << " " << c.code();
  out << " calls";
  for (const auto& call : k.calls) out << " " << (call ? std::to_string(*call) : "-");
  out << " plays";
  for (std::size_t i = 0; i < k.play_count; ++i) out << " " << rules::index_of(k.plays[i].seat) << k.plays[i].card.code();
  out << " neg " << k.neg_on << " allowance " << k.allowance;
  return out.str();
}

std::string text_of(const expert::wire::Request& r) {
  std::ostringstream out;
  // Seventeen significant digits tell any two doubles apart; the default six would print 0.1 and
  // its next neighbour alike.
  out << std::setprecision(17) << "kind " << static_cast<int>(r.kind) << " seed " << r.seed << " method "
      << static_cast<int>(r.budget.method) << " samples " << r.budget.samples << "/" << r.budget.call_samples
      << " cap " << r.budget.max_seconds << " fit " << r.budget.call_fit << " lookahead " << r.budget.call_lookahead
      << " " << text_of(r.knowledge);
  return out.str();
}

std::string text_of(const expert::CardScore& s) {
  std::ostringstream out;
  out << std::setprecision(17) << s.card.code() << ":" << s.mean_score << "/" << s.takes_trick;
  return out.str();
}

std::string text_of(const expert::CardDecision& d) {
  std::ostringstream out;
  out << d.card.code() << " reason " << static_cast<int>(d.reason) << " samples " << d.samples;
  for (int i = 0; i < d.score_count; ++i) out << " " << text_of(d.scores[static_cast<std::size_t>(i)]);
  out << " next " << (d.next_best ? text_of(*d.next_best) : "none");
  return out.str();
}

std::string text_of(const expert::CallDecision& d) {
  std::ostringstream out;
  out << std::setprecision(17) << d.call << " reason " << static_cast<int>(d.reason) << " samples " << d.samples
      << " tricks " << d.mean_tricks << " next " << d.next_best;
  for (int c = 1; c <= 13; ++c) out << " " << d.mean_score[static_cast<std::size_t>(c)];
  return out.str();
}

// The seat is read from the played deal: card 27 is trick 6, place 3, and whoever played it is the
// seat whose knowledge is cut. 51 is the last usable count.
expert::SeatKnowledge to_play(int deal, int turn, int cards) {
  const auto r = expert_test::seeded_deal(deal, turn);
  return expert_test::cut(r, turn, rules::index_of(r.tricks[cards / 4][cards % 4].seat), cards);
}

// Requests that use every field's range: no calls heard or all of them, no plays or all but one,
// each method and kind, a cap, odd reals and a seed that needs all its bits.
std::vector<expert::wire::Request> requests() {
  std::vector<expert::wire::Request> out;
  // The last to call, seat 1, has heard 13, 0 and 4.
  expert::wire::Request call{expert::wire::Kind::Call, to_play(3, 2, 0), {}, 0};
  // to_play gave the leader's view, so seat and hand must change together. calls is indexed by
  // seat, not by order of calling: from turn 2, seats 2, 3 and 0 called 13, 0 and 4.
  call.knowledge.seat = rules::seat_at(1);
  call.knowledge.hand = expert_test::seeded_deal(3, 2).hands[1];
  call.knowledge.calls = {4, std::nullopt, 13, 0};
  out.push_back(call);
  expert::wire::Request first{expert::wire::Kind::Card, to_play(4, 0, 0), {}, 1};
  first.knowledge.neg_on = true;
  first.knowledge.allowance = 2;
  out.push_back(first);
  // This seed has its top bit set and needs 60 significant bits, so passing it through 32 bits or
  // a double would change it.
  expert::wire::Request last{expert::wire::Kind::Card, to_play(5, 3, 51), {}, 0xfedcba9876543210ull};
  last.budget.method = expert::Method::Tree;
  last.budget.samples = 1;
  last.budget.call_samples = 100000;
  last.budget.max_seconds = 1.5;
  last.budget.call_fit = std::nextafter(0.1, 1.0);
  last.budget.call_lookahead = false;
  out.push_back(last);
  expert::wire::Request middle{expert::wire::Kind::Card, to_play(6, 1, 27), {}, 77};
  // The smallest positive double would become 0 if the cap were narrowed to float; the allowance
  // of -1 needs its sign kept.
  middle.budget.max_seconds = std::numeric_limits<double>::denorm_min();
  middle.knowledge.allowance = -1;
  out.push_back(middle);
  return out;
}

TEST(ExpertWire, ARequestReadsBackAsItWasWritten) {
  for (const expert::wire::Request& r : requests()) {
    SCOPED_TRACE(text_of(r));
    const Bytes bytes = expert::wire::write_request(r);
    EXPECT_LE(bytes.size(), expert::wire::kMaxRequest);
    const auto back = expert::wire::read_request(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(text_of(*back), text_of(r));
    // The stop pointer is not part of the text, so it is checked by itself.
    EXPECT_EQ(back->budget.stop, nullptr);
  }
}

// Serves both decision types: the type of d picks write_decision and text_of, while the caller
// must pass the matching reader.
template <class Decision, class Read>
void expect_reads_back(const Decision& d, Read read) {
  const Bytes bytes = expert::wire::write_decision(d);
  EXPECT_LE(bytes.size(), expert::wire::kMaxDecision);
  const auto back = read(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(text_of(*back), text_of(d));
}

TEST(ExpertWire, ADecisionReadsBackExactly) {
  for (const expert::wire::Request& r : requests()) {
    SCOPED_TRACE(text_of(r));
    // The search runs on a reduced copy, as one request asks for 100000 call samples. min only
    // lowers, so the request with 1 sample keeps 1.
    expert::Budget b = r.budget;
    b.max_seconds = 0;
    b.samples = std::min(b.samples, 16);
    b.call_samples = 8;
    if (r.kind == expert::wire::Kind::Call) {
      expect_reads_back(expert::decide_call(r.knowledge, b, r.seed), expert::wire::read_call_decision);
    } else {
      expect_reads_back(expert::decide_card(r.knowledge, b, r.seed), expert::wire::read_card_decision);
    }
  }
}

// The fullest card decision: thirteen scores and a next best.
TEST(ExpertWire, TheLongestCardDecisionFits) {
  expert::CardDecision d;
  d.card = rules::full_pack()[0];
  d.reason = expert::CardReason::BestOdds;
  d.score_count = 13;
  // Every i / 13.0 after the first has no finite binary form, so rounding on the way would show in
  // the text.
  for (int i = 0; i < 13; ++i) d.scores[static_cast<std::size_t>(i)] = {rules::full_pack()[i], -i * 0.5, i / 13.0};
  d.next_best = d.scores[12];
  d.samples = 200;
  expect_reads_back(d, expert::wire::read_card_decision);
}

TEST(ExpertWire, BytesCutShortOrLongerAreNoValue) {
  const expert::wire::Request r = requests()[1];
  const Bytes request = expert::wire::write_request(r);
  expert::Budget b;
  b.samples = 8;
  b.call_samples = 8;
  const Bytes card = expert::wire::write_decision(expert::decide_card(r.knowledge, b, 1));
  const Bytes call = expert::wire::write_decision(expert::decide_call(requests()[0].knowledge, b, 1));
  // Tries each length from no bytes to one short of the whole, then one byte too many. Reading the
  // whole as well shows that the length caused the refusals.
  const auto refused = [](const Bytes& whole, auto read) {
    for (std::size_t n = 0; n < whole.size(); ++n) {
      EXPECT_FALSE(read(std::span(whole).first(n)).has_value()) << "the first " << n << " bytes";
    }
    Bytes longer = whole;
    longer.push_back(0);
    EXPECT_FALSE(read(longer).has_value()) << "one byte more";
    EXPECT_TRUE(read(whole).has_value()) << "the whole";
  };
  refused(request, [](std::span<const std::uint8_t> s) { return expert::wire::read_request(s); });
  refused(card, [](std::span<const std::uint8_t> s) { return expert::wire::read_card_decision(s); });
  refused(call, [](std::span<const std::uint8_t> s) { return expert::wire::read_call_decision(s); });
  EXPECT_FALSE(expert::wire::read_call_decision(card).has_value());
  EXPECT_FALSE(expert::wire::read_card_decision(call).has_value());
}

// A request's bytes: kind, seed (8), method, samples (4), call samples (4), cap (8), fit (8),
// lookahead, then the seat, the number of cards held and the cards.
TEST(ExpertWire, ARequestWithAValueOutOfItsRangeIsRefused) {
  // The sizes above give the offsets: the seed fills 1 to 8, method is 9, samples 10 to 13, call
  // samples 14 to 17, cap 18 to 25 and fit 26 to 33, so lookahead is 34. A changed layout must be
  // carried over here, or the cases alter the wrong bytes.
  constexpr std::size_t kKind = 0, kMethod = 9, kLookahead = 34, kSeat = 35, kHeld = 36, kFirstCard = 37;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const std::vector<Case> cases = {
      {"a third kind", kKind, 2},         {"a third method", kMethod, 2},
      {"a flag of 2", kLookahead, 2},     {"seat 0", kSeat, 0},
      {"seat 5", kSeat, 5},               {"fourteen cards held", kHeld, 14},
      {"a card of rank 1", kFirstCard, 0x01}, {"a card of a fifth suit", kFirstCard, 0x42},
  };
  const Bytes whole = expert::wire::write_request(requests()[1]);
  ASSERT_TRUE(expert::wire::read_request(whole).has_value());
  for (const Case& c : cases) {
    Bytes bad = whole;
    bad.at(c.at) = c.value;
    EXPECT_FALSE(expert::wire::read_request(bad).has_value()) << c.what;
  }
  // Each card byte is valid alone and the count is unchanged, so only the repeat is wrong. This
  // needs at least two cards held, as at the start of a deal.
  Bytes twice = whole;
  twice.at(kFirstCard + 1) = twice.at(kFirstCard);
  EXPECT_FALSE(expert::wire::read_request(twice).has_value()) << "a card held twice";
}

TEST(ExpertWire, TheWorkersTurnDecidesAsTheDirectCall) {
  expert::Budget b;
  b.samples = 12;
  b.call_samples = 6;
  for (expert::wire::Request r : requests()) {
    SCOPED_TRACE(text_of(r));
    // Replaces the request's own cap and method, so both searches run with the same budget and
    // seed and must give equal bytes.
    r.budget = b;
    const Bytes answer = expert::wire::answer(expert::wire::write_request(r));
    if (r.kind == expert::wire::Kind::Call) {
      EXPECT_EQ(answer, expert::wire::write_decision(expert::decide_call(r.knowledge, b, r.seed)));
    } else {
      EXPECT_EQ(answer, expert::wire::write_decision(expert::decide_card(r.knowledge, b, r.seed)));
    }
  }
  EXPECT_TRUE(expert::wire::answer({}).empty());
}

}  // namespace
