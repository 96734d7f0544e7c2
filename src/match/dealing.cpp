// Dealing: the distribution around the table, hand layout, gathering and the next deal's cut.
#include <algorithm>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "players/classic.h"
#include "shell/audio_manager.h"
#include "shell/sound_manager.h"
#include "shell/table_settings.h"
#include "shell/arrangement.h"
#include "table/card_components.h"
#include "table/portrait_table.h"

using plat::Ease;
using plat::Sequence;

// One base time x sets the whole pace, and each 0.1 of speed takes 0.02 s off it. At speed 1, x is
// 0.1 s: a card flies for 0.1 s, the next is dealt after 0.05 s and a seat thinks for 0.4 s. x
// reaches zero at speed 1.5, which bounds the speeds the formula can take.
void GameControllerScript::update_animation_speed() {
  const float s = AudioManagerScript::speed_in_play(app());
  const double x = (s - 0.5) / (-5.0) + 0.2;
  distribution_delay = x;
  card_throw_duration = x;
  card_take_duration = 2 * x;
  gap_between_distribution = x / 2;
  delay_before_card_throw = 2 * x;
  thinking_delay = 4 * x;
}

namespace {
constexpr float kLargeCards = 1.25f;
// How long a changed card size takes to show.
constexpr double kResize = 0.2;
}  // namespace

float GameControllerScript::card_scale() const {
  return table_settings::chosen(app(), table_settings::kCardSize) == 1 ? kLargeCards : 1.0f;
}

bool GameControllerScript::portrait() const { return arrangement_ && arrangement_->portrait_shown(); }

float GameControllerScript::hand_scale() const {
  if (!portrait()) return card_scale();
  return portrait_table::hand_scale(table_settings::chosen(app(), table_settings::kCardSize) == 1);
}

float GameControllerScript::seat_scale() const { return portrait() ? portrait_table::kSeatCardScale : 1.0f; }

void GameControllerScript::update() {
  if (trick_waits_) take_trick_tap();
  const float s = card_scale();
  // Runs every frame, so the work below is done only when the setting differs from the size last
  // laid out.
  if (s == laid_out_scale_) return;
  laid_out_scale_ = s;
  laid_out_hand_ = hand_scale();
  auto& tweens = scene().tweens();
  const rules::Hand& hand = state.deal.hand(rules::Seat::You);
  const float h = laid_out_hand_;
  for (plat::Object* g : objects_of(hand)) tweens.scale(*g, {h, h, 1}, kResize);
  rearrange_my_cards(hand, rules::Seat::You);
  for (const rules::Play& play : state.board) {
    plat::Object* g = card_object(play.card);
    const auto being_taken = [&play](const SeatState& seat) {
      return std::count(seat.won.begin(), seat.won.end(), play.card) > 0;
    };
    // A won trick's cards can still stand in the board while they fly to the winner's pile; a
    // tween to the table here would pull them back.
    if (!g || std::any_of(state.seats.begin(), state.seats.end(), being_taken)) continue;
    tweens.scale(*g, {s, s, 1}, kResize);
    tweens.move(*g, table_place(play.seat), kResize);
  }
}

plat::Vec3 GameControllerScript::hand_place(rules::Seat player, int k) const {
  const float fk = static_cast<float>(k);
  // Larger cards keep the row's left end and step, overlapping a little, and sit lower, clear of
  // the turn marker above them.
  const float s = card_scale();
  if (portrait()) {
    if (player == rules::Seat::You) return portrait_table::hand_place(k, 13, hand_scale(), false);
    const plat::Object* anchor = player == rules::Seat::West ? WestLabel
                                 : player == rules::Seat::East ? EastLabel
                                                               : ExitButton;
    return portrait_table::seat_place(player, anchor->transform.position.x, k);
  }
  // In each row below z falls by one per card, from 13 to 1, so overlapping cards keep a fixed
  // stacking order.
  switch (player) {
    case rules::Seat::You:
      if (s == 1) return {1.05f * fk - 7.6f, -4, 13 - fk};
      // At scale 1.25 the first card's centre is -8.1 + 0.625 = -7.475, against -7.6 at Normal.
      // For a card one unit wide that keeps the left edge at -8.1.
      return {1.05f * fk - 8.1f + s / 2, -4.05f, 13 - fk};
    case rules::Seat::West: return {WestLabel->transform.position.x + 1.6f, 0.2f * fk - 0.7f, 13 - fk};
    case rules::Seat::North: return {ExitButton->transform.position.x - 1.4f - 0.25f * fk, 4.5f, 13 - fk};
    case rules::Seat::East: break;
  }
  return {EastLabel->transform.position.x - 1.6f, 0.2f * fk - 0.5f, 13 - fk};
}

