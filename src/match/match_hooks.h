#pragma once
// How the match reaches past itself: the recorder that follows it, and what it asks of the
// subsystems above it, which the game scene connects (scenes/game_scene.cpp).
#include <functional>
#include <string>

#include "platform/core/sequence.h"
#include "rules/cards.h"

// Lets a recorder follow the match as it is played; the game never depends on it.
class MatchObserver {
 public:
  virtual ~MatchObserver() = default;
  virtual void on_calls_made() {}
  // mrk is -1 for a card no rule chose (the human's, an expert seat's).
  virtual void on_throw(rules::Seat /*player*/, rules::Card /*card*/, int /*mrk*/) {}
  virtual void on_trick(rules::Seat /*winner*/) {}
  virtual void on_deal_scored() {}
  virtual void on_game_over(const std::string& /*title*/, const std::string& /*detail*/) {}
};

// One left empty does nothing.
struct MatchHooks {
  std::function<void()> set_up_ads;
  std::function<void()> request_review;
  std::function<void()> ask_for_permissions;
  // What the match opens over the table waits for a dialog that stands in its way: runs `open` now,
  // or once that has closed. Left empty, `open` runs at once.
  std::function<void(std::function<void()> open)> when_table_free;
  // The call dialog, for a deal whose first call is the seat at `turn`'s: a computer seat thinking,
  // then its call; the human's call asked, and `answer` given it when it is confirmed.
  std::function<void(int turn, bool play_after_every_call)> open_call_dialog;
  std::function<void(rules::Seat seat)> show_thinking;
  std::function<void(rules::Seat seat, int call)> show_call;
  std::function<void(std::function<void(int call)> answer)> ask_your_call;
  std::function<void()> show_interstitial;
  // The score card's rows, totals and position, from the match's state.
  std::function<void()> populate_grid;
  std::function<void(const std::string& detail, const std::string& title, int pic_mrk)> show_game_over;
};
