#include "platform/core/store_lock.h"

namespace plat {

void StoreLock::start() {
  enter(State::asking);
  port_.take_if_free();
}

void StoreLock::play_here() {
  if (state_ == State::taking) {
    // The holder may have missed the first ask (it was still starting): ask once more.
    port_.ask_holder_to_let_go();
    return;
  }
  if (state_ != State::elsewhere && state_ != State::given_away) return;
  enter(State::taking);
  port_.take_when_free();
  port_.ask_holder_to_let_go();
}

void StoreLock::on_taken(bool taken) {
  if (state_ != State::asking && state_ != State::taking) return;
  if (!taken) {
    // Only the first look can find the lock held; whoever asked meanwhile asked its holder.
    asked_meanwhile_ = false;
    if (state_ == State::asking) enter(State::elsewhere);
    return;
  }
  if (asked_meanwhile_) {
    // A tab that pressed "Play here" after this one waits behind it: the last press wins, and
    // nothing was opened yet, so there is nothing to save.
    asked_meanwhile_ = false;
    port_.let_go();
    enter(State::given_away);
    return;
  }
  enter(State::holding);
  if (hooks_.open_store) hooks_.open_store();
}

void StoreLock::on_asked_to_let_go() {
  switch (state_) {
    case State::holding:
      hand_over();
      break;
    case State::asking:
    case State::taking:
      asked_meanwhile_ = true;
      break;
    default:
      break;  // a save already under way lets go once; a tab without the lock has nothing to give
  }
}

void StoreLock::hand_over() {
  enter(State::saving);
  if (hooks_.save_and_close) hooks_.save_and_close();
  else saved();
}

void StoreLock::saved() {
  if (state_ != State::saving) return;
  port_.let_go();
  enter(State::given_away);
}

const std::string& StoreLock::panel_line() const {
  static const std::string none;
  switch (state_) {
    case State::elsewhere:
    case State::taking:
      return kOpenElsewhere;
    case State::saving:
    case State::given_away:
      return kOpenedElsewhere;
    default:
      return none;
  }
}

void StoreLock::enter(State s) {
  if (s == state_) return;
  state_ = s;
  ++changes_;
}

}  // namespace plat
