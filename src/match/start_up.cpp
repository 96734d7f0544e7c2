// Start-up of the game scene and the set-up of a new or resumed match.
#include <algorithm>
#include <limits>
#include <numeric>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/history.h"
#include "match/utils.h"
#include "shell/audio_manager.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"
#include "table/continue_game.h"
#include "table/last_hand.h"

MatchObserver* GameControllerScript::observer = nullptr;

namespace {
constexpr int kDealsPerMatch = 12;
// No deal can score more than a made call of 13 or lose more than a failed one.
constexpr int kMaxDealScore = 130;

// A damaged entry must not overflow the totals; it reads as the nearest score a deal can have.
void keep_scores_in_range(std::vector<int>& list, const std::string& key, const GameControllerScript& gc) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int v = std::clamp(list[i], -kMaxDealScore, kMaxDealScore);
    if (v == list[i]) continue;
    gc.log("stored " + key + std::to_string(i) + "=" + std::to_string(list[i]) + " is out of range; using " +
           std::to_string(v));
    list[i] = v;
  }
}
}  // namespace

void GameControllerScript::awake() {
  // The panels over the table find the holds here.
  holds_ = &object().add<TableHolds>();
  // The table's panels sit below the match: it hands them what they act on.
  continueGame = scene().find<ContinueGame>();
  if (continueGame)
    continueGame->on_answer = [this](bool continue_match) {
      continue_flag = continue_match;
      after_continue_game_dialog();
    };
  lastHand = scene().find<LastHand>();
}

void GameControllerScript::start() {
  if (hooks.set_up_ads) hooks.set_up_ads();

  const int launches = utils_or_find()->get_stored_int("TimesLaunched");
  int& launches_now = state.launchCount;
  launches_now = launches == std::numeric_limits<int>::max() ? launches : launches + 1;  // a damaged count stays put
  utils->store_int(launches_now, "TimesLaunched");
  if ((launches_now == 5 || launches_now == 10) && hooks.request_review) hooks.request_review();

  soundManagerScript = scene().find<SoundManagerScript>();
  flipper = cardTemplate ? cardTemplate->get<Flipper>() : nullptr;
  laid_out_scale_ = card_scale();
  if (flipper) flipper->size = &laid_out_scale_;

  const int first_play = utils->get_stored_int(FirstPlay);
  hide_help_text();
  if (hooks.ask_for_permissions) hooks.ask_for_permissions();

  if (first_play != 0) {
    if (saved_deals() >= 1 && continueGame) {
      continueGame->show_continue_game_dialog();
      return;
    }
    continue_flag = false;
  } else {
    utils->store_int(1, FirstPlay);
  }
  after_continue_game_dialog();
}

Utils* GameControllerScript::utils_or_find() {
  if (!utils) utils = scene().find<Utils>();
  return utils;
}

int GameControllerScript::saved_deals() const {
  const int n = utils->get_stored_int(NO_OF_GAMES);
  if (n < 0 || n > kDealsPerMatch) {
    // A damaged count must never size the score lists; treat it as no saved match.
    log("stored NOG=" + std::to_string(n) + " is out of range 0.." + std::to_string(kDealsPerMatch) +
        "; no saved match");
    return 0;
  }
  return n;
}

