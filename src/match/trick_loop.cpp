// The trick loop: asks the seats in turn, throws their cards, resolves and collects each trick.
#include <numeric>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "match/card_codes.h"
#include "match/utils.h"
#include "shell/sound_manager.h"
#include "shell/table_settings.h"
#include "table/card_components.h"
#include "rules/follow.h"
#include "table/last_hand.h"

using plat::Ease;
using plat::Sequence;

namespace {
// Where each seat's card lands on the table, You, West, North, East.
constexpr std::array<plat::Vec3, 4> kTablePlaces = {{{0, -0.3f, 1}, {1.5f, 0.7f, 1}, {0, 1.83f, 1}, {-1.2f, 0.7f, 1}}};
// Larger cards spread from the trick's middle, so that they still do not overlap.
constexpr float kTrickMiddleY = 0.765f;
}  // namespace

plat::Vec3 GameControllerScript::table_place(int player) const {
  const plat::Vec3 p = kTablePlaces[static_cast<std::size_t>(player - 1)];
  const float s = card_scale();
  return s == 1 ? p : plat::Vec3{p.x * s, kTrickMiddleY + (p.y - kTrickMiddleY) * s, p.z};
}

namespace {
constexpr int kTricksPerDeal = 13;
// From the deal's second trick on, a card flies to the table in this time, whatever the speed setting.
constexpr double kLaterTrickThrow = 0.2;
constexpr double kHoldPoll = 0.2;
// "Wait a moment": this much game time more on view, whatever the speed setting.
constexpr double kMomentAfterTrick = 1.5;
}  // namespace

Sequence GameControllerScript::play_deal() {
  co_await distribute_cards();  // it ends by opening the call dialog
  co_await play_tricks();
}

Sequence GameControllerScript::play_tricks() {
  play_started_ = {};
  co_await play_started_;
  // The first card waits for an expert seat still calling behind the closing dialog.
  if (!expert_calls_made()) co_await plat::until([this] { return expert_calls_made(); });

  int player = state.turn + 1;
  do {
    update_trick_text();
    for (int throws = 0; throws < 4; ++throws) {
      const std::size_t before = state.board.size();
      mark_turn(player);
      if (state.hand_cnt == 0 && throws == 0 && is_expert(player)) {
        co_await expert_throw(player);
      } else if (state.hand_cnt == 0 && throws == 0 && player != 1) {
        // A computer seat opening the deal throws at once; the viewer holds only the turns after it.
        co_await throw_card_on_board(player, choose_first_card_of_turn(player), delay_before_card_throw);
      } else {
        co_await continue_play(player);
      }
      if (state.board.size() == before) co_return;  // a card with no object: the throw was dropped
      player = player == 4 ? 1 : player + 1;
    }
    mark_turn(0);
    const int winner = end_hand();
    co_await end_hand_animation(winner);
    player = winner;
  } while (state.hand_cnt < kTricksPerDeal);
  end_game();
  co_await gather_after_score_card();
}

void GameControllerScript::startPlay() {
  end_game_flag = false;
  state.hand_cnt = 0;
  for (SeatState& seat : state.seats) seat.taken = 0;
  state.board.clear();
  for (SeatState& seat : state.seats) seat.won.clear();
  if (!play_started_.ready()) play_started_.complete(true);
}

Sequence GameControllerScript::continue_play(int player) {
  while (play_hold.held()) co_await plat::seconds(kHoldPoll);
  if (player == 1) {
    if (const std::optional<std::string> forced = forced_card()) {
      co_await throw_card_on_board(1, *forced, delay_before_card_throw);
      co_return;
    }
    human_card_ = {};
    Show_help_text();
    ++human_turn;
    input_enabled = true;
    const std::string card = co_await human_card_;
    co_await throw_card_on_board(1, card, 0);
    co_return;
  }
  input_enabled = false;
  if (is_expert(player)) {
    co_await expert_throw(player);
    co_return;
  }
  const card_codes::Cards cards = names_of(hand_of(player));
  const std::string card = state.board.empty() ? choose_first_card_subsequent_hand(player, cards)
                                                      : choose_card_to_play(player, cards);
  co_await throw_card_on_board(player, card, delay_before_card_throw);
}

std::optional<std::string> GameControllerScript::forced_card() {
  if (!table_settings::is_on(app(), table_settings::kPlayForced)) return std::nullopt;
  const rules::CardSet hand = card_codes::set_of(names_of(state.seats[0].hand));
  std::optional<std::string> only;
  for (const plat::Object* card : state.seats[0].hand) {
    const std::optional<rules::Card> c = rules::Card::parse(card->name);
    if (!c || !rules::validate_card(hand, state.board, state.round_color, *c)) continue;
    if (only) return std::nullopt;
    only = card->name;
  }
  return only;
}

