#pragma once
// One tab writes the store. In a browser every tab of the game reads the same store into a copy of
// its own and writes its copy back: two tabs writing would each put back theirs and lose the
// other's deals. So a tab opens the store only while it holds the store's lock, and a tab without
// it shows who has it and may take it over ("Play here"), which makes the holder save and let go.
#include <functional>
#include <string>

namespace plat {

// The lock as the page has it (the browser's, or a stand-in). Its answers come back later through
// StoreLock's on_taken and on_asked_to_let_go, never from inside these calls.
class LockPort {
 public:
  virtual ~LockPort() = default;
  // Answered by on_taken(true) when the lock is free, on_taken(false) when another tab holds it.
  virtual void take_if_free() = 0;
  // Answered by on_taken(true) once every tab before this one has let go.
  virtual void take_when_free() = 0;
  virtual void let_go() = 0;
  // Heard by every other tab of the game as on_asked_to_let_go.
  virtual void ask_holder_to_let_go() = 0;
};

class StoreLock {
 public:
  enum class State {
    asking,      // at the start: is the store free?
    holding,     // this tab opens and writes the store
    elsewhere,   // another tab has it
    taking,      // "Play here" pressed: waiting for the holder to let go
    saving,      // asked to let go: what is left is being saved
    given_away,  // another tab took the store over
  };

  static inline const std::string kOpenElsewhere = "The game is open in another tab.";
  static inline const std::string kOpenedElsewhere = "The game was opened in another tab.";
  static inline const std::string kPlayHere = "Play here";

  struct Hooks {
    // The store is this tab's now: read it afresh, as another tab may have written it.
    std::function<void()> open_store;
    // Save what is pending and close the store; call saved() once it has reached lasting storage.
    std::function<void()> save_and_close;
  };

  StoreLock(LockPort& port, Hooks hooks) : port_(port), hooks_(std::move(hooks)) {}

  void start();
  // The panel's button: take the store over from the tab that has it.
  void play_here();
  void on_taken(bool taken);
  void on_asked_to_let_go();
  // The save that letting go began has ended.
  void saved();

  State state() const { return state_; }
  bool holds() const { return state_ == State::holding; }
  // The panel's line while this tab cannot write the store; empty otherwise.
  const std::string& panel_line() const;
  // Counts the changes of state, so that what shows them knows when to look again.
  int changes() const { return changes_; }

 private:
  void enter(State s);
  void hand_over();
  LockPort& port_;
  Hooks hooks_;
  State state_ = State::asking;
  bool asked_meanwhile_ = false;  // a later tab asked while this one was still taking
  int changes_ = 0;
};

}  // namespace plat