void GameControllerScript::after_continue_game_dialog() {
  if (continue_flag) {
    const int n = saved_deals();
    // Read, and reported when damaged, in this seat order.
    for (const std::size_t seat : {0, 1, 3, 2}) {
      std::vector<int>& scores = state.seats[seat].scores;
      scores = utils->get_stored_list_int(score_keys[seat], n);
      keep_scores_in_range(scores, score_keys[seat], *this);
    }
    state.no_of_games = n;
    int& turn = state.turn;
    turn = utils->get_stored_int(TURN);
    if (turn < 0 || turn > 3) {
      log("stored TURN=" + std::to_string(turn) + " is out of range 0..3; using " +
          std::to_string(std::clamp(turn, 0, 3)));
      turn = std::clamp(turn, 0, 3);
    }
    for (SeatState& seat : state.seats) seat.total = std::accumulate(seat.scores.begin(), seat.scores.end(), 0);
    // A match saved before there were expert seats has none.
    const int experts = utils->get_stored_int(MATCH_EXPERT);
    for (std::size_t i = 1; i < 4; ++i) state.expert[i] = (experts >> i & 1) != 0;
    show_Score_btn();
  } else {
    for (SeatState& seat : state.seats) {
      seat.scores.clear();
      seat.total = 0;
    }
    state.no_of_games = 0;
    state.turn = 1;
    utils->store_int(0, NO_OF_GAMES);
    history::match_started(app().prefs());
    const bool all_expert = AudioManagerScript::seat_kind_in_play(app()) == 1;
    state.expert = expert_seats_for_new_match.value_or(std::array<bool, 4>{false, all_expert, all_expert, all_expert});
    state.expert[0] = false;  // the human's seat
    int experts = 0;
    for (std::size_t i = 1; i < 4; ++i) experts |= state.expert[i] ? 1 << i : 0;
    // A Classic store that never saw an expert seat stays as it was.
    if (experts != 0 || app().prefs().has(MATCH_EXPERT)) utils->store_int(experts, MATCH_EXPERT);
    hide_Score_btn();
  }
  update_total_texts();
  // A saved match of twelve deals deals no more: its number stays that of the last deal played.
  set_text(GameNoText, "Game No:" + std::to_string(std::min(state.no_of_games + 1, kDealsPerMatch)));
  init_variables();

  const std::array<rules::Card, 52> pack = rules::full_pack();
  state.deck.assign(pack.begin(), pack.end());
  Shuffle(state.deck);
  Deal();

  start_sequence(play_match());
}

void GameControllerScript::init_variables() {
  // The human's call starts at one, the lowest it can be.
  for (const rules::Seat seat : rules::kSeats) state.deal.set_call(seat, seat == rules::Seat::You ? 1 : 0);
}

void GameControllerScript::Show_help_text() {
  for (plat::Object* o : {YourTurnImage, YourTurnText})
    if (o) scene().tweens().scale(*o, {1, 1, 0}, 0.2);
}

void GameControllerScript::hide_help_text() {
  for (plat::Object* o : {YourTurnImage, YourTurnText})
    if (o) scene().tweens().scale(*o, {0, 0, 0}, 0.2);
}

void GameControllerScript::show_Score_btn() {
  if (ViewScoreCardButton && ViewScoreCardButton->transform.scale.x != 1)
    scene().tweens().scale(*ViewScoreCardButton, {1, 1, 0}, 0.5);
}

void GameControllerScript::hide_Score_btn() {
  if (ViewScoreCardButton) scene().tweens().scale(*ViewScoreCardButton, {0, 0, 0}, 0.5);
}

void GameControllerScript::Deal() {
  state.playingCards = state.deck;
  const float z0 = object().transform.position.z;
  for (std::size_t i = 0; i < state.deck.size(); ++i) {
    const float fi = static_cast<float>(i);
    plat::Object& card = scene().clone(*cardTemplate, {0.001f * fi, -0.001f * fi, z0 + fi * (0.13f + 0.03f * fi)}, 0);
    card_objects[static_cast<std::size_t>(state.deck[i].face_index())] = &card;
    card.name = state.deck[i].code();
    if (auto* sel = card.get<Selectable>()) sel->faceup = false;
  }
}

plat::Object* GameControllerScript::getCardObject(const std::string& cardstr) const {
  const std::optional<rules::Card> card = rules::Card::parse(cardstr);
  return card ? card_object(*card) : nullptr;
}

std::mt19937 GameControllerScript::new_generator() { return app().random().make_generator(); }

void GameControllerScript::log(const std::string& line) const { app().log().write(line); }

std::vector<plat::Object*> GameControllerScript::objects_of(const rules::Hand& cards) const {
  std::vector<plat::Object*> out;
  for (const rules::Card c : cards)
    if (plat::Object* o = card_object(c)) out.push_back(o);
  return out;
}

void GameControllerScript::set_text(plat::Object* obj, const std::string& text) const {
  if (!obj) return;
  if (auto* t = obj->get<plat::Text>()) t->text = text;
}