void GameControllerScript::play_human_card(const std::string& card) {
  if (!human_card_.ready()) human_card_.complete(card);
}

Sequence GameControllerScript::throw_card_on_board(int player, std::string cardx, double delayed_throw) {
  co_await plat::seconds(delayed_throw);
  plat::Object* g = getCardObject(cardx);
  const std::optional<rules::Card> card = rules::Card::parse(cardx);
  const int rule = player == 1 ? -1 : state.mrk;
  log("plyare=" + std::to_string(player) + ", card=" + cardx + "(" + std::to_string(state.mrk) + ")");
  if (!g || !card) {
    log("no card object named " + cardx + "; the throw is dropped");
    co_return;
  }
  state.board.push_back({rules::seat_of_number(player), *card});
  state.plays.push_back({rules::seat_of_number(player), *card});
  if (state.board.size() == 1) state.round_color = card->suit();
  if (observer) observer->on_throw(player, cardx, rule);
  if (player == 1) {
    hide_help_text();
    co_await plat::seconds(0.05);
  } else {
    co_await plat::seconds(0.5);
  }
  if (soundManagerScript) soundManagerScript->play_card_throw_sound();
  // A computer card turns face up on its way, taking the trick's size as it turns; its picture is
  // ordered before it moves.
  const float size = card_scale();
  const double flight = state.hand_cnt == 0 ? card_throw_duration : kLaterTrickThrow;
  if (player != 1 && flipper) start_sequence(flipper->flip_before_throw(g));
  else if (g->transform.scale.y != size) scene().tweens().scale(*g, {size, size, 1}, flight);
  if (auto* pic = g->get<plat::Picture>()) pic->order = static_cast<int>(state.board.size());
  scene().tweens().move(*g, table_place(player), flight, Ease::ease_in_quad);
  std::erase(hand_of(player), g);
  if (player == 1) rearrange_my_cards(hand_of(1), 1);
  co_await plat::seconds(0.25);
  if (state.board.size() == 1) mark_lead(true);  // the card has landed
}

int GameControllerScript::end_hand() {
  if (state.hand_cnt == 0) {
    show_lastHand_button();
    state.nxt_deck.clear();
  }
  ++state.hand_cnt;
  if (lastHand) lastHand->last_hand_cards.clear();
  const int winner = determine_winner_of_hand();
  CardList& won = state.seat(winner >= 1 && winner <= 4 ? winner : 4).won;
  for (const rules::Play& play : state.board) {
    if (plat::Object* g = getCardObject(play.card.code())) {
      state.nxt_deck.push_back(g);
      won.push_back(g);
    }
    if (lastHand) lastHand->last_hand_cards.push_back(card_codes::entry_of(play));
  }
  if (observer) observer->on_trick(winner);
  return winner;
}

Sequence GameControllerScript::end_hand_animation(int winner) {
  // Each seat's won tricks leave the table on its side, You, West, North, East.
  const std::array<plat::Vec3, 4> piles = {{{-4.7f, -5.8f, 0},
                                            {WestLabel->transform.position.x + 4.7f, 1.2f, 0},
                                            {5.6f, 7.25f, 0},
                                            {EastLabel->transform.position.x - 4.7f, 1, 0}}};
  const plat::Vec3 pile = piles[static_cast<std::size_t>(winner >= 1 && winner <= 4 ? winner - 1 : 3)];
  co_await plat::seconds(0.5);
  if (const int how = table_settings::chosen(app(), table_settings::kAfterTrick); how != table_settings::kGoOn)
    co_await wait_after_trick(how);
  CardList trick;
  for (const rules::Play& play : state.board)
    if (plat::Object* g = getCardObject(play.card.code())) trick.push_back(g);
  auto& tweens = scene().tweens();
  mark_lead(false);
  for (plat::Object* g : trick) {
    if (soundManagerScript) soundManagerScript->play_card_takeout_sound();
    tweens.move(*g, pile, card_take_duration, Ease::ease_in_quad);
    tweens.rotate_z(*g, winner == 1 || winner == 3 ? 0.0f : 90.0f, 0.1);
    // The piles lie just out of sight at the usual size.
    if (g->transform.scale.y != 1) tweens.scale(*g, {1, 1, 1}, card_take_duration);
  }
  co_await plat::seconds(card_take_duration);
  for (plat::Object* g : trick) g->get<Selectable>()->faceup = false;
  co_await plat::seconds(0.5);
  state.board.clear();
}

