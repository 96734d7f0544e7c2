#pragma once
// The last-trick viewer: shows the four cards of the trick completed last while play waits.
#include <array>
#include <string>

#include "platform/core/object.h"

class GameControllerScript;
class SoundManagerScript;

class LastHand : public plat::Component {
 public:
  GameControllerScript* gameController = nullptr;
  static inline const std::array<std::string, 13> values = {"02", "03", "04", "05", "06", "07", "08",
                                                             "09", "10", "11", "12", "13", "14"};
  plat::Object* lcardSelf = nullptr;
  plat::Object* lcardEast = nullptr;
  plat::Object* lcardWest = nullptr;
  plat::Object* lcardNorth = nullptr;
  plat::Object* lhObject = nullptr;
  plat::Object* BackButton = nullptr;
  SoundManagerScript* soundManagerScript = nullptr;

  void awake() override;
  void show_last_hand();
  void close_last_hand();
  plat::Sequence enable_input();

  bool took_input = false;  // card input was on when the panel opened
  int opened = 0;           // counts openings, so a re-enable due while it is open again is dropped
};