plat::Vec3 GameControllerScript::deal_place(int k) const {
  if (portrait()) return portrait_table::deal_place(k, hand_scale());
  const float fk = static_cast<float>(k), s = card_scale();
  return {0.75f * s * fk - 5, -4.1f, 13 - fk};
}

namespace {
// A deal about to be dealt: no seat holds a card yet, and the calls are as they were set.
rules::Deal empty_deal(const rules::Deal& calls, rules::Seat leader) {
  rules::Deal deal = rules::Deal::under_way({}, {}, {}, {}, leader);
  for (const rules::Seat seat : rules::kSeats) deal.set_call(seat, calls.call(seat));
  return deal;
}

// Appending keeps the hand in the order dealt, which follow_turn relies on to find a card's
// dealing place while dealing_ is set.
void give(rules::Deal& deal, rules::Seat seat, rules::Card card) {
  rules::Hand hand = deal.hand(seat);
  hand.push_back(card);
  deal.set_hand(seat, hand);
}
}  // namespace

// Deals state.playingCards one card at a time from the leading seat, then sorts the hands and
// makes the Classic calls, which are worked out from whole hands. Calls set earlier stay in the
// fresh deal until replaced; an expert seat's is made later, by computer_call.
Sequence GameControllerScript::distribute_cards() {
  hide_lastHand_button();
  // Set until the last card is out, so that a turn of the table sends cards to their dealing
  // places rather than their sorted ones.
  dealing_ = true;
  const rules::Seat first = rules::seat_at(state.turn);
  state.deal = empty_deal(state.deal, first);
  state.plays.clear();  // an expert seat calls knowing only this deal
  update_animation_speed();
  const std::vector<rules::Card> pile = state.playingCards;
  for (std::size_t c = 0; c < pile.size(); ++c) {
    co_await plat::seconds(gap_between_distribution);
    // Pile card 5 goes to the seat one after the first, as its second card: 5 / 4 gives place 1.
    // The hand gets the card before the flight starts, so a turn of the table in mid-flight finds
    // it there.
    const rules::Seat player = rules::seat_after(first, static_cast<int>(c));
    give(state.deal, player, pile[c]);
    if (plat::Object* g = card_object(pile[c])) send_to_hand(*g, player, static_cast<int>(c / 4));
  }
  dealing_ = false;
  for (const rules::Seat player : rules::kSeats) rearrange_my_cards(state.deal.hand(player), player);
  // An expert seat calls in its turn in the call dialog.
  for (const rules::Seat player : {rules::Seat::West, rules::Seat::East, rules::Seat::North})
    if (!is_expert(player)) state.deal.set_call(player, players::classic_call(state.deal, player));
  if (observer) observer->on_calls_made();
}

void GameControllerScript::send_to_hand(plat::Object& g, rules::Seat player, int k) {
  auto& tweens = scene().tweens();
  if (player == rules::Seat::You) {
    if (soundManagerScript) soundManagerScript->play_card_dist_sound();
    start_sequence(flip_card_in_hand({&g}));
    // Dealt closer together than laid out, the human's row spreads once the deal is done.
    const float s = hand_scale();
    tweens.move(g, deal_place(k), distribution_delay, Ease::ease_in_quad);
    if (s != 1) tweens.scale(g, {s, s, 1}, distribution_delay);
    g.tag = "Card" + std::to_string(k);
    return;
  }
  g.get<Selectable>()->faceup = false;
  tweens.move(g, hand_place(player, k), distribution_delay, Ease::ease_in_quad);
  if (const float s = seat_scale(); s != 1) tweens.scale(g, {s, s, 1}, distribution_delay);
  // West and East hold their cards sideways.
  if (player != rules::Seat::North) tweens.rotate_z(g, 90, distribution_delay);
}