Sequence GameControllerScript::wait_after_trick(int how) {
  if (how == table_settings::kWaitAMoment) {
    co_await plat::seconds(kMomentAfterTrick);
    co_return;
  }
  trick_tapped_ = {};
  trick_waits_ = true;
  // Set in place, as the marks are: the wait adds no tween of its own.
  if (TrickWaitText) TrickWaitText->transform.scale = {1, 1, 1};
  co_await trick_tapped_;
  if (TrickWaitText) TrickWaitText->transform.scale = {0, 0, 0};
}

void GameControllerScript::take_trick_tap() {
  const plat::Input& in = app().input();
  // What holds the table (the viewer, the settings) has the presses while it shows.
  const bool tapped = !play_hold.held() && (in.pointer_went_down() || in.key_went_down({plat::Key::enter}) ||
                                            in.key_went_down({plat::Key::space}));
  // The setting changed at the table while the trick waited: it waits no longer.
  const bool no_longer = table_settings::chosen(app(), table_settings::kAfterTrick) != table_settings::kWaitForTap;
  if (!tapped && !no_longer) return;
  trick_waits_ = false;
  trick_tapped_.complete(true);
}

void GameControllerScript::end_game() {
  show_Score_btn();
  if (hooks.show_interstitial) hooks.show_interstitial();
  ++state.no_of_games;
  hide_lastHand_button();
  if (hooks.update_score) hooks.update_score();
  update_total_texts();
  set_text(TrickText, "");
  if (hooks.show_score) hooks.show_score();
  end_game_flag = true;
}

void GameControllerScript::score_card_closed() {
  if (!score_card_closed_.ready()) score_card_closed_.complete(true);
}

Sequence GameControllerScript::gather_after_score_card() {
  score_card_closed_ = {};
  co_await score_card_closed_;
  co_await cards_to_center();
}

bool GameControllerScript::viewer_open() const { return lastHand && lastHand->open; }

bool GameControllerScript::human_turn_shows() const {
  return input_enabled || (lastHand && !lastHand->open && lastHand->took_input);
}

std::array<plat::Object*, 4> GameControllerScript::pit_texts() const { return {YourPits, WestPits, NorthPits, EastPits}; }

void GameControllerScript::update_pit_texts() {
  const std::array<plat::Object*, 4> texts = pit_texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const SeatState& seat = state.seats[i];
    set_text(texts[i], "(" + std::to_string(seat.call) + "/" + std::to_string(seat.taken) + ")");
  }
}

void GameControllerScript::mark_turn(int player) {
  for (std::size_t i = 0; i < turnMarkers.size(); ++i)
    set_text(turnMarkers[i], static_cast<int>(i) == player - 1 ? "\u25B6" : "");
}

void GameControllerScript::mark_lead(bool on) {
  if (!ledMarker) return;
  auto* badge = ledMarker->get<plat::Image>();
  if (!badge) return;
  badge->visible = on && !state.board.empty();
  if (!badge->visible) return;
  // On the edge of the card that faces its seat, where the later cards of the trick never lie.
  constexpr float kHalfLength = 0.7f;
  constexpr std::array<plat::Vec3, 4> kOutward = {
      {{0, -kHalfLength, 0}, {kHalfLength, 0, 0}, {0, kHalfLength, 0}, {-kHalfLength, 0, 0}}};
  const std::size_t seat = static_cast<std::size_t>(rules::number_of(state.board[0].seat) - 1);
  const plat::Vec3 at = table_place(static_cast<int>(seat) + 1), out = kOutward[seat];
  const float size = card_scale();
  ledMarker->transform.position = {at.x + out.x * size, at.y + out.y * size, 0};
}

void GameControllerScript::update_trick_text() {
  set_text(TrickText, "Trick " + std::to_string(state.hand_cnt + 1) + " of " + std::to_string(kTricksPerDeal));
}

void GameControllerScript::update_total_texts() {
  for (std::size_t i = 0; i < totalTexts.size(); ++i) {
    const std::vector<int>& scores = state.seats[i].scores;
    set_text(totalTexts[i], "Total: " + std::to_string(std::accumulate(scores.begin(), scores.end(), 0)));
  }
}

void GameControllerScript::show_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {1, 1, 0}, 1);
}

void GameControllerScript::hide_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {0, 0, 0}, 1);
}

int GameControllerScript::determine_winner_of_hand() {
  const std::optional<rules::Seat> seat = rules::winner_of_trick(state.board, state.round_color);
  const int winner = seat ? rules::number_of(*seat) : 0;
  if (winner >= 1 && winner <= 4) ++state.seat(winner).taken;
  update_pit_texts();
  return winner;
}
