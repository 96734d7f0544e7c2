// The trick loop: asks the seats in turn, throws their cards, resolves and collects each trick.
#include "match/card_codes.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "players/classic.h"
#include "rules/follow.h"
#include "shell/sound_manager.h"
#include "shell/table_settings.h"
#include "table/card_components.h"
#include "table/last_hand.h"
#include "table/portrait_table.h"

using plat::Ease;
using plat::Sequence;

namespace {
// Where each seat's card lands on the table, You, West, North, East.
constexpr std::array<plat::Vec3, 4> kTablePlaces = {{{0, -0.3f, 1}, {1.5f, 0.7f, 1}, {0, 1.83f, 1}, {-1.2f, 0.7f, 1}}};
// Larger cards spread from the trick's middle, so that they still do not overlap.
constexpr float kTrickMiddleY = 0.765f;
}  // namespace

plat::Vec3 GameControllerScript::table_place(rules::Seat player) const {
  if (portrait()) return portrait_table::table_place(player, card_scale());
  const plat::Vec3 p = kTablePlaces[static_cast<std::size_t>(rules::index_of(player))];
  const float s = card_scale();
  return s == 1 ? p : plat::Vec3{p.x * s, kTrickMiddleY + (p.y - kTrickMiddleY) * s, p.z};
}

namespace {
// From the deal's second trick on, a card flies to the table in this time, whatever the speed setting.
constexpr double kLaterTrickThrow = 0.2;
constexpr double kHoldPoll = 0.2;
// "Wait a moment": this much game time more on view, whatever the speed setting.
constexpr double kMomentAfterTrick = 1.5;
}  // namespace

Sequence GameControllerScript::play_tricks() {
  update_pit_texts();  // every seat's call, with no trick yet

  rules::Seat player = rules::seat_at(state.turn);
  do {
    marks_->show_trick(state.deal.tricks_done() + 1);
    for (int throws = 0; throws < 4; ++throws) {
      marks_->mark_turn(player);
      // A computer seat opening the deal throws at once; the viewer holds only the turns after it.
      if (state.plays.empty() && player != rules::Seat::You) co_await ask_for_card(player);
      else co_await continue_play(player);
      player = rules::seat_after(player);
    }
    marks_->mark_turn(std::nullopt);
    const rules::Seat winner = end_hand();
    co_await end_hand_animation(winner);
    player = winner;
  } while (!state.deal.over());
}

void GameControllerScript::startPlay() {
  end_game_flag = false;
  gathered_ = false;
  state.board.clear();
  for (SeatState& seat : state.seats) seat.won.clear();
  if (!play_started_.ready()) play_started_.complete(true);
}

Sequence GameControllerScript::continue_play(rules::Seat player) {
  while (play_hold().held()) co_await plat::seconds(kHoldPoll);
  co_await ask_for_card(player);
}

Sequence GameControllerScript::ask_for_card(rules::Seat player) {
  if (player == rules::Seat::You) {
    if (const std::optional<rules::Card> forced = forced_card()) {
      co_await throw_card_on_board(player, *forced, delay_before_card_throw);
      co_return;
    }
    human_card_ = {};
    Show_help_text();
    card_input().ask(app().frame_count());
    const rules::Card card = co_await human_card_;
    co_await throw_card_on_board(player, card, 0);
  } else if (is_expert(player)) {
    co_await expert_throw(player);
  } else {
    co_await throw_card_on_board(player, classic_card(), delay_before_card_throw);
  }
}

Sequence GameControllerScript::expert_throw(rules::Seat player) {
  expert::CardTicket ticket = experts.ask_card(state, app().prefs(), player);
  co_await plat::seconds(delay_before_card_throw);
  co_await ExpertSeats::answered(ticket);
  rules::Card card;
  if (ticket.ready()) {
    card = ticket.get().card;
    state.mrk = -1;  // no rule chose it
  } else {
    card = classic_card();  // only a newer request drops one; the rule lists stand in
  }
  co_await throw_card_on_board(player, card, 0);
}

