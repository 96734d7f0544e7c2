/*
 * Writes the match's state straight onto the scene's objects and keeps no copy of it. Each call
 * replaces what its mark showed before, and an empty optional clears it. Objects that are not set,
 * or lack the component needed, are passed over, so a scene may leave marks out.
 */
#include "table/table_marks.h"

#include <string>

#include "platform/core/ui.h"

namespace {
void set_text(plat::Object* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->get<plat::Text>()) t->text = text;
}

std::size_t index(rules::Seat seat) { return static_cast<std::size_t>(rules::index_of(seat)); }
}  // namespace

void TableMarks::mark_turn(std::optional<rules::Seat> seat) {
  // An empty optional equals no seat, so every marker is emptied; otherwise the one match is set
  // and the other three are cleared.
  for (const rules::Seat s : rules::kSeats) set_text(turnMarkers[index(s)], s == seat ? "\u25B6" : "");
}

void TableMarks::mark_lead(std::optional<rules::Seat> seat, plat::Vec3 at, float size) {
  auto* badge = ledMarker ? ledMarker->get<plat::Image>() : nullptr;
  if (!badge) return;
  badge->visible = seat.has_value();
  // The hidden badge keeps its old position, which the next lead overwrites.
  if (!seat) return;
  // On the edge of the card that faces its seat, where the later cards of the trick never lie.
  constexpr float kHalfLength = 0.7f;
  constexpr std::array<plat::Vec3, 4> kOutward = {
      {{0, -kHalfLength, 0}, {kHalfLength, 0, 0}, {0, kHalfLength, 0}, {-kHalfLength, 0, 0}}};
  const plat::Vec3 out = kOutward[index(*seat)];
  // The offset grows with the card: at y -1.25 and size 1 the first seat's mark sits at -1.95, at
  // size 2 it is 1.4 below the card's centre.
  ledMarker->transform.position = {at.x + out.x * size, at.y + out.y * size, 0};
}

bool TableMarks::lead_marked() const {
  const auto* badge = ledMarker ? ledMarker->get<plat::Image>() : nullptr;
  return badge && badge->visible;
}

void TableMarks::show_trick(std::optional<int> number) {
  set_text(TrickText, number ? "Trick " + std::to_string(*number) + " of 13" : "");
}

void TableMarks::show_totals(const std::array<int, 4>& totals) {
  for (std::size_t i = 0; i < totalTexts.size(); ++i) set_text(totalTexts[i], "Total: " + std::to_string(totals[i]));
}

void TableMarks::show_trick_wait(bool on) {
  if (TrickWaitText) TrickWaitText->transform.scale = on ? plat::Vec3{1, 1, 1} : plat::Vec3{0, 0, 0};
}
