// The trick loop: asks the seats in turn, throws their cards, resolves and collects each trick.
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/card_codes.h"
#include "match/utils.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"

using plat::Ease;
using plat::Sequence;

namespace {
plat::Vec3 table_place(int player) {
  switch (player) {
    case 1: return {0, -0.3f, 1};
    case 2: return {1.5f, 0.7f, 1};
    case 3: return {0, 1.83f, 1};
    default: return {-1.2f, 0.7f, 1};
  }
}
}  // namespace

void GameControllerScript::startPlay() {
  end_game_flag = false;
  hand_cnt = 0;
  your_got_pit_cnt = west_got_pit_cnt = north_got_pit_cnt = east_got_pit_cnt = 0;
  cardsOnBoard.clear();
  WestWonCards.clear();
  YourWonCards.clear();
  EastWonCards.clear();
  NorthWonCards.clear();
  if (turn == 0) {
    // The last-trick viewer may still be open from the deal before; the human waits for it too.
    if (wait_flag) {
      start_sequence(wait_subroutine(1));
      return;
    }
    Show_help_text();
    input_enabled = true;
  } else if (turn >= 1 && turn <= 3) {
    const int p = turn + 1;
    const std::string card = choose_first_card_of_turn(p);
    start_sequence(throw_card_on_board(p, card, delay_before_card_throw));
  }
}

void GameControllerScript::continue_play(int player) {
  if (wait_flag) {
    start_sequence(wait_subroutine(player));
    return;
  }
  if (cardsOnBoard.size() > 3) return;
  if (player == 1) {
    Show_help_text();
    input_enabled = true;
    return;
  }
  const card_codes::Cards cards = names_of(hand_of(player));
  input_enabled = false;
  const std::string card =
      cardsOnBoard.empty() ? choose_first_card_subsequent_hand(player, cards) : choose_card_to_play(player, cards);
  start_sequence(throw_card_on_board(player, card, delay_before_card_throw));
}

Sequence GameControllerScript::wait_subroutine(int x) {
  co_await plat::seconds(0.2);
  continue_play(x);
}

Sequence GameControllerScript::throw_card_on_board(int player, std::string cardx, double delayed_throw) {
  co_await plat::seconds(delayed_throw);
  plat::Object* g = getCardObject(cardx);
  const int rule = player == 1 ? -1 : mrk;
  log("plyare=" + std::to_string(player) + ", card=" + cardx + "(" + std::to_string(mrk) + ")");
  if (!g) {
    log("no card object named " + cardx + "; the throw is dropped");
    co_return;
  }
  cardsOnBoard.push_back(std::to_string(player) + cardx);
  if (cardsOnBoard.size() == 1) round_color = g->name.substr(0, 1);
  if (observer) observer->on_throw(player, cardx, rule);
  if (player == 1) {
    hide_help_text();
    co_await plat::seconds(0.05);
  } else {
    co_await plat::seconds(0.5);
  }
  auto& tweens = scene().tweens();
  if (soundManagerScript) soundManagerScript->play_card_throw_sound();
  const int order = static_cast<int>(cardsOnBoard.size());
  auto set_order = [g, order] {
    if (auto* pic = g->get<plat::Picture>()) pic->order = order;
  };
  auto remove_from = [g](CardList& hand) { std::erase(hand, g); };
  const plat::Vec3 to = table_place(player);
  switch (player) {
    case 1:
      tweens.move(*g, to, card_throw_duration, Ease::ease_in_quad);
      set_order();
      remove_from(yourCards);
      rearrange_my_cards(yourCards, 1);
      break;
    case 2:
      if (flipper) start_sequence(flipper->flip_before_throw(g));
      tweens.move(*g, to, card_throw_duration, Ease::ease_in_quad);
      set_order();
      remove_from(westCards);
      break;
    case 3:
      if (flipper) start_sequence(flipper->flip_before_throw(g));
      set_order();
      tweens.move(*g, to, card_throw_duration, Ease::ease_in_quad);
      remove_from(northCards);
      break;
    default:
      if (flipper) start_sequence(flipper->flip_before_throw(g));
      set_order();
      tweens.move(*g, to, card_throw_duration, Ease::ease_in_quad);
      remove_from(eastCards);
      break;
  }
  co_await plat::seconds(0.25);
  if (cardsOnBoard.size() == 4) {
    end_hand();
  } else {
    continue_play(player == 4 ? 1 : player + 1);
  }
}

