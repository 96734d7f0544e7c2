#pragma once
// Builders of what an expert seat knows, from a seeded rules-only deal cut at some card, or from a
// written end of a deal whose earlier tricks are filled in.
#include <array>
#include <string>
#include <vector>

#include "expert/knowledge.h"
#include "players/rules_deal.h"
#include "random/random.h"
#include "support/typed_cards.h"

namespace expert_test {

// A seeded deal played by the rules alone, the human seat at random.
inline players::RulesDealResult seeded_deal(int seed, int turn) {
  rnd::Random shuffle_rng(seed), human_rng(static_cast<unsigned>(seed) + 1);
  auto pile = rules::full_pack();
  rules::fisher_yates(pile, shuffle_rng);
  return players::play_rules_deal(pile, rules::seat_at(turn), human_rng, false, 0);
}

// What seat index `me` knows once the first `cards` cards of the deal are on the table.
inline expert::SeatKnowledge cut(const players::RulesDealResult& r, int turn, int me, int cards) {
  expert::SeatKnowledge k;
  k.seat = rules::seat_at(me);
  k.hand = r.hands[me];
  k.turn = turn;
  for (int s = 0; s < 4; ++s) k.calls[s] = r.calls[s];
  for (int i = 0; i < cards; ++i) {
    const players::TrickPlay& p = r.tricks[i / 4][i % 4];
    k.add_play(p.seat, p.card);
  }
  return k;
}

// The end of a deal: every card not named here was played in earlier tricks of four cards of one
// suit, each led by the last trick's winner and won by the seat listed for it; the first is led by
// the seat at turn. So no seat has shown out of a suit before the trick in progress.
struct EndOfDeal {
  int me = 1;
  int turn = 0;
  std::vector<int> winners;            // one per earlier trick, seat indexes
  std::vector<std::string> hand;       // the seat's cards
  std::vector<std::string> board;      // the trick in progress, as board entries
  std::vector<std::string> elsewhere;  // the cards the other seats still hold
  std::array<int, 4> calls{3, 3, 3, 3};
  bool neg_on = false;
  int allowance = 0;
};

inline expert::SeatKnowledge knowledge_of(const EndOfDeal& e) {
  rules::CardSet kept = typed_cards::set(e.hand) | typed_cards::set(e.elsewhere);
  for (const auto& entry : e.board) kept.add(typed_cards::card(entry.substr(1)));
  std::array<std::vector<rules::Card>, 4> by_suit;
  for (const rules::Card c : rules::full_pack()) {
    if (!kept.contains(c)) by_suit[rules::index_of(c.suit())].push_back(c);
  }
  expert::SeatKnowledge k;
  k.seat = rules::seat_at(e.me);
  k.turn = e.turn;
  k.neg_on = e.neg_on;
  k.allowance = e.allowance;
  for (int s = 0; s < 4; ++s) k.calls[s] = e.calls[s];
  int leader = e.turn;
  std::size_t trick = 0;
  for (auto& cards : by_suit) {
    if (cards.size() % 4 != 0) throw std::invalid_argument("each suit's earlier cards must fill tricks of four");
    for (std::size_t q = 0; q < cards.size(); q += 4, ++trick) {
      const int winner = e.winners.at(trick);
      // The winner plays the quad's highest card, the others the rest in order.
      int low = 0;
      for (int j = 0; j < 4; ++j) {
        const int seat = (leader + j) % 4;
        k.plays[k.play_count++] = {rules::seat_at(seat), seat == winner ? cards[q + 3] : cards[q + low++]};
      }
      leader = winner;
    }
  }
  if (trick != e.winners.size()) throw std::invalid_argument("one winner per earlier trick");
  for (const auto& entry : e.board) {
    const rules::Board b = typed_cards::board({entry});
    k.plays[k.play_count++] = b[0];
  }
  k.hand = typed_cards::hand(e.hand);
  return k;
}

}  // namespace expert_test
