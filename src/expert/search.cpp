#include "expert/search.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "expert/playout.h"
#include "expert/sampler.h"
#include "random/random.h"
#include "rules/calls.h"
#include "rules/follow.h"
#include "rules/score.h"

namespace expert {
namespace {

using rules::Card;
using rules::CardSet;
using rules::Seat;
using rules::Suit;
using Clock = std::chrono::steady_clock;

// Hands that explain the calls heard are the likelier ones: a drawn deal is kept with a weight that
// falls with the distance between each seat's call and the Classic estimate of its hand; after this
// many draws the last one is kept whatever its weight.
constexpr int kMaxTries = 64;

// No deadline (the zero time point) when the budget sets no cap.
Clock::time_point deadline_of(const Budget& budget) {
  if (budget.max_seconds <= 0) return {};
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget.max_seconds));
}

class Sampling {
 public:
  Sampling(const SeatKnowledge& k, const DealFacts& f, const Budget& budget, std::uint64_t seed,
           Clock::time_point deadline)
      : k_(k), f_(f), sampler_(f), rng_(seed), fit_(budget.call_fit), stop_(budget.stop), deadline_(deadline),
        base_(seen_part(k, f)) {
    assert(sampler_.possible() && "what the seat knows leaves some deal possible");
  }

  bool should_stop() const {
    if (stop_ && stop_->load(std::memory_order_relaxed)) return true;
    return deadline_ != Clock::time_point{} && Clock::now() > deadline_;
  }

  // One deal consistent with the knowledge, at the point the seat is deciding.
  void next(rules::Deal& w) {
    for (int tries = 0;; ++tries) {
      sampler_.deal(rng_, hidden_);
      if (fit_ <= 0 || tries + 1 >= kMaxTries || rng_.unit() < fit_weight()) break;
    }
    w = base_;
    std::array<CardSet, 4> dealt;
    for (const Seat s : rules::kSeats) {
      const int i = rules::index_of(s);
      if (s != f_.me) w.set_hand(s, hidden_[i]);
      dealt[i] = w.hand(s).set() | f_.played_by[i];
    }
    fill_classic_calls(w, dealt);
  }

 private:
  // The deal as far as the seat sees it: the other hands left to the samples.
  static rules::Deal seen_part(const SeatKnowledge& k, const DealFacts& f) {
    std::array<rules::Hand, 4> hands;
    hands[rules::index_of(f.me)] = k.hand;
    rules::Deal d = rules::Deal::under_way(hands, f.played, f.board, f.taken, f.to_play);
    for (const Seat s : rules::kSeats) d.set_call(s, k.calls[rules::index_of(s)].value_or(0));
    return d;
  }

  double fit_weight() const {
    int miss = 0;
    for (int s = 0; s < 4; ++s) {
      if (s == rules::index_of(f_.me) || !k_.calls[s]) continue;
      const int estimate = rules::calculate_no_of_pits(hidden_[s].set() | f_.played_by[s]);
      miss += std::abs(estimate - *k_.calls[s]);
    }
    return std::exp(-fit_ * miss);
  }

  const SeatKnowledge& k_;
  const DealFacts& f_;
  DealSampler sampler_;
  rnd::Random rng_;
  double fit_;
  const std::atomic<bool>* stop_;
  Clock::time_point deadline_;
  rules::Deal base_;
  std::array<rules::Hand, 4> hidden_;  // the sampled hands of the other seats
};

int my_score(const SeatKnowledge& k, const rules::Deal& w, Seat me) {
  return rules::deal_score(w.call(me), w.taken(me), k.neg_on, k.allowance);
}

// Legal cards, ascending; touching cards (nothing between them but cards of finished tricks) are one
// choice, played as the lowest of them. group[i] is the choice legal card i belongs to.
struct Choices {
  std::array<Card, 13> legal{};
  std::array<int, 13> group{};
  std::array<Card, 13> pick{};
  int legal_count = 0, pick_count = 0;
};

