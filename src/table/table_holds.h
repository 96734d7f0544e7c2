#pragma once
// What the panels over the table hold while they show: play, which the trick loop does not go on
// with while anything holds it, and the human seat's card input. The match's component carries one;
// every panel finds it and holds under its own name.
#include <cstdint>
#include <string_view>

#include "platform/core/object.h"
#include "table/play_hold.h"

// The human seat's card input: on while the match asks the human seat for its card and nothing holds
// it. A panel that opens in the human's turn takes it under its own name and gives it back when it
// lets go, also where another panel holds it already (the viewer in its second of closing); one that
// opens outside the human's turn takes nothing, so the input never comes back outside that turn.
class CardInput {
 public:
  // The match asks the human seat for a card in the given frame; its card is taken.
  void ask(std::int64_t frame) {
    asked_ = true;
    ++turns_;
    on_since_ = frame;
  }
  void answered() { asked_ = false; }
  bool on() const { return asked_ && !holds_.held(); }
  // The frame from which the input has been on: a touch or key made before it showed was meant for
  // something else.
  std::int64_t on_since() const { return on_since_; }
  // The times the human seat has been asked, so that what belongs to one turn is told from the next.
  int turns() const { return turns_; }

  // Takes the input in the human's turn; taken already under this name, it stays taken.
  void take(std::string_view holder) {
    if (asked_) holds_.hold(holder);
  }
  // Gives back what the holder took, in the given frame.
  void give_back(std::string_view holder, std::int64_t frame) {
    const bool was_on = on();
    holds_.release(holder);
    if (!was_on && on()) on_since_ = frame;
  }
  // What one holder took, the other keeps from now on.
  void pass(std::string_view from, std::string_view to) {
    if (!held_by(from)) return;
    holds_.hold(to);
    holds_.release(from);
  }
  bool held_by(std::string_view holder) const { return holds_.held_by(holder); }

 private:
  bool asked_ = false;
  int turns_ = 0;
  std::int64_t on_since_ = 0;
  PlayHold holds_;
};

class TableHolds : public plat::Component {
 public:
  PlayHold play;
  CardInput card_input;
};
