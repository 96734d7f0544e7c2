#pragma once
// Where the cards lie in the portrait view (9 wide, 16 tall; platform/core/input.h). Your hand
// takes the lower third in two overlapping rows of up to seven: one row of thirteen would leave a
// finger less than 0.7 units of each card, two rows leave a strip of at least 1.1 units square (44
// pixels where the view is 360 wide). The trick keeps the middle; the seats' hands are small, West's
// and East's upright beside the trick, North's across the top. The seats' cards follow their
// labels and North's the exit button, as in the wide arrangement.
#include "platform/core/math.h"
#include "rules/cards.h"

namespace portrait_table {

inline constexpr int kRowLength = 7;
// The seats' hands and the won piles, and the trick at the Normal size.
inline constexpr float kSeatCardScale = 0.55f;
// Your cards at the Normal and the Large size.
inline constexpr float kHandScale = 1.45f, kLargeHandScale = 1.6f;
inline constexpr float kHandLeft = -4.4f, kHandRight = 4.4f;
inline constexpr float kBackRowY = -6.55f, kFrontRowY = -7.75f;

inline float hand_scale(bool large) { return large ? kLargeHandScale : kHandScale; }

// Card k of your n cards, laid out in rows of seven, the second row in front of the first; with
// `centre`, each row centred.
plat::Vec3 hand_place(int k, int n, float scale, bool centre);
// Where your k-th dealt card flies as it is dealt: the same rows, before they are sorted.
inline plat::Vec3 deal_place(int k, float scale) { return hand_place(k, 13, scale, false); }
// Card k of a computer seat's hand; `anchor_x` is its label's x (West, East) or the exit button's
// (North).
plat::Vec3 seat_place(rules::Seat seat, float anchor_x, int k);
// Where the seat's card lands on the table, for the trick's card scale.
plat::Vec3 table_place(rules::Seat seat, float scale);
// Where a trick won by the seat leaves the table, out of sight.
plat::Vec3 pile(rules::Seat seat, float west_x, float east_x);

}  // namespace portrait_table
