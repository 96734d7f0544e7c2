#pragma once
// The call dialog: it shows the calls as the match asks the seats for them, in playing order from the
// seat that leads the first trick: a computer seat's "thinking ..." and then its call; at the human's
// turn the human picks a call with the arrows, the digits or the hint, and OK answers it. Closing it
// starts play.
#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "rules/cards.h"

class GameControllerScript;
class MsgBox;

class CallingTricks : public plat::Component {
 public:
  int your_tricks_cnt = 1;
  plat::Object* YourTricksCntText = nullptr;
  plat::Object* WestTricksCntText = nullptr;
  plat::Object* NorthTricksCntText = nullptr;
  plat::Object* EastTricksCntText = nullptr;
  plat::Object* CallSumText = nullptr;  // the sum of the calls shown, against 13
  plat::Object* CallCloseButton = nullptr;  // Play
  int caller_cnt = 0;
  bool input_enabled = false;
  bool ok_btn_pressed_flag = false;
  // Set by the first accepted close of a deal, so that play starts only once per deal.
  bool play_started = false;
  GameControllerScript* gameControllerScript = nullptr;
  MsgBox* msgBox = nullptr;

  void awake() override;
  // Up and Down change the call, digits set it, Enter confirms it and starts the play (once Play
  // takes a press; until then a later Enter starts it).
  void update() override;
  // The calls shown so far, the human's once confirmed; the dialog shows it against 13.
  int call_sum() const;
  // Whether Play takes a press (it starts play once the human has called): at once, unless the dialog
  // was opened to wait for every seat's call (expert seats call only in their turn).
  bool play_ready() const;

  // Opens the dialog for a deal whose first call is the seat at `turn`'s; the seats call as the match
  // asks them. With play_after_every_call Play takes a press only once every seat's call shows.
  void Open(int turn, bool play_after_every_call = false);
  // A computer seat thinks over its call; then its call shows, the sum follows it, and the turn to
  // call passes on.
  void show_thinking(rules::Seat player);
  void update_tricks_text(rules::Seat player, int tricks_cnt);
  // The human's turn to call: the count starts at 1; OK gives `answer` the call.
  void ask_your_call(std::function<void(int call)> answer);
  void left_btn_pressed();
  void right_btn_pressed();
  void ok_btn_pressed();
  // Sets the count shown while the human is to call, as the arrows would.
  void set_your_count(int n);
  void close();
  // The seat (1..4) has called: the match asks the seat after it.
  void continue_calling(int player);

 private:
  plat::Object* text_of_seat(rules::Seat player) const;
  // A frame after the prompt: what reads it in its update (the Hint's button) must show it, and a
  // loop that draws on demand owes no frame to a change made in a sequence.
  plat::Sequence frame_after_prompt();
  // The human's call may change now: its turn has come and showed before the press was made.
  bool taking_call() const;
  void show_your_count();
  void type_digit(int d);
  void show_call_sum();
  // Greys Play while it takes no press.
  void show_play();
  int last_digit_ = 0;
  double last_digit_at_ = -1;
  // The frames from which the human's turn to call and a Play that takes a press show: what was
  // pressed before was meant for something else.
  std::int64_t prompted_at_ = 0, play_ready_at_ = 0;
  bool play_was_ready_ = false;
  bool play_after_every_call_ = false;
  std::function<void(int call)> answer_;
};