Choices read_choices(const rules::Hand& hand, const rules::Board& board, std::optional<Suit> round_color,
                     const CardSet& played) {
  Choices c;
  for (const Card card : hand.set()) {
    if (!rules::validate_card(hand.set(), board, round_color, card)) continue;
    const bool touches = c.legal_count > 0 && [&] {
      const Card prev = c.legal[c.legal_count - 1];
      if (prev.suit() != card.suit()) return false;
      for (int r = prev.rank() + 1; r < card.rank(); ++r)
        if (!played.holds(card.suit(), r)) return false;
      return true;
    }();
    if (!touches) c.pick[c.pick_count++] = card;
    c.legal[c.legal_count] = card;
    c.group[c.legal_count++] = c.pick_count - 1;
  }
  return c;
}

CardReason reason_for(const SeatKnowledge& k, const DealFacts& f, const Choices& c, int chosen,
                      const std::array<double, 13>& takes) {
  if (c.legal_count == 1) return CardReason::OnlyCard;
  const Card card = c.pick[chosen];
  const bool wins = takes[chosen] >= 0.5;
  const bool made = f.taken[rules::index_of(f.me)] >= k.calls[rules::index_of(f.me)].value_or(0);
  if (!wins && made) return CardReason::KeepsUnderCall;
  if (f.board.empty()) return wins ? CardReason::LeadsWinner
                         : card.rank() == k.hand.set().low(card.suit()) ? CardReason::LeadsLow
                                                                        : CardReason::BestOdds;
  const bool follows = card.suit() == *f.round_color;
  if (wins) {
    if (!follows && card.suit() == Suit::Spades) return CardReason::TrumpsIn;
    for (int i = 0; i < chosen; ++i) {
      if (c.pick[i].suit() == card.suit() && takes[i] >= 0.5) return CardReason::TakesTrick;
    }
    return CardReason::WinsCheaply;
  }
  if (!follows) {
    for (int i = 0; i < c.legal_count; ++i) {
      if (c.legal[i].rank() < card.rank()) return CardReason::BestOdds;
    }
    return CardReason::ThrowsLowest;
  }
  return card.rank() == k.hand.set().low(card.suit()) ? CardReason::PlaysLow : CardReason::BestOdds;
}

// A tree over the seat's own later decisions, the others' cards between them observed as they fall:
// each sample walks it choosing its own cards by their upper confidence bound, adds one new decision
// point and plays on from there by the rule lists.
struct TreeNode {
  Choices choices;
  std::array<double, 13> sum{};
  std::array<int, 13> visits{}, child{};
  int total = 0;
  std::uint64_t key = 0;  // the plays that led here from the parent's decision
  int sibling = -1;
};

constexpr int kTreeNodes = 2048;
constexpr double kExplore = 0.6, kScoreScale = 100;

int pick_edge(const TreeNode& n) {
  int best = 0;
  double best_value = -1e300;
  for (int i = 0; i < n.choices.pick_count; ++i) {
    if (n.visits[i] == 0) return i;
    const double value = n.sum[i] / n.visits[i] / kScoreScale + kExplore * std::sqrt(std::log(n.total) / n.visits[i]);
    if (value > best_value) best_value = value, best = i;
  }
  return best;
}

