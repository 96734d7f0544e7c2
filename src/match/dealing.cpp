// Dealing: the distribution around the table, hand layout, gathering and the next deal's cut.
#include <algorithm>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/utils.h"
#include "shell/table_settings.h"
#include "shell/audio_manager.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"

using plat::Ease;
using plat::Sequence;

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

void GameControllerScript::update() {
  if (trick_waits_) take_trick_tap();
  const float s = card_scale();
  if (s == laid_out_scale_) return;
  laid_out_scale_ = s;
  auto& tweens = scene().tweens();
  for (plat::Object* g : state.seats[0].hand) tweens.scale(*g, {s, s, 1}, kResize);
  rearrange_my_cards(state.seats[0].hand, 1);
  for (const rules::Play& play : state.board) {
    plat::Object* g = getCardObject(play.card.code());
    const auto being_taken = [g](const SeatState& seat) {
      return std::count(seat.won.begin(), seat.won.end(), g) > 0;
    };
    if (!g || std::any_of(state.seats.begin(), state.seats.end(), being_taken)) continue;
    tweens.scale(*g, {s, s, 1}, kResize);
    tweens.move(*g, table_place(rules::number_of(play.seat)), kResize);
  }
}

plat::Vec3 GameControllerScript::hand_place(int player, int k) const {
  const float fk = static_cast<float>(k);
  // Larger cards keep the row's left end and step, overlapping a little, and sit lower, clear of
  // the turn marker above them.
  const float s = card_scale();
  switch (player) {
    case 1: return s == 1 ? plat::Vec3{1.05f * fk - 7.6f, -4, 13 - fk} : plat::Vec3{1.05f * fk - 8.1f + s / 2, -4.05f, 13 - fk};
    case 2: return {WestLabel->transform.position.x + 1.6f, 0.2f * fk - 0.7f, 13 - fk};
    case 3: return {ExitButton->transform.position.x - 1.4f - 0.25f * fk, 4.5f, 13 - fk};
    default: return {EastLabel->transform.position.x - 1.6f, 0.2f * fk - 0.5f, 13 - fk};
  }
}

Sequence GameControllerScript::distribute_cards() {
  int c = 0;
  hide_lastHand_button();
  for (SeatState& seat : state.seats) seat.hand.clear();
  state.plays.clear();  // an expert seat calls knowing only this deal
  update_animation_speed();
  auto& tweens = scene().tweens();
  const CardList pile = state.playingCards;
  for (plat::Object* g : pile) {
    co_await plat::seconds(gap_between_distribution);
    const int player = (state.turn + c) % 4 + 1;
    const int k = c / 4;
    state.seat(player).hand.push_back(g);
    if (player == 1) {
      if (soundManagerScript) soundManagerScript->play_card_dist_sound();
      start_sequence(flip_card_in_hand({g}));
      // Dealt closer together than laid out, the human's row spreads once the deal is done.
      const float fk = static_cast<float>(k), s = card_scale();
      tweens.move(*g, {0.75f * s * fk - 5, -4.1f, 13 - fk}, distribution_delay, Ease::ease_in_quad);
      if (s != 1) tweens.scale(*g, {s, s, 1}, distribution_delay);
      g->tag = "Card" + std::to_string(k);
    } else {
      g->get<Selectable>()->faceup = false;
      tweens.move(*g, hand_place(player, k), distribution_delay, Ease::ease_in_quad);
      // West and East hold their cards sideways.
      if (player != 3) tweens.rotate_z(*g, 90, distribution_delay);
    }
    ++c;
  }
  for (int player = 1; player <= 4; ++player) rearrange_my_cards(state.seat(player).hand, player);
  // An expert seat calls in its turn in the call dialog.
  for (int player = 2; player <= 4; ++player)
    if (!is_expert(player)) state.seat(player).call = utils->calculate_no_of_pits(names_of(state.seat(player).hand));
  if (observer) observer->on_calls_made();
  if (hooks.open_call_dialog) hooks.open_call_dialog(state.turn);
}

Sequence GameControllerScript::flip_card_in_hand(CardList tmp) {
  co_await plat::seconds(distribution_delay + 0.2);
  flipcards(tmp);
}

void GameControllerScript::flipcards(const CardList& cards_to_flip) {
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

void GameControllerScript::rearrange_my_cards(const CardList& cards_list, int player) {
  if (player < 1 || player > 4) return;
  // Names are card codes, so their order is suit by suit, low rank first.
  CardList sorted = cards_list;
  std::sort(sorted.begin(), sorted.end(), [](const plat::Object* a, const plat::Object* b) { return a->name < b->name; });
  const int n = static_cast<int>(sorted.size());
  const bool centre = player == 1 && n > 0 && n < 13 && table_settings::is_on(app(), table_settings::kCentreMyHand);
  // Centred on the middle of the full row, so the row shrinks towards where it stood.
  const float shift = centre ? (hand_place(1, 12).x - hand_place(1, n - 1).x) / 2 : 0;
  for (int i = 0; i < n; ++i) {
    plat::Vec3 at = hand_place(player, i);
    at.x += shift;
    scene().tweens().move(*sorted[static_cast<std::size_t>(i)], at, centre ? kCentreMove : distribution_delay);
  }
}

Sequence GameControllerScript::cards_to_center() {
  for (plat::Object* t : pit_texts()) set_text(t, "");
  co_await plat::seconds(0.2);
  for (SeatState& seat : state.seats) seat.hand.clear();
  auto& tweens = scene().tweens();
  for (std::size_t k = 0; k < state.nxt_deck.size(); ++k) {
    plat::Object* g = state.nxt_deck[k];
    g->get<Selectable>()->faceup = false;
    const float fk = static_cast<float>(k);
    tweens.move(*g, {0, 0, 0.05f * fk * (fk + 1)}, 0.1);
    tweens.rotate_z(*g, 0, 0.1);
  }
  new_deal();
}

namespace {
// The pile from position a to its end, then from its start to a - 1.
CardList cut(const CardList& pile, int a) {
  CardList out(pile.begin() + a, pile.end());
  out.insert(out.end(), pile.begin(), pile.begin() + a);
  return out;
}

int draw_cut(std::mt19937& gen, std::size_t size) {
  if (size < 2) return 0;
  std::uniform_int_distribution<int> pick(0, static_cast<int>(size) - 2);  // the last place is never drawn
  return pick(gen);
}
}  // namespace

void GameControllerScript::new_deal() {
  std::mt19937 gen = new_generator();
  CardList& pile = state.nxt_deck;
  pile.clear();
  for (const SeatState& seat : state.seats) pile.insert(pile.end(), seat.won.begin(), seat.won.end());
  state.shuffled = table_settings::is_on(app(), table_settings::kShuffle);
  if (state.shuffled) rules::fisher_yates(pile, gen);
  state.playingCards = cut(pile, draw_cut(gen, pile.size()));
  state.board.clear();
  pile.clear();
  init_variables();
  state.turn = state.turn + 1 > 3 ? 0 : state.turn + 1;
  for (int i = 0; i < 100; ++i) suffle_cards();
  set_text(GameNoText, "Game No:" + std::to_string(state.no_of_games + 1));
  start_sequence(play_deal());
}

void GameControllerScript::suffle_cards() {
  std::mt19937 gen = new_generator();
  state.playingCards = cut(state.playingCards, draw_cut(gen, state.playingCards.size()));
}
