#pragma once
// The expert seat: decides its call and each card by sampling the deals it cannot see and playing each
// choice out in every sample with the Classic rule lists for all seats, then keeping the choice with
// the best mean score under the scoring in force. Pure and without shared state: any number of
// decisions may run at once on different threads.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "expert/knowledge.h"
#include "rules/cards.h"

namespace expert {

// The samples per decision the game uses at the table: a card, a call.
inline constexpr int kTableSamples = 200;
inline constexpr int kTableCallSamples = 100;

// Flat: every legal card played out over the same samples. Tree: a search over the seat's own
// later cards as well, one sample per walk.
enum class Method : std::uint8_t { Flat, Tree };

struct Budget {
  Method method = Method::Flat;
  int samples = kTableSamples;  // deals sampled per card; a seeded decision with the same budget is the same
  int call_samples = kTableCallSamples;
  double max_seconds = 0;    // a wall-time cap for the table; 0 for none. A capped search may stop early.
  // How strongly the calls heard shape the sampled hands: a hand whose Classic estimate misses the
  // seat's call by d tricks is kept with weight exp(-call_fit * d). 0 ignores the calls.
  double call_fit = 1.0;
  // A call is judged again, near the best of the plain playouts, by playouts in which the seat itself
  // looks one card ahead in every sampled deal: the search plays better than the rule lists, and
  // without this it calls too low.
  bool call_lookahead = true;
  // Set from another thread to stop the search between samples; it then answers from the samples
  // played (at least one). Null: the search runs its whole budget.
  const std::atomic<bool>* stop = nullptr;
};

// Why the card was chosen, from what it did in the samples; the table words it for the player.
enum class CardReason : std::uint8_t {
  OnlyCard,        // one legal card
  TrumpsIn,        // void in the led suit, a spade that takes the trick
  WinsCheaply,     // the lowest card that takes the trick
  TakesTrick,      // takes the trick with a higher card than needed
  LeadsWinner,     // a lead that takes the trick
  KeepsUnderCall,  // the call is made: gives the trick away
  ThrowsLowest,    // void, cannot or need not win: the lowest card
  PlaysLow,        // follows low, keeping the higher cards
  LeadsLow,        // leads low, keeping the higher cards
  BestOdds,        // none of the above: simply the best mean score
};
std::string_view reason_text(CardReason r);

struct CardScore {
  rules::Card card;
  double mean_score = 0;  // the seat's mean deal score with this card
  double takes_trick = 0; // share of the samples in which it takes the trick in progress
};

struct CardDecision {
  rules::Card card;
  CardReason reason = CardReason::OnlyCard;
  std::array<CardScore, 13> scores{};  // every legal card; touching cards share their scores
  int score_count = 0;
  int samples = 0;  // deals played (walks of the tree search); fewer than the budget when the cap cut in
  // The best by mean score of the other choices (the lowest of its touching cards); none when the
  // search had no other choice.
  std::optional<CardScore> next_best;
};

enum class CallReason : std::uint8_t {
  LikelyTricks,  // the call is about the tricks the hand takes in the samples
  SaferBelow,    // below them: falling short costs more than the tricks given away
  ReachesAbove,  // above them: the extra points are worth the risk
};
std::string_view reason_text(CallReason r);

struct CallDecision {
  int call = 1;
  CallReason reason = CallReason::LikelyTricks;
  std::array<double, 14> mean_score{};  // by call 1..13; entry 0 unused
  double mean_tricks = 0;               // tricks taken in the samples at the chosen call
  int samples = 0;
  // The best of the other calls in the playouts that chose the call; 0 when there was none.
  int next_best = 0;
};

// The seat's call; k.calls holds the calls made before it in calling order.
CallDecision decide_call(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed);
// The seat's card; the seat must be the one to play, every call known.
CardDecision decide_card(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed);

}  // namespace expert