rules::Card GameControllerScript::classic_card() {
  const rules::LogSink sink = [this](std::string_view line) { app().log().write(line); };
  const players::Choice c = players::classic_card(state.deal, app().log().enabled() ? &sink : nullptr);
  state.mrk = c.mrk;
  return *c.card;
}

bool GameControllerScript::human_may_play(rules::Card card) const {
  return state.deal.to_play() == rules::Seat::You && state.deal.may_play(card);
}

std::optional<rules::Card> GameControllerScript::forced_card() const {
  if (!table_settings::is_on(app(), table_settings::kPlayForced) || state.deal.to_play() != rules::Seat::You)
    return std::nullopt;
  const rules::CardSet legal = state.deal.legal_cards();
  if (legal.size() != 1) return std::nullopt;
  return *legal.begin();
}

void GameControllerScript::play_human_card(rules::Card card) {
  card_input().answered();
  if (!human_card_.ready()) human_card_.complete(card);
}

Sequence GameControllerScript::throw_card_on_board(rules::Seat player, rules::Card cardx, double delayed_throw) {
  co_await plat::seconds(delayed_throw);
  plat::Object* g = card_object(cardx);
  const bool you = player == rules::Seat::You;
  log("plyare=" + std::to_string(rules::number_of(player)) + ", card=" + cardx.code() + "(" +
      std::to_string(state.mrk) + ")");
  // From the deal's second trick on, a card flies faster; the deal settles a trick on its fourth card.
  const double flight = state.deal.tricks_done() == 0 ? card_throw_duration : kLaterTrickThrow;
  state.deal.play(cardx);
  state.board.push_back({player, cardx});
  state.plays.push_back({player, cardx});
  if (observer) observer->on_throw(player, cardx, you ? -1 : state.mrk);
  if (you) hide_help_text();
  co_await plat::seconds(you ? 0.05 : 0.5);
  if (soundManagerScript) soundManagerScript->play_card_throw_sound();
  thrown_.add(cardx);
  if (g) fly_to_table(*g, player, flight);
  if (you) rearrange_my_cards(state.deal.hand(player), player);
  co_await plat::seconds(0.25);
  // The lead is marked once its card has landed.
  if (state.board.size() == 1) marks_->mark_lead(player, table_place(player), card_scale());
}

void GameControllerScript::fly_to_table(plat::Object& g, rules::Seat player, double flight) {
  // A computer card turns face up on its way, taking the trick's size as it turns; its picture is
  // ordered before it moves.
  const float size = card_scale();
  if (player != rules::Seat::You && flipper) start_sequence(flipper->flip_before_throw(&g));
  else if (g.transform.scale.y != size) scene().tweens().scale(g, {size, size, 1}, flight);
  if (auto* pic = g.get<plat::Picture>()) pic->order = static_cast<int>(state.board.size());
  scene().tweens().move(g, table_place(player), flight, Ease::ease_in_quad);
}

rules::Seat GameControllerScript::end_hand() {
  if (state.deal.tricks_done() == 1) {
    show_lastHand_button();
    state.nxt_deck.clear();
  }
  if (lastHand) lastHand->last_hand_cards.clear();
  const rules::Seat winner = determine_winner_of_hand();
  std::vector<rules::Card>& won = state.seat(winner).won;
  for (const rules::Play& play : state.board) {
    state.nxt_deck.push_back(play.card);
    won.push_back(play.card);
    if (lastHand) lastHand->last_hand_cards.push_back(card_codes::entry_of(play));
  }
  if (observer) observer->on_trick(winner);
  return winner;
}

