/*
 * Plays one seeded deal twice over the same pile and leader, first all Classic, then with one seat
 * searching, and turns a finished play into a record line. play_deal runs two states side by side:
 * the full deal, which holds all four hands and names the next seat, and the searching seat's
 * knowledge, which is given each call and card as it falls. The searches are handed only the
 * second.
 */
#include "arena/duplicate.h"

#include <cassert>
#include <chrono>

#include "random/random.h"
#include "players/classic.h"
#include "record/record_lines.h"
#include "rules/calls.h"
#include "rules/deal.h"
#include "rules/score.h"

namespace arena {
namespace {

using rules::Card;

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The pile depends on seed and i alone, so the deals can be built in any order and on any thread.
std::array<Card, 52> pile_of(std::uint64_t seed, int i) {
  std::array<Card, 52> pile = rules::full_pack();
  rnd::Random rng(rnd::mix_seed(seed, static_cast<std::uint64_t>(i)));
  rules::fisher_yates(pile, rng);
  return pile;
}

PlayedDeal play_deal(const std::array<Card, 52>& pile, rules::Seat first, std::optional<rules::Seat> expert,
                     const Settings& s, std::uint64_t seed) {
  PlayedDeal d;
  d.expert = expert ? rules::index_of(*expert) : -1;
  d.hands = rules::deal_out(pile, first);
  rules::Deal deal(d.hands, first);

  expert::SeatKnowledge know;
  if (expert) {
    know.seat = *expert;
    know.hand = d.hands[rules::index_of(*expert)];
    know.turn = rules::index_of(first);
    know.neg_on = s.neg_on;
    know.allowance = s.allowance;
  }
  // Counts the searches of this deal, calls and cards together, so each mixes a different number
  // into the seed: with both searched, the call takes 0 and the cards 1 to 13.
  std::uint64_t decision = 0;
  for (int k = 0; k < 4; ++k) {
    const rules::Seat seat = rules::seat_after(first, k);
    const int i = rules::index_of(seat);
    if (seat == expert && s.search_calls) {
      const auto start = std::chrono::steady_clock::now();
      d.calls[i] = expert::decide_call(know, s.budget, rnd::mix_seed(seed, decision++)).call;
      d.call_ms = ms_since(start);
    } else {
      d.calls[i] = players::classic_call(deal, seat);
    }
    deal.set_call(seat, d.calls[i]);
    // Entered only after the seat has called, so the searching seat decides with just the calls
    // made before its own.
    know.calls[i] = d.calls[i];
  }

  while (!deal.over()) {
    const int trick = deal.tricks_done();
    // The board's size before the play is the card's place in the trick, 0 for the leader to 3 for
    // the last seat.
    players::TrickPlay& p = d.tricks[trick][deal.board().size()];
    p.seat = deal.to_play();
    if (p.seat == expert && s.search_cards) {
      const auto start = std::chrono::steady_clock::now();
      p.card = expert::decide_card(know, s.budget, rnd::mix_seed(seed, decision++)).card;
      d.card_ms.push_back(ms_since(start));
      p.mrk = -1;
    } else {
      const players::Choice c = players::classic_card(deal);
      p.card = *c.card;
      p.mrk = c.mrk;
    }
    if (expert) know.add_play(p.seat, p.card);
    if (const std::optional<rules::Seat> winner = deal.play(p.card)) d.winners[trick] = rules::number_of(*winner);
  }
  for (const rules::Seat seat : rules::kSeats) d.taken[rules::index_of(seat)] = deal.taken(seat);
  for (int i = 0; i < 4; ++i) d.scores[i] = rules::deal_score(d.calls[i], d.taken[i], s.neg_on, s.allowance);
  return d;
}

DuplicateResult play_duplicate(std::uint64_t seed, int i, const Settings& s) {
  const std::array<Card, 52> pile = pile_of(seed, i);
  // The xor gives the searches a different seed from the pile's for the same i. Both plays receive
  // it, though the all-Classic one never searches.
  const std::uint64_t deal_seed = rnd::mix_seed(seed ^ 0x5eed, static_cast<std::uint64_t>(i));
  const rules::Seat first = rules::seat_at(turn_of(i));
  return {play_deal(pile, first, std::nullopt, s, deal_seed),
          play_deal(pile, first, rules::seat_at(seat_under_test(i)), s, deal_seed)};
}

std::string record_line(const PlayedDeal& d, int deal_number, int turn, const Settings& s) {
  record::Deal r;
  r.match = 1;
  r.deal = deal_number;
  r.turn = turn;
  r.neg_flag = s.neg_on;
  r.neg_allowance = s.allowance;
  for (std::size_t seat = 0; seat < 4; ++seat)
    for (const Card c : d.hands[seat]) r.hands[seat].push_back(c.code());
  r.calls = d.calls;
  for (int t = 0; t < 13; ++t) {
    record::Trick& trick = r.tricks.emplace_back();
    for (const players::TrickPlay& p : d.tricks[t])
      trick.plays.push_back({rules::number_of(p.seat), p.card.code(), p.mrk});
    trick.winner = d.winners[t];
  }
  r.taken = d.taken;
  r.scores = d.scores;
  // From index to seat number, so index 1 is written as 2; an all-Classic deal leaves the list
  // empty.
  if (d.expert >= 0) r.expert.push_back(d.expert + 1);
  return record::deal_line(r, record::ExpertKey::ahead_of_hands);
}

}  // namespace arena
