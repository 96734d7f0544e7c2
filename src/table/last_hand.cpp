// The last-trick viewer.
#include "table/last_hand.h"

#include <string>

#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "rules/follow.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"
#include "table/table_holds.h"

namespace {
constexpr plat::Vec3 kShownScale{160, 160, 1};

// The start of the suit's block of thirteen faces, clubs being the first block. Any letter not
// listed falls to 0 as clubs does, so the sum with a value index stays within 0..51.
int suit_offset(char suit) {
  switch (suit) {
    case 'S': return 39;
    case 'H': return 26;
    case 'D': return 13;
    default: return 0;
  }
}

int value_index(std::string_view value) {
  int index = 0;
  for (std::size_t i = 0; i < LastHand::values.size(); ++i)
    if (LastHand::values[i] == value) index = static_cast<int>(i);
  return index;
}

plat::Picture* picture_of(plat::Object* obj) { return obj ? obj->get<plat::Picture>() : nullptr; }

constexpr const char* kSeatNames[] = {"You", "West", "North", "East"};

// The seat that took the trick, 0 when the entries do not make one.
int winner_of(const std::vector<std::string>& entries) {
  // One bad entry gives 0 for the whole trick, as a winner worked out from part of the cards could
  // be wrong.
  rules::Board board;
  std::optional<rules::Suit> led;
  for (const std::string& e : entries) {
    // substr(1) throws on an empty string, so the length is tested before the seat digit is cut
    // off.
    const std::optional<rules::Card> card = e.size() > 1 ? rules::Card::parse(std::string_view(e).substr(1)) : std::nullopt;
    if (!card || e[0] < '1' || e[0] > '4' || board.size() == rules::Board::kCapacity) return 0;
    board.push_back({rules::seat_of_number(e[0] - '0'), *card});
    // The first entry's suit is the one led, so the entries must be in the order they were played.
    if (!led) led = card->suit();
  }
  const std::optional<rules::Seat> w = rules::winner_of_trick(board, led);
  return w ? rules::number_of(*w) : 0;
}
}  // namespace

int last_hand_face_index(std::string_view entry, int* seat) {
  // On -1 the seat is left unwritten, so callers must test the result before they use it.
  if (entry.empty() || entry[0] < '1' || entry[0] > '4') return -1;
  *seat = entry[0] - '0';
  // "1H12" gives 26 + 10 = 36 with seat 1; a bare "3" gives 0 + 0, the first clubs face, with seat
  // 3.
  return suit_offset(entry.size() > 1 ? entry[1] : ' ') + value_index(entry.size() > 2 ? entry.substr(2) : "");
}

void LastHand::awake() {
  faces = scene().find<CardFaces>();
  soundManagerScript = scene().find<SoundManagerScript>();
}

void LastHand::start() { holds_ = scene().find<TableHolds>(); }

void LastHand::show_last_hand() {
  if (!holds_) return;
  open = true;
  holds_->play.hold(kHoldReason);
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (lhObject) plat::open_panel(*lhObject, kShownScale, 1);
  // Opened again before the input came back, the panel still holds what it took.
  holds_->card_input.take(kHoldReason);
  ++opened;
  for (plat::Object* card : {lcardNorth, lcardEast, lcardSelf, lcardWest})
    if (plat::Picture* p = picture_of(card)) p->visible = true;

  // Ordered by seat number less one, as kSeatNames is. A seat with no entry in the trick keeps the
  // picture it had before.
  plat::Object* const by_seat[] = {lcardSelf, lcardWest, lcardNorth, lcardEast};
  for (const std::string& e : last_hand_cards) {
    int seat = 0;
    const int face = last_hand_face_index(e, &seat);
    if (face < 0) continue;
    if (plat::Picture* p = picture_of(by_seat[seat - 1]); p && faces && face < static_cast<int>(faces->pictures.size()))
      p->image = faces->pictures[static_cast<std::size_t>(face)];
    if (seat == 1) app().log().write("cd no1=" + std::to_string(face));
  }
  // A winner of 0 matches no seat, so the loop also clears the mark and bold type left from an
  // earlier opening.
  const int winner = winner_of(last_hand_cards);
  for (int seat = 1; seat <= 4; ++seat) {
    plat::Text* t = seat_names[static_cast<std::size_t>(seat - 1)] ? seat_names[static_cast<std::size_t>(seat - 1)]->get<plat::Text>() : nullptr;
    if (!t) continue;
    t->text = std::string(kSeatNames[seat - 1]) + (seat == winner ? " took it" : "");
    t->bold = seat == winner;
  }
}

void LastHand::close_last_hand() {
  if (soundManagerScript) soundManagerScript->play_tap_sound();
  if (lhObject) scene().tweens().scale(*lhObject, {0, 0, 0}, 1);
  // Play is released below at once, while the card input stays held until this sequence has waited
  // its second.
  start_sequence(enable_input());
  open = false;
  if (holds_) holds_->play.release(kHoldReason);
}

plat::Sequence LastHand::enable_input() {
  // Closed and opened again within the second, this holds 1 while opened has become 2, so the
  // input stays with the second opening.
  const int opening = opened;
  co_await plat::seconds(1);
  // Opened again meanwhile: that opening keeps the input until its own closing gives it back.
  if (opened != opening || !holds_) co_return;
  holds_->card_input.give_back(kHoldReason, app().frame_count());
}