Sequence GameControllerScript::end_hand_animation(rules::Seat winner) {
  co_await plat::seconds(0.5);
  if (const int how = table_settings::chosen(app(), table_settings::kAfterTrick); how != table_settings::kGoOn)
    co_await wait_after_trick(how);
  std::vector<plat::Object*> trick;
  for (const rules::Play& play : state.board)
    if (plat::Object* g = card_object(play.card)) trick.push_back(g);
  auto& tweens = scene().tweens();
  marks_->mark_lead(std::nullopt);
  // Read as the trick leaves, so that it leaves on its winner's side of the table as it lies now.
  const plat::Vec3 pile = pile_place(winner);
  for (plat::Object* g : trick) {
    if (soundManagerScript) soundManagerScript->play_card_takeout_sound();
    tweens.move(*g, pile, card_take_duration, Ease::ease_in_quad);
    const bool upright = winner == rules::Seat::You || winner == rules::Seat::North;
    tweens.rotate_z(*g, upright ? 0.0f : 90.0f, 0.1);
    // The piles lie just out of sight at the usual size.
    if (g->transform.scale.y != 1) tweens.scale(*g, {1, 1, 1}, card_take_duration);
  }
  co_await plat::seconds(card_take_duration);
  for (plat::Object* g : trick) g->get<Selectable>()->faceup = false;
  co_await plat::seconds(0.5);
  state.board.clear();
  thrown_ = {};
}

Sequence GameControllerScript::wait_after_trick(int how) {
  if (how == table_settings::kWaitAMoment) {
    co_await plat::seconds(kMomentAfterTrick);
    co_return;
  }
  trick_tapped_ = {};
  trick_waits_ = true;
  marks_->show_trick_wait(true);
  co_await trick_tapped_;
  marks_->show_trick_wait(false);
}

void GameControllerScript::take_trick_tap() {
  const plat::Input& in = app().input();
  // What holds the table (the viewer, the settings) has the presses while it shows.
  const bool tapped = !play_hold().held() && (in.pointer_went_down() || in.key_went_down({plat::Key::enter}) ||
                                            in.key_went_down({plat::Key::space}));
  // The setting changed at the table while the trick waited: it waits no longer.
  const bool no_longer = table_settings::chosen(app(), table_settings::kAfterTrick) != table_settings::kWaitForTap;
  if (!tapped && !no_longer) return;
  trick_waits_ = false;
  trick_tapped_.complete(true);
}

plat::Vec3 GameControllerScript::pile_place(rules::Seat winner) const {
  const float west_x = WestLabel->transform.position.x, east_x = EastLabel->transform.position.x;
  if (portrait()) return portrait_table::pile(winner, west_x, east_x);
  // Each seat's won tricks leave the table on its side, You, West, North, East.
  const std::array<plat::Vec3, 4> piles = {
      {{-4.7f, -5.8f, 0}, {west_x + 4.7f, 1.2f, 0}, {5.6f, 7.25f, 0}, {east_x - 4.7f, 1, 0}}};
  return piles[static_cast<std::size_t>(rules::index_of(winner))];
}

bool GameControllerScript::viewer_open() const { return lastHand && lastHand->open; }

bool GameControllerScript::human_turn_shows() const {
  return input_enabled() || (!viewer_open() && card_input().held_by(LastHand::kHoldReason));
}

std::array<plat::Object*, 4> GameControllerScript::pit_texts() const { return {YourPits, WestPits, NorthPits, EastPits}; }

void GameControllerScript::update_pit_texts() {
  const std::array<plat::Object*, 4> texts = pit_texts();
  for (const rules::Seat seat : rules::kSeats)
    set_text(texts[static_cast<std::size_t>(rules::index_of(seat))],
             "(" + std::to_string(state.deal.call(seat)) + "/" + std::to_string(state.deal.taken(seat)) + ")");
}

void GameControllerScript::show_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {1, 1, 0}, 1);
}

void GameControllerScript::hide_lastHand_button() {
  if (lastHandButton) scene().tweens().scale(*lastHandButton, {0, 0, 0}, 1);
}

rules::Seat GameControllerScript::determine_winner_of_hand() {
  // The deal counted the trick to its winner when the fourth card was played.
  const std::optional<rules::Seat> winner = rules::winner_of_trick(state.board, state.board[0].card.suit());
  update_pit_texts();
  return *winner;
}
