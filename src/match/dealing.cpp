// Dealing: the distribution around the table, hand layout, gathering and the next deal's cut.
#include <algorithm>

#include "human/calling_tricks.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/utils.h"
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

Sequence GameControllerScript::distribute_cards() {
  int c = 0;
  hide_lastHand_button();
  yourCards.clear();
  westCards.clear();
  northCards.clear();
  eastCards.clear();
  update_animation_speed();
  auto& tweens = scene().tweens();
  const CardList pile = playingCards;
  for (plat::Object* g : pile) {
    co_await plat::seconds(gap_between_distribution);
    const int seat = (turn + c) % 4;
    const int k = c / 4;
    const float fk = static_cast<float>(k);
    switch (seat) {
      case 0:
        if (soundManagerScript) soundManagerScript->play_card_dist_sound();
        yourCards.push_back(g);
        start_sequence(flip_card_in_hand({g}));
        tweens.move(*g, {0.75f * fk - 5, -4.1f, 13 - fk}, distribution_delay, Ease::ease_in_quad);
        g->tag = "Card" + std::to_string(k);
        break;
      case 1:
        westCards.push_back(g);
        g->get<Selectable>()->faceup = false;
        tweens.move(*g, {WestLabel->transform.position.x + 1.6f, 0.2f * fk - 0.7f, 13 - fk}, distribution_delay,
                    Ease::ease_in_quad);
        tweens.rotate_z(*g, 90, distribution_delay);
        break;
      case 2:
        northCards.push_back(g);
        g->get<Selectable>()->faceup = false;
        tweens.move(*g, {ExitButton->transform.position.x - 1.4f - 0.25f * fk, 4.5f, 13 - fk}, distribution_delay,
                    Ease::ease_in_quad);
        break;
      default:
        eastCards.push_back(g);
        g->get<Selectable>()->faceup = false;
        tweens.move(*g, {EastLabel->transform.position.x - 1.6f, 0.2f * fk - 0.5f, 13 - fk}, distribution_delay,
                    Ease::ease_in_quad);
        tweens.rotate_z(*g, 90, distribution_delay);
        break;
    }
    ++c;
  }
  rearrange_my_cards(yourCards, 1);
  rearrange_my_cards(westCards, 2);
  rearrange_my_cards(northCards, 3);
  rearrange_my_cards(eastCards, 4);
  pit_cnt_west = utils->calculate_no_of_pits(names_of(westCards));
  pit_cnt_east = utils->calculate_no_of_pits(names_of(eastCards));
  pit_cnt_north = utils->calculate_no_of_pits(names_of(northCards));
  if (observer) observer->on_calls_made();
  if (callingTricks) callingTricks->Open(turn);
}

Sequence GameControllerScript::flip_card_in_hand(CardList tmp) {
  co_await plat::seconds(distribution_delay + 0.2);
  flipcards(tmp, true);
}

void GameControllerScript::flipcards(const CardList& cards_to_flip, bool /*true_false*/) {
  if (!flipper) return;
  for (plat::Object* card : cards_to_flip) {
    plat::Picture* face = card->get<plat::Picture>();
    const std::string shown = face ? face->image : "";
    flipper->start_sequence(flipper->flip(card, shown, shown));
  }
}

void GameControllerScript::rearrange_my_cards(const CardList& cards_list, int player) {
  card_codes::Cards codes = names_of(cards_list);
  std::sort(codes.begin(), codes.end());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    plat::Object* g = getCardObject(codes[i]);
    if (!g) continue;
    const float fi = static_cast<float>(i);
    plat::Vec3 to;
    switch (player) {
      case 1: to = {1.05f * fi - 7.6f, -4, 13 - fi}; break;
      case 2: to = {WestLabel->transform.position.x + 1.6f, 0.2f * fi - 0.7f, 13 - fi}; break;
      case 3: to = {ExitButton->transform.position.x - 1.4f - 0.25f * fi, 4.5f, 13 - fi}; break;
      case 4: to = {EastLabel->transform.position.x - 1.6f, 0.2f * fi - 0.5f, 13 - fi}; break;
      default: return;
    }
    scene().tweens().move(*g, to, distribution_delay);
  }
}

Sequence GameControllerScript::cards_to_center() {
  for (plat::Object* t : {YourPits, WestPits, NorthPits, EastPits}) set_text(t, "");
  co_await plat::seconds(0.2);
  yourCards.clear();
  westCards.clear();
  eastCards.clear();
  northCards.clear();
  auto& tweens = scene().tweens();
  for (std::size_t k = 0; k < nxt_deck.size(); ++k) {
    plat::Object* g = nxt_deck[k];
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
  nxt_deck.clear();
  for (const CardList* won : {&YourWonCards, &WestWonCards, &NorthWonCards, &EastWonCards})
    nxt_deck.insert(nxt_deck.end(), won->begin(), won->end());
  const CardList order = cut(nxt_deck, draw_cut(gen, nxt_deck.size()));
  playingCards.clear();
  cardsOnBoard.clear();
  playingCards = order;
  nxt_deck.clear();
  pit_cnt_yours = 1;
  pit_cnt_west = pit_cnt_east = pit_cnt_north = 0;
  turn = turn + 1 > 3 ? 0 : turn + 1;
  for (int i = 0; i < 100; ++i) suffle_cards();
  set_text(GameNoText, "Game No:" + std::to_string(no_of_games + 1));
  start_sequence(distribute_cards());
}

void GameControllerScript::suffle_cards() {
  std::mt19937 gen = new_generator();
  playingCards = cut(playingCards, draw_cut(gen, playingCards.size()));
}
