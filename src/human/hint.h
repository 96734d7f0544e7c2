#pragma once
// The hint: while the human is to call or to play, the expert seat's choice for the human's seat,
// asked off the frame loop. A card is marked with a glow of its own and takes the keyboard's focus, a
// call is set in the call dialog, and one line says why. It plays nothing.
#include <string>
#include <string_view>
#include <vector>

#include "expert/worker.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

class GameControllerScript;
class CallingTricks;
class UserInput;

// The hint's words for a decision: the choice and why, and where the search weighed it against
// another, on a second line what it found: the points the choice scored on average over the sampled
// hands and the next best choice's.
std::string hint_words(const expert::CardDecision& d);
std::string hint_words(const expert::CallDecision& d);

class Hint : public plat::Component {
 public:
  // Set by the scene data.
  plat::Object* button = nullptr;      // "Hint", shown only while a hint can be asked
  plat::Object* glow = nullptr;        // under the hinted card
  plat::Object* reason_text = nullptr; // the plain words
  plat::Object* note = nullptr;        // the "(call/taken)" note, which the words keep clear of
  // Where the words may stand, in world units. Under North's cards and left of the Settings
  // button, either under North's total across the table or beside it, higher; from the call
  // dialog's top while the human calls, from the trick's North card while it plays, when they may
  // also stand right of that card, over West's. The words take whichever room lets them stand
  // whole and largest, wrapped and made smaller as they need.
  struct Room {
    float left, right, top;
  };
  Room under_north_total{-6.15f, 6.15f, 3.57f};
  Room beside_north_total{-2.2f, 6.15f, 3.76f};
  Room beside_the_trick{0, 6.15f, 3.76f};  // its left from the trick's North card
  float call_dialog_top = 2.25f;
  float words_size = 0.32f, smallest_words = 0.22f;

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
  // Fits the words into the room they have now; again only when that room changed.
  void place_words();
  struct Box {
    float left, right, bottom, top;
    friend bool operator==(const Box&, const Box&) = default;
  };
  std::vector<Box> rooms() const;
  // The answer comes in on the worker's thread, with no input: frames run until it is shown.
  plat::Sequence run_frames_until_shown();
  GameControllerScript* gc_ = nullptr;
  CallingTricks* calls_ = nullptr;
  UserInput* input_ = nullptr;
  expert::CardTicket card_;
  expert::CallTicket call_;
  std::string marked_;
  std::string words_;
  std::vector<Box> placed_in_;
};