// Means and trick shares of the root's choices as for the flat search; answers the walks made and
// the choice walked most often.
std::pair<int, int> tree_search(const SeatKnowledge& k, const DealFacts& f, const Choices& root_choices,
                                int walks, Sampling& sampling, std::array<double, 13>& mean,
                                std::array<double, 13>& takes) {
  std::vector<TreeNode> nodes;
  nodes.reserve(kTreeNodes);
  nodes.emplace_back();
  nodes[0].choices = root_choices;
  nodes[0].child.fill(-1);
  rules::Deal w;
  std::array<std::pair<int, int>, 13> path{};
  int done = 0;
  for (; done < walks && !(done > 0 && sampling.should_stop()); ++done) {
    sampling.next(w);
    int node = 0, depth = 0;
    for (;;) {
      const int e = pick_edge(nodes[node]);
      path[depth++] = {node, e};
      std::optional<Seat> winner = w.play(nodes[node].choices.pick[e]);
      bool trick_seen = winner.has_value();
      if (node == 0 && trick_seen && winner == f.me) takes[e] += 1;
      std::uint64_t key = 0x9e3779b97f4a7c15ull;
      while (!w.over() && w.to_play() != f.me) {
        const Card c = playout_card(w);
        key = key * 131 + static_cast<std::uint64_t>(c.bit()) + 1;
        winner = w.play(c);
        if (node == 0 && !trick_seen && winner) {
          trick_seen = true;
          if (winner == f.me) takes[e] += 1;
        }
      }
      if (w.over()) break;
      int child = nodes[node].child[e];
      while (child >= 0 && nodes[child].key != key) child = nodes[child].sibling;
      if (child >= 0) {
        node = child;
        continue;
      }
      if (static_cast<int>(nodes.size()) < kTreeNodes) {
        TreeNode fresh;
        fresh.choices = read_choices(w.hand(f.me), w.board(), w.led_suit(), w.played());
        fresh.child.fill(-1);
        fresh.key = key;
        fresh.sibling = nodes[node].child[e];
        nodes[node].child[e] = static_cast<int>(nodes.size());
        nodes.push_back(fresh);
      }
      finish_classic(w);
      break;
    }
    const int score = my_score(k, w, f.me);
    for (int i = 0; i < depth; ++i) {
      TreeNode& n = nodes[path[i].first];
      n.sum[path[i].second] += score;
      ++n.visits[path[i].second];
      ++n.total;
    }
  }
  const TreeNode& root = nodes[0];
  int chosen = 0;
  for (int i = 0; i < root_choices.pick_count; ++i) {
    const int n = root.visits[i];
    mean[i] = n ? root.sum[i] / n : -1e9;
    takes[i] = n ? takes[i] / n : 0;
    if (n > root.visits[chosen] || (n == root.visits[chosen] && mean[i] > mean[chosen])) chosen = i;
  }
  return {done, chosen};
}

// Every choice played out over the same samples: the differences between choices are not blurred by
// differences between deals.
std::pair<int, int> flat_search(const SeatKnowledge& k, const DealFacts& f, const Choices& c, int samples,
                                Sampling& sampling, std::array<double, 13>& mean, std::array<double, 13>& takes) {
  rules::Deal base, w;
  int done = 0;
  for (; done < samples && !(done > 0 && sampling.should_stop()); ++done) {
    sampling.next(base);
    for (int i = 0; i < c.pick_count; ++i) {
      w = base;
      std::optional<Seat> winner = w.play(c.pick[i]);
      while (!winner) winner = w.play(playout_card(w));
      if (winner == f.me) takes[i] += 1;
      finish_classic(w);
      mean[i] += my_score(k, w, f.me);
    }
  }
  int chosen = 0;
  for (int i = 0; i < c.pick_count; ++i) {
    mean[i] /= done;
    takes[i] /= done;
    if (mean[i] > mean[chosen]) chosen = i;
  }
  return {done, chosen};
}

// Plays the deal out with the seat choosing each card by a Classic playout of every choice in this
// very deal: a seat that sees the cards, about as strong as the search is without seeing them.
void finish_looking_ahead(const SeatKnowledge& k, rules::Deal& w, Seat me) {
  rules::Deal trial;
  while (!w.over()) {
    if (w.to_play() != me || w.hand(me).size() == 1) {
      w.play(playout_card(w));
      continue;
    }
    const Choices c = read_choices(w.hand(me), w.board(), w.led_suit(), w.played());
    int best = 0, best_score = -1000;
    for (int i = 0; i < c.pick_count && c.pick_count > 1; ++i) {
      trial = w;
      trial.play(c.pick[i]);
      finish_classic(trial);
      const int score = my_score(k, trial, me);
      if (score > best_score) best_score = score, best = i;
    }
    w.play(c.pick[best]);
  }
}

}  // namespace

std::string_view reason_text(CardReason r) {
  switch (r) {
    case CardReason::OnlyCard: return "the only card you may play";
    case CardReason::TrumpsIn: return "trumps in";
    case CardReason::WinsCheaply: return "wins the trick with the lowest card that can";
    case CardReason::TakesTrick: return "takes the trick";
    case CardReason::LeadsWinner: return "leads a card that should take the trick";
    case CardReason::KeepsUnderCall: return "keeps you on your call: you have enough tricks";
    case CardReason::ThrowsLowest: return "throws away your lowest card";
    case CardReason::PlaysLow: return "plays low and keeps your higher cards";
    case CardReason::LeadsLow: return "leads low and keeps your higher cards";
    case CardReason::BestOdds: return "scores best";
  }
  return "";
}

