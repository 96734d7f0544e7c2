#pragma once
// The last-trick viewer: shows the four cards of the trick completed last while play waits.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

class CardFaces;
class SoundManagerScript;
class TableHolds;

// The face (0..51, clubs first) shown for an entry of the last trick, with the seat 1..4 that played
// it put in seat; -1 for an entry that names no seat. A seat with an odd card shows the clubs
// suit or the two of its suit, never nothing.
int last_hand_face_index(std::string_view entry, int* seat);

class LastHand : public plat::Component {
 public:
  static inline const std::array<std::string, 13> values = {"02", "03", "04", "05", "06", "07", "08",
                                                             "09", "10", "11", "12", "13", "14"};
  plat::Object* lcardSelf = nullptr;
  plat::Object* lcardEast = nullptr;
  plat::Object* lcardWest = nullptr;
  plat::Object* lcardNorth = nullptr;
  plat::Object* lhObject = nullptr;
  // The seat's name under each card, by seat number less one; the trick's winner is marked.
  std::array<plat::Object*, 4> seat_names{};
  SoundManagerScript* soundManagerScript = nullptr;
  const CardFaces* faces = nullptr;
  // The board entries of the trick completed last, as the trick loop leaves them.
  std::vector<std::string> last_hand_cards;
  // Play waits while the viewer shows, and the human seat's card input with it: it holds both under
  // this name, the input from its opening during the human's turn until a second after it closes.
  bool open = false;
  static constexpr std::string_view kHoldReason = "last trick";

  void awake() override;
  void start() override;
  void show_last_hand();
  void close_last_hand();
  plat::Sequence enable_input();

  int opened = 0;  // counts openings, so a re-enable due while it is open again is dropped

 private:
  TableHolds* holds_ = nullptr;  // the match's; without one the viewer does not open
};
