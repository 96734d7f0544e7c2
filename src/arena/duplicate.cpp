#include "arena/duplicate.h"

#include <cassert>
#include <chrono>

#include "expert/random.h"
#include "players/classic.h"
#include "rules/deal.h"
#include "rules/score.h"

namespace arena {
namespace {

using rules::Card;

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string hand_json(const rules::Hand& h) {
  std::string out = "[";
  for (std::size_t i = 0; i < h.size(); ++i) out += std::string(i ? "," : "") + "\"" + h[i].code() + "\"";
  return out + "]";
}

std::string ints_json(const std::array<int, 4>& v) {
  return "[" + std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," +
         std::to_string(v[3]) + "]";
}

}  // namespace

std::array<Card, 52> pile_of(std::uint64_t seed, int i) {
  std::array<Card, 52> pile = rules::full_pack();
  expert::Random rng(expert::mix_seed(seed, static_cast<std::uint64_t>(i)));
  for (int n = 51; n > 0; --n) std::swap(pile[n], pile[rng.below(static_cast<std::uint32_t>(n + 1))]);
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
  std::uint64_t decision = 0;
  for (int k = 0; k < 4; ++k) {
    const rules::Seat seat = rules::seat_after(first, k);
    const int i = rules::index_of(seat);
    if (seat == expert && s.search_calls) {
      const auto start = std::chrono::steady_clock::now();
      d.calls[i] = expert::decide_call(know, s.budget, expert::mix_seed(seed, decision++)).call;
      d.call_ms = ms_since(start);
    } else {
      d.calls[i] = players::classic_call(deal, seat);
    }
    deal.set_call(seat, d.calls[i]);
    know.calls[i] = d.calls[i];
  }

  while (!deal.over()) {
    const int trick = deal.tricks_done();
    players::TrickPlay& p = d.tricks[trick][deal.board().size()];
    p.seat = deal.to_play();
    if (p.seat == expert && s.search_cards) {
      const auto start = std::chrono::steady_clock::now();
      p.card = expert::decide_card(know, s.budget, expert::mix_seed(seed, decision++)).card;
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
  const std::uint64_t deal_seed = expert::mix_seed(seed ^ 0x5eed, static_cast<std::uint64_t>(i));
  const rules::Seat first = rules::seat_at(turn_of(i));
  return {play_deal(pile, first, std::nullopt, s, deal_seed),
          play_deal(pile, first, rules::seat_at(seat_under_test(i)), s, deal_seed)};
}

std::string record_line(const PlayedDeal& d, int deal_number, int turn, const Settings& s) {
  std::string tricks;
  for (int t = 0; t < 13; ++t) {
    std::string plays;
    for (const players::TrickPlay& p : d.tricks[t]) {
      plays += std::string(plays.empty() ? "" : ",") + "{\"seat\":" + std::to_string(rules::number_of(p.seat)) +
               ",\"card\":\"" + p.card.code() + "\",\"mrk\":" + (p.mrk < 0 ? "null" : std::to_string(p.mrk)) + "}";
    }
    tricks += std::string(t ? "," : "") + "{\"plays\":[" + plays + "],\"winner\":" + std::to_string(d.winners[t]) + "}";
  }
  return "{\"type\":\"deal\",\"match\":1,\"deal\":" + std::to_string(deal_number) + ",\"turn\":" + std::to_string(turn) +
         ",\"neg_flag\":" + (s.neg_on ? "1" : "0") + ",\"neg_allowance\":" + std::to_string(s.allowance) +
         ",\"expert\":[" + (d.expert >= 0 ? std::to_string(d.expert + 1) : "") + "],\"hands\":[" +
         hand_json(d.hands[0]) + "," + hand_json(d.hands[1]) + "," + hand_json(d.hands[2]) + "," +
         hand_json(d.hands[3]) + "],\"calls\":" + ints_json(d.calls) + ",\"tricks\":[" + tricks +
         "],\"taken\":" + ints_json(d.taken) + ",\"scores\":" + ints_json(d.scores) + "}";
}

}  // namespace arena
