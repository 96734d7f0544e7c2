#pragma once
// The hint: while the human is to call or to play, the expert seat's choice for the human's seat,
// asked off the frame loop. A card is marked with a glow of its own and takes the keyboard's focus, a
// call is set in the call dialog, and one line says why. It plays nothing.
#include <string>

#include "expert/worker.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

class GameControllerScript;
class CallingTricks;
class UserInput;

class Hint : public plat::Component {
 public:
  // Set by the scene data.
  plat::Object* button = nullptr;      // "Hint", shown only while a hint can be asked
  plat::Object* glow = nullptr;        // under the hinted card
  plat::Object* reason_text = nullptr; // the one line of plain words

  void start() override;
  void update() override;
  // The button's press (and the H key): asks, unless a hint is already coming.
  void ask();

  // The card the glow marks, empty when none.
  const std::string& marked_card() const { return marked_; }
  bool human_to_call() const;
  bool human_to_play() const;

 private:
  void clear();
  void show_reason(std::string_view words);
  // The answer comes in on the worker's thread, with no input: frames run until it is shown.
  plat::Sequence run_frames_until_shown();
  GameControllerScript* gc_ = nullptr;
  CallingTricks* calls_ = nullptr;
  UserInput* input_ = nullptr;
  expert::CardTicket card_;
  expert::CallTicket call_;
  std::string marked_;
};