Sequence GameControllerScript::flip_card_in_hand(std::vector<plat::Object*> tmp) {
  // The wait covers the flight plus 0.2 s, so the card lands before it starts to turn.
  co_await plat::seconds(distribution_delay + 0.2);
  flipcards(tmp);
}

void GameControllerScript::flipcards(const std::vector<plat::Object*>& cards_to_flip) {
  if (!flipper) return;
  for (plat::Object* card : cards_to_flip) {
    plat::Picture* face = card->get<plat::Picture>();
    const std::string shown = face ? face->image : "";
    flipper->start_sequence(flipper->flip(card, shown, shown));
  }
}

namespace {
// A short slide, whatever the speed setting: the row only closes up.
constexpr double kCentreMove = 0.15;
}  // namespace

void GameControllerScript::rearrange_my_cards(const rules::Hand& cards_list, rules::Seat player) {
  // Suit by suit, low rank first: the order of their codes.
  std::vector<plat::Object*> sorted;
  for (const rules::Card c : cards_list.set())
    if (plat::Object* o = card_object(c)) sorted.push_back(o);
  // n counts the objects found, so a card without one leaves no gap in the row. A full hand of 13
  // is not centred and moves at the dealing pace.
  const int n = static_cast<int>(sorted.size());
  const bool centre = player == rules::Seat::You && n > 0 && n < 13 &&
                      table_settings::is_on(app(), table_settings::kCentreMyHand);
  for (int i = 0; i < n; ++i) {
    const plat::Vec3 at = player == rules::Seat::You ? sorted_place(i, n) : hand_place(player, i);
    scene().tweens().move(*sorted[static_cast<std::size_t>(i)], at, centre ? kCentreMove : distribution_delay);
  }
}

// In landscape the shift is half the room the missing cards leave. With 5 cards at Normal, place
// 12 is at 5.0 and place 4 at -3.4, so the row moves 4.2 to the right and runs from -3.4 to 0.8,
// about the same middle, -1.3, as the full row.
plat::Vec3 GameControllerScript::sorted_place(int i, int n) const {
  const bool centre = n > 0 && n < 13 && table_settings::is_on(app(), table_settings::kCentreMyHand);
  if (portrait()) return portrait_table::hand_place(i, n, hand_scale(), centre);
  // Centred on the middle of the full row, so the row shrinks towards where it stood.
  const float shift = centre ? (hand_place(rules::Seat::You, 12).x - hand_place(rules::Seat::You, n - 1).x) / 2 : 0;
  plat::Vec3 at = hand_place(rules::Seat::You, i);
  at.x += shift;
  return at;
}

// Finds each card's new target from where the match state holds it: a hand, a won pile or the
// trick. The hand size is refreshed first because the scales sent below are read from
// laid_out_hand_.
void GameControllerScript::follow_turn() {
  laid_out_hand_ = hand_scale();
  auto& tweens = scene().tweens();
  const auto send = [&tweens](plat::Object* g, plat::Vec3 at, float scale) {
    if (!g) return;
    tweens.redirect(*g, plat::TweenKind::move, at);
    tweens.redirect(*g, plat::TweenKind::scale, {scale, scale, 1});
  };
  for (const rules::Seat seat : rules::kSeats) {
    const rules::Hand& hand = state.deal.hand(seat);
    const bool you = seat == rules::Seat::You;
    const float scale = you ? laid_out_hand_ : seat_scale();
    if (dealing_) {
      const std::vector<plat::Object*> dealt = objects_of(hand);
      for (std::size_t k = 0; k < dealt.size(); ++k) {
        const int ki = static_cast<int>(k);
        send(dealt[k], you ? deal_place(ki) : hand_place(seat, ki), scale);
      }
      continue;
    }
    std::vector<plat::Object*> sorted;
    for (const rules::Card c : hand.set()) sorted.push_back(card_object(c));
    const int n = static_cast<int>(sorted.size());
    for (int i = 0; i < n; ++i)
      send(sorted[static_cast<std::size_t>(i)], you ? sorted_place(i, n) : hand_place(seat, i), scale);
  }
  for (std::size_t i = 0; i < state.seats.size(); ++i) {
    // Once gathering has begun the won lists still name these cards, but they are on their way to
    // the centre and must not return to the piles.
    if (gathered_) break;
    const rules::Seat seat = rules::seat_at(static_cast<int>(i));
    for (const rules::Card c : state.seats[i].won) send(card_object(c), pile_place(seat), 1);
  }
  for (const rules::Play& play : state.board) {
    const auto taken = [&play](const SeatState& s) { return std::count(s.won.begin(), s.won.end(), play.card) > 0; };
    if (std::any_of(state.seats.begin(), state.seats.end(), taken)) continue;
    // A card played but still in its hand waits there, at the hand's first place.
    if (thrown(play.card)) send(card_object(play.card), table_place(play.seat), card_scale());
    else send(card_object(play.card), hand_place(play.seat, 0), play.seat == rules::Seat::You ? laid_out_hand_ : seat_scale());
  }
  if (!state.board.empty() && marks_->lead_marked())
    marks_->mark_lead(state.board[0].seat, table_place(state.board[0].seat), card_scale());
}