std::string_view reason_text(CallReason r) {
  switch (r) {
    case CallReason::LikelyTricks: return "about the tricks your hand should take";
    case CallReason::SaferBelow: return "a little under your likely tricks: falling short costs more";
    case CallReason::ReachesAbove: return "a little over your likely tricks: the extra points are worth it";
  }
  return "";
}

CardDecision decide_card(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed) {
  const DealFacts f = read_facts(k);
  assert(f.to_play == f.me && "the seat decides only when it is to play");
  const Choices c = read_choices(k.hand, f.board, f.round_color, f.played);
  assert(c.legal_count > 0 && "a seat to play holds a card");

  CardDecision d;
  std::array<double, 13> mean{}, takes{};
  int chosen = 0;
  if (c.legal_count > 1) {
    // Touching cards alone need a few samples for the reason only, not a search.
    const int samples = std::max(1, c.pick_count > 1 ? budget.samples : std::min(budget.samples, 16));
    Sampling sampling(k, f, budget, seed, deadline_of(budget));
    std::tie(d.samples, chosen) = budget.method == Method::Tree && c.pick_count > 1
                                      ? tree_search(k, f, c, samples * c.pick_count, sampling, mean, takes)
                                      : flat_search(k, f, c, samples, sampling, mean, takes);
  }
  d.card = c.pick[chosen];
  d.reason = reason_for(k, f, c, chosen, takes);
  for (int i = 0; i < c.pick_count && c.legal_count > 1; ++i) {
    if (i != chosen && (!d.next_best || mean[i] > d.next_best->mean_score)) d.next_best = CardScore{c.pick[i], mean[i], takes[i]};
  }
  d.score_count = c.legal_count;
  for (int i = 0; i < c.legal_count; ++i) d.scores[i] = {c.legal[i], mean[c.group[i]], takes[c.group[i]]};
  return d;
}

CallDecision decide_call(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed) {
  const DealFacts f = read_facts(k);
  assert(k.play_count == 0 && k.hand.size() == 13 && "calls come before the first card");
  const Clock::time_point deadline = deadline_of(budget);
  CallDecision d;
  std::array<double, 14> tricks{};
  // Each pass plays the same samples: a fresh source from the same seed.
  const auto score_calls = [&](int samples, int lo, int hi, bool look_ahead) {
    Sampling sampling(k, f, budget, seed, deadline);
    rules::Deal base, w;
    int done = 0;
    for (; done < samples && !(done > 0 && sampling.should_stop()); ++done) {
      sampling.next(base);
      for (int call = lo; call <= hi; ++call) {
        w = base;
        w.set_call(f.me, call);
        if (look_ahead) {
          finish_looking_ahead(k, w, f.me);
        } else {
          finish_classic(w);
        }
        d.mean_score[call] += my_score(k, w, f.me);
        tricks[call] += w.taken(f.me);
      }
    }
    for (int call = lo; call <= hi; ++call) {
      d.mean_score[call] /= done;
      tricks[call] /= done;
    }
    d.call = lo;
    for (int call = lo; call <= hi; ++call) {
      if (d.mean_score[call] > d.mean_score[d.call]) d.call = call;
    }
    d.next_best = 0;
    for (int call = lo; call <= hi; ++call) {
      if (call != d.call && (d.next_best == 0 || d.mean_score[call] > d.mean_score[d.next_best])) d.next_best = call;
    }
    return done;
  };
  d.samples = score_calls(std::max(1, budget.call_samples), 1, 13, false);
  if (budget.call_lookahead) {
    // Mostly above the plain best: the seat that looks ahead takes more tricks.
    const int lo = std::max(1, d.call - 1), hi = std::min(13, d.call + 3);
    for (int call = lo; call <= hi; ++call) d.mean_score[call] = tricks[call] = 0;
    score_calls(d.samples, lo, hi, true);
  }
  d.mean_tricks = tricks[d.call];
  const double off = d.call - d.mean_tricks;
  d.reason = off <= -0.5 ? CallReason::SaferBelow : off >= 0.5 ? CallReason::ReachesAbove : CallReason::LikelyTricks;
  return d;
}

}  // namespace expert