void GameControllerScript::end_hand() {
  if (hand_cnt == 0) {
    show_lastHand_button();
    nxt_deck.clear();
  }
  ++hand_cnt;
  last_hand_cards.clear();
  const int winner = determine_winner_of_hand();
  CardList& won = winner == 1 ? YourWonCards : winner == 2 ? WestWonCards : winner == 3 ? NorthWonCards : EastWonCards;
  for (const std::string& e : cardsOnBoard) {
    plat::Object* g = getCardObject(e.substr(1));
    if (g) {
      nxt_deck.push_back(g);
      won.push_back(g);
    }
    last_hand_cards.push_back(e);
  }
  if (observer) observer->on_trick(winner);
  start_sequence(end_hand_animation(winner, hand_cnt));
}

Sequence GameControllerScript::end_hand_animation(int winner, int hand_count) {
  plat::Vec3 pile;
  switch (winner) {
    case 1: pile = {-4.7f, -5.8f, 0}; break;
    case 2: pile = {WestLabel->transform.position.x + 4.7f, 1.2f, 0}; break;
    case 3: pile = {5.6f, 7.25f, 0}; break;
    default: pile = {EastLabel->transform.position.x - 4.7f, 1, 0}; break;
  }
  card_throw_duration = 0.2;
  co_await plat::seconds(0.5);
  CardList trick;
  for (const std::string& e : cardsOnBoard)
    if (plat::Object* g = getCardObject(e.substr(1))) trick.push_back(g);
  auto& tweens = scene().tweens();
  for (plat::Object* g : trick) {
    if (soundManagerScript) soundManagerScript->play_card_takeout_sound();
    tweens.move(*g, pile, card_take_duration, Ease::ease_in_quad);
    tweens.rotate_z(*g, winner == 1 || winner == 3 ? 0.0f : 90.0f, 0.1);
  }
  co_await plat::seconds(card_take_duration);
  for (plat::Object* g : trick) g->get<Selectable>()->faceup = false;
  co_await plat::seconds(0.5);
  cardsOnBoard.clear();
  if (hand_count >= 13) {
    end_game();
  } else {
    continue_play(winner);
  }
}

void GameControllerScript::end_game() {
  show_Score_btn();
  ShowInterstitial();
  ++no_of_games;
  hide_lastHand_button();
  update_score();
  show_score();
  end_game_flag = true;
}

void GameControllerScript::update_pit_texts() {
  auto text = [](int call, int taken) { return "(" + std::to_string(call) + "/" + std::to_string(taken) + ")"; };
  set_text(YourPits, text(pit_cnt_yours, your_got_pit_cnt));
  set_text(WestPits, text(pit_cnt_west, west_got_pit_cnt));
  set_text(NorthPits, text(pit_cnt_north, north_got_pit_cnt));
  set_text(EastPits, text(pit_cnt_east, east_got_pit_cnt));
}

void GameControllerScript::show_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {1, 1, 0}, 1);
}

void GameControllerScript::hide_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {0, 0, 0}, 1);
}

int GameControllerScript::determine_winner_of_hand() {
  const int winner = card_codes::winner_of_trick(cardsOnBoard, round_color);
  switch (winner) {
    case 1: ++your_got_pit_cnt; break;
    case 2: ++west_got_pit_cnt; break;
    case 3: ++north_got_pit_cnt; break;
    case 4: ++east_got_pit_cnt; break;
    default: break;
  }
  update_pit_texts();
  return winner;
}
