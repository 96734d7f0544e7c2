#pragma once
// Lets the human seat play: a touch on one of its cards, while the trick loop allows it, offers
// that card to the follow rule; an allowed card is thrown, a refused one brings the message box.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"

class GameControllerScript;
class MsgBox;

class UserInput : public plat::Component {
 public:
  GameControllerScript* gameControllerScript = nullptr;
  MsgBox* msgBox = nullptr;
  // Drawn round the focused card once a key has moved the focus; its four sides are its children.
  plat::Object* focus_ring = nullptr;

  void awake() override;
  void update() override;

  void after_my_play(plat::Object* g);
  bool validate_card(const std::string& card_name) const;
  // Why the follow rule refuses a card now, in a line for the message box; empty when it would not.
  std::string refusal_reason() const;
  // Greys the hand's refused cards while the human is to play and "Show playable cards" is on.
  void show_playable();
  // On a pointer that hovers, the playable hand card under it stands a little higher.
  void lift_hovered();
  plat::Object* lifted() const { return lifted_; }
  // The card Enter or Space plays in the human's turn; Left and Right move it along the hand.
  plat::Object* card_focus() const { return focus_; }
  // Puts the focus on a card of the hand (the one the hint names), so that Enter plays it.
  void focus_card(plat::Object* card);

 private:
  bool in_hand(const plat::Object* card) const;
  // A short vibration for a refused card, where the device has one and the setting is on.
  void buzz_refusal();
  // The card objects of the human's hand, in the order dealt.
  std::vector<plat::Object*> hand_cards() const;
  // The human's turn shows and nothing holds the table: the focus and the lift show.
  bool turn_on_view() const;
  // A touch or key made while the frame `seen` showed counts only if the input was on in it.
  bool meant_for_this_turn(std::int64_t seen) const;
  void drop_lift();
  void take_keys();
  void place_focus_ring();
  // The hand cards the focus can stand on, left to right.
  std::vector<plat::Object*> focus_row() const;
  plat::Object* lifted_ = nullptr;
  plat::Object* focus_ = nullptr;
  int focus_turn_ = -1;    // the human turn the focus was placed in
  bool keyboard_ = false;  // the last move was a key's, so the focused card is lifted
};