Sequence GameControllerScript::cards_to_center() {
  // Set before the first wait, so a turn of the table during it leaves the won cards alone.
  gathered_ = true;
  for (plat::Object* t : pit_texts()) set_text(t, "");
  co_await plat::seconds(0.2);
  auto& tweens = scene().tweens();
  for (std::size_t k = 0; k < state.nxt_deck.size(); ++k) {
    plat::Object* g = card_object(state.nxt_deck[k]);
    if (!g) continue;
    g->get<Selectable>()->faceup = false;
    const float fk = static_cast<float>(k);
    // Depth grows with k, 0 for the first card, 0.1 for the second and 0.3 for the third, so no
    // two cards share one.
    tweens.move(*g, {0, 0, 0.05f * fk * (fk + 1)}, 0.1);
    tweens.rotate_z(*g, 0, 0.1);
  }
  new_deal();
}

namespace {
// The pile from position a to its end, then from its start to a - 1.
std::vector<rules::Card> cut(const std::vector<rules::Card>& pile, int a) {
  // Cutting five cards at 2 gives 2, 3, 4, 0, 1; at 0 the pile stays as it is. The position must
  // not exceed the pile's size.
  std::vector<rules::Card> out(pile.begin() + a, pile.end());
  out.insert(out.end(), pile.begin(), pile.begin() + a);
  return out;
}

int draw_cut(rnd::Random& gen, std::size_t size) {
  if (size < 2) return 0;
  return static_cast<int>(gen.below(static_cast<std::uint32_t>(size - 1)));  // the last place is never drawn
}
}  // namespace

// The order of steps matters: the won lists are read into the pile first, and playingCards takes
// its cut copy before the pile is cleared. With the shuffle off, the cards keep the order of the
// won lists, seat by seat, and are only cut.
void GameControllerScript::new_deal() {
  rnd::Random gen = new_generator();
  std::vector<rules::Card>& pile = state.nxt_deck;
  pile.clear();
  for (const SeatState& seat : state.seats) pile.insert(pile.end(), seat.won.begin(), seat.won.end());
  state.shuffled = table_settings::is_on(app(), table_settings::kShuffle);
  if (state.shuffled) rules::fisher_yates(pile, gen);
  state.playingCards = cut(pile, draw_cut(gen, pile.size()));
  state.board.clear();
  pile.clear();
  init_variables();
  state.turn = state.turn + 1 > 3 ? 0 : state.turn + 1;
  // A cut only rotates the pile, so a hundred of them leave each card with the same neighbours,
  // taking the pile as a ring.
  for (int i = 0; i < 100; ++i) suffle_cards();
  set_text(GameNoText, "Game No:" + std::to_string(state.no_of_games + 1));
}

void GameControllerScript::suffle_cards() {
  rnd::Random gen = new_generator();
  state.playingCards = cut(state.playingCards, draw_cut(gen, state.playingCards.size()));
}
