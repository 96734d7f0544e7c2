#include "arena/duplicate.h"

#include <cassert>
#include <chrono>

#include "expert/playout.h"
#include "expert/random.h"
#include "record/record_lines.h"
#include "rules/calls.h"
#include "rules/score.h"

namespace arena {
namespace {

using rules::Card;

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::array<Card, 52> pile_of(std::uint64_t seed, int i) {
  std::array<Card, 52> pile = rules::full_pack();
  expert::Random rng(expert::mix_seed(seed, static_cast<std::uint64_t>(i)));
  for (int n = 51; n > 0; --n) std::swap(pile[n], pile[rng.below(static_cast<std::uint32_t>(n + 1))]);
  return pile;
}

PlayedDeal play_deal(const std::array<Card, 52>& pile, int turn, int expert, const Settings& s, std::uint64_t seed) {
  PlayedDeal d;
  d.expert = expert;
  for (std::size_t c = 0; c < pile.size(); ++c) d.hands[(turn + c) % 4].push_back(pile[c]);

  expert::SeatKnowledge know;
  if (expert >= 0) {
    know.seat = expert::seat_at(expert);
    know.hand = d.hands[expert];
    know.turn = turn;
    know.neg_on = s.neg_on;
    know.allowance = s.allowance;
  }
  std::uint64_t decision = 0;
  for (int k = 0; k < 4; ++k) {
    const int seat = (turn + k) % 4;
    if (seat == expert && s.search_calls) {
      const auto start = std::chrono::steady_clock::now();
      d.calls[seat] = expert::decide_call(know, s.budget, expert::mix_seed(seed, decision++)).call;
      d.call_ms = ms_since(start);
    } else {
      d.calls[seat] = rules::calculate_no_of_pits(d.hands[seat].set());
    }
    know.calls[seat] = d.calls[seat];
  }

  expert::World w;
  w.held = d.hands;
  w.calls = d.calls;
  w.to_play = turn;
  while (w.tricks_done < 13) {
    const int trick = w.tricks_done;
    const int k = static_cast<int>(w.board.size());
    players::TrickPlay& p = d.tricks[trick][k];
    p.seat = expert::seat_at(w.to_play);
    if (w.to_play == expert && s.search_cards) {
      const auto start = std::chrono::steady_clock::now();
      p.card = expert::decide_card(know, s.budget, expert::mix_seed(seed, decision++)).card;
      d.card_ms.push_back(ms_since(start));
      p.mrk = -1;
    } else {
      const players::Choice c = expert::classic_choice(w);
      p.card = *c.card;
      p.mrk = c.mrk;
    }
    if (expert >= 0) know.add_play(p.seat, p.card);
    const int winner = expert::play_card(w, p.card);
    if (winner >= 0) d.winners[trick] = winner + 1;
  }
  d.taken = w.taken;
  for (int i = 0; i < 4; ++i) d.scores[i] = rules::deal_score(d.calls[i], d.taken[i], s.neg_on, s.allowance);
  return d;
}

DuplicateResult play_duplicate(std::uint64_t seed, int i, const Settings& s) {
  const std::array<Card, 52> pile = pile_of(seed, i);
  const std::uint64_t deal_seed = expert::mix_seed(seed ^ 0x5eed, static_cast<std::uint64_t>(i));
  return {play_deal(pile, turn_of(i), -1, s, deal_seed), play_deal(pile, turn_of(i), seat_under_test(i), s, deal_seed)};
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
  if (d.expert >= 0) r.expert.push_back(d.expert + 1);
  return record::deal_line(r, record::ExpertKey::ahead_of_hands);
}

}  // namespace arena
