/*
 * Works out where each card lies in the portrait view, from the arguments and fixed measures
 * alone; nothing is kept between calls. The player's hand fills rows, the other seats' hands run
 * from an anchor the caller gives, and the trick is placed around its middle. Within a hand z
 * falls as k rises, which puts later cards in front.
 */
#include "table/portrait_table.h"

#include <algorithm>
#include <array>

namespace portrait_table {

plat::Vec3 hand_place(int k, int n, float scale, bool centre) {
  const int row = k / kRowLength, in_row = k % kRowLength;
  const float width = scale;  // the card template is one unit wide
  // At scale 1.45 this is (8.8 - 1.45) / 6 = 1.225, so a seventh card's right edge meets
  // kHandRight.
  const float step = (kHandRight - kHandLeft - width) / (kRowLength - 1);
  // Of 13 cards the second row has 6, so centring shifts it half a step. The clamp keeps the shift
  // sensible when k lies beyond n.
  const int row_count = std::clamp(n - row * kRowLength, 1, kRowLength);
  const float shift = centre ? step * static_cast<float>(kRowLength - row_count) / 2 : 0;
  const float x = kHandLeft + width / 2 + step * static_cast<float>(in_row) + shift;
  // Later cards lie over earlier ones, so each card's top-left corner shows.
  return {x, row == 0 ? kBackRowY : kFrontRowY, static_cast<float>(13 - k)};
}

plat::Vec3 seat_place(rules::Seat seat, float anchor_x, int k) {
  const float fk = static_cast<float>(k);
  switch (seat) {
    case rules::Seat::West: return {anchor_x + 0.1f, 0.2f * fk - 0.35f, 13 - fk};
    case rules::Seat::North: return {anchor_x + 4.85f - 0.22f * fk, 3.25f, 13 - fk};
    case rules::Seat::East: return {anchor_x - 0.1f, 0.2f * fk - 0.35f, 13 - fk};
    case rules::Seat::You: break;
  }
  return hand_place(k, 13, kHandScale, false);
}

plat::Vec3 table_place(rules::Seat seat, float scale) {
  constexpr float kMiddleY = 0.1f;
  constexpr std::array<plat::Vec3, 4> places = {{{0, -1.25f, 1}, {1.25f, kMiddleY, 1}, {0, 1.45f, 1}, {-1.25f, kMiddleY, 1}}};
  const plat::Vec3 p = places[static_cast<std::size_t>(rules::index_of(seat))];
  // Scaled about the trick's middle, not the origin: at scale 2 a y of -1.25 becomes 0.1 - 2.7 =
  // -2.6.
  return {p.x * scale, kMiddleY + (p.y - kMiddleY) * scale, p.z};
}

plat::Vec3 pile(rules::Seat seat, float west_x, float east_x) {
  switch (seat) {
    case rules::Seat::You: return {-3.0f, -10.5f, 0};
    case rules::Seat::West: return {west_x + 2.2f, 1.2f, 0};
    case rules::Seat::North: return {3.0f, 8.3f, 0};
    case rules::Seat::East: break;
  }
  return {east_x - 2.2f, 1.0f, 0};
}

}  // namespace portrait_table
