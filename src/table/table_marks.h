#pragma once
// The table's marks, which show what the match gives them: the seat to play, the card that led the
// trick, the trick's number, each seat's match total, and the line that asks for a tap while a
// finished trick waits. They are set in place, never tweened: they add nothing to the game's timings.
#include <array>
#include <optional>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "rules/cards.h"

class TableMarks : public plat::Component {
 public:
  // Set by the scene data; arrays by seat index.
  std::array<plat::Object*, 4> turnMarkers{};
  std::array<plat::Object*, 4> totalTexts{};
  plat::Object* ledMarker = nullptr;
  plat::Object* TrickText = nullptr;
  plat::Object* TrickWaitText = nullptr;

  // Marks the seat to play, or none.
  void mark_turn(std::optional<rules::Seat> seat);
  // Marks the led card of the seat where it lies, at `at` and `size` times its usual size; none clears
  // the mark.
  void mark_lead(std::optional<rules::Seat> seat, plat::Vec3 at = {}, float size = 1);
  bool lead_marked() const;
  // "Trick 3 of 13"; none empties the line.
  void show_trick(std::optional<int> number);
  void show_totals(const std::array<int, 4>& totals);
  void show_trick_wait(bool on);
};
