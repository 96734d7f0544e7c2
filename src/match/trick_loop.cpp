// The trick loop: asks the seats in turn, throws their cards, resolves and collects each trick.
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/card_codes.h"
#include "match/utils.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"
#include "table/last_hand.h"

using plat::Ease;
using plat::Sequence;

namespace {
// Where each seat's card lands on the table, You, West, North, East.
constexpr std::array<plat::Vec3, 4> kTablePlaces = {{{0, -0.3f, 1}, {1.5f, 0.7f, 1}, {0, 1.83f, 1}, {-1.2f, 0.7f, 1}}};
}  // namespace

void GameControllerScript::startPlay() {
  end_game_flag = false;
  state.hand_cnt = 0;
  for (SeatState& seat : state.seats) seat.taken = 0;
  state.cardsOnBoard.clear();
  for (SeatState& seat : state.seats) seat.won.clear();
  if (state.turn == 0) {
    // The last-trick viewer may still be open from the deal before; the human waits for it too.
    if (viewer_open()) {
      start_sequence(wait_subroutine(1));
      return;
    }
    Show_help_text();
    input_enabled = true;
  } else if (state.turn >= 1 && state.turn <= 3) {
    const int p = state.turn + 1;
    const std::string card = choose_first_card_of_turn(p);
    start_sequence(throw_card_on_board(p, card, delay_before_card_throw));
  }
}

void GameControllerScript::continue_play(int player) {
  if (viewer_open()) {
    start_sequence(wait_subroutine(player));
    return;
  }
  if (state.cardsOnBoard.size() > 3) return;
  if (player == 1) {
    Show_help_text();
    input_enabled = true;
    return;
  }
  const card_codes::Cards cards = names_of(hand_of(player));
  input_enabled = false;
  const std::string card = state.cardsOnBoard.empty() ? choose_first_card_subsequent_hand(player, cards)
                                                      : choose_card_to_play(player, cards);
  start_sequence(throw_card_on_board(player, card, delay_before_card_throw));
}

Sequence GameControllerScript::wait_subroutine(int x) {
  co_await plat::seconds(0.2);
  continue_play(x);
}

Sequence GameControllerScript::throw_card_on_board(int player, std::string cardx, double delayed_throw) {
  co_await plat::seconds(delayed_throw);
  plat::Object* g = getCardObject(cardx);
  const int rule = player == 1 ? -1 : state.mrk;
  log("plyare=" + std::to_string(player) + ", card=" + cardx + "(" + std::to_string(state.mrk) + ")");
  if (!g) {
    log("no card object named " + cardx + "; the throw is dropped");
    co_return;
  }
  state.cardsOnBoard.push_back(std::to_string(player) + cardx);
  if (state.cardsOnBoard.size() == 1) state.round_color = g->name.substr(0, 1);
  if (observer) observer->on_throw(player, cardx, rule);
  if (player == 1) {
    hide_help_text();
    co_await plat::seconds(0.05);
  } else {
    co_await plat::seconds(0.5);
  }
  if (soundManagerScript) soundManagerScript->play_card_throw_sound();
  // A computer card turns face up on its way; its picture is ordered before it moves.
  if (player != 1 && flipper) start_sequence(flipper->flip_before_throw(g));
  if (auto* pic = g->get<plat::Picture>()) pic->order = static_cast<int>(state.cardsOnBoard.size());
  scene().tweens().move(*g, kTablePlaces[static_cast<std::size_t>(player - 1)], card_throw_duration, Ease::ease_in_quad);
  std::erase(hand_of(player), g);
  if (player == 1) rearrange_my_cards(hand_of(1), 1);
  co_await plat::seconds(0.25);
  if (state.cardsOnBoard.size() == 4) {
    end_hand();
  } else {
    continue_play(player == 4 ? 1 : player + 1);
  }
}

void GameControllerScript::end_hand() {
  if (state.hand_cnt == 0) {
    show_lastHand_button();
    state.nxt_deck.clear();
  }
  ++state.hand_cnt;
  if (lastHand) lastHand->last_hand_cards.clear();
  const int winner = determine_winner_of_hand();
  CardList& won = state.seat(winner >= 1 && winner <= 4 ? winner : 4).won;
  for (const std::string& e : state.cardsOnBoard) {
    plat::Object* g = getCardObject(e.substr(1));
    if (g) {
      state.nxt_deck.push_back(g);
      won.push_back(g);
    }
    if (lastHand) lastHand->last_hand_cards.push_back(e);
  }
  if (observer) observer->on_trick(winner);
  start_sequence(end_hand_animation(winner, state.hand_cnt));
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
  for (const std::string& e : state.cardsOnBoard)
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
  state.cardsOnBoard.clear();
  if (hand_count >= 13) {
    end_game();
  } else {
    continue_play(winner);
  }
}

void GameControllerScript::end_game() {
  show_Score_btn();
  if (hooks.show_interstitial) hooks.show_interstitial();
  ++state.no_of_games;
  hide_lastHand_button();
  if (hooks.update_score) hooks.update_score();
  if (hooks.show_score) hooks.show_score();
  end_game_flag = true;
}

bool GameControllerScript::viewer_open() const { return lastHand && lastHand->open; }

std::array<plat::Object*, 4> GameControllerScript::pit_texts() const { return {YourPits, WestPits, NorthPits, EastPits}; }

void GameControllerScript::update_pit_texts() {
  const std::array<plat::Object*, 4> texts = pit_texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const SeatState& seat = state.seats[i];
    set_text(texts[i], "(" + std::to_string(seat.call) + "/" + std::to_string(seat.taken) + ")");
  }
}

void GameControllerScript::show_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {1, 1, 0}, 1);
}

void GameControllerScript::hide_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {0, 0, 0}, 1);
}

int GameControllerScript::determine_winner_of_hand() {
  const int winner = card_codes::winner_of_trick(state.cardsOnBoard, state.round_color);
  if (winner >= 1 && winner <= 4) ++state.seat(winner).taken;
  update_pit_texts();
  return winner;
}
