// Start-up of the game scene and the set-up of a new or resumed match.
#include <algorithm>
#include <limits>

#include "match/game_controller.h"
#include "match/saved_match.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/utils.h"
#include "prefs/keys.h"
#include "shell/audio_manager.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"
#include "table/continue_game.h"
#include "shell/arrangement.h"
#include "table/last_hand.h"

// Class-wide rather than per controller; null means nobody follows the match, so callers test it
// first.
MatchObserver* GameControllerScript::observer = nullptr;


void GameControllerScript::awake() {
  // The panels over the table find the holds here.
  holds_ = &object().add<TableHolds>();
  // A table built without its marks shows none.
  marks_ = scene().find<TableMarks>();
  // From here on marks_ is not null, and later code uses it without a test.
  if (!marks_) marks_ = &object().add<TableMarks>();
  // The table's panels sit below the match: it hands them what they act on.
  continueGame = scene().find<ContinueGame>();
  if (continueGame)
    continueGame->on_answer = [this](bool continue_match) {
      // Stored before the call below, which reads it to choose between resuming and starting anew.
      continue_flag = continue_match;
      after_continue_game_dialog();
    };
  lastHand = scene().find<LastHand>();
  arrangement_ = arrangement::of(scene());
  if (arrangement_) arrangement_->follow([this] { follow_turn(); });
}

// Counts the launch, readies the card sizes and then reaches after_continue_game_dialog by one of
// two ways: at once, or through the answer to the continue dialog when a saved match is found.
void GameControllerScript::start() {
  if (hooks.set_up_ads) hooks.set_up_ads();

  utils = scene().find<Utils>();
  const int launches = pref::read(app().prefs(), pref::kTimesLaunched);
  int& launches_now = state.launchCount;
  // INT_MAX + 1 would overflow a signed int, hence the test before adding.
  launches_now = launches == std::numeric_limits<int>::max() ? launches : launches + 1;  // a damaged count stays put
  pref::write(app().prefs(), pref::kTimesLaunched, launches_now);
  if ((launches_now == 5 || launches_now == 10) && hooks.request_review) hooks.request_review();

  soundManagerScript = scene().find<SoundManagerScript>();
  flipper = cardTemplate ? cardTemplate->get<Flipper>() : nullptr;
  laid_out_scale_ = card_scale();
  laid_out_hand_ = hand_scale();
  if (flipper) {
    // Both take addresses of the controller's fields, so the flipper can see later changes to them
    // and needs the controller to outlive its use of them.
    flipper->size = &laid_out_hand_;
    flipper->throw_size = &laid_out_scale_;
  }

  const int first_play = pref::read(app().prefs(), FirstPlay);
  hide_help_text();
  if (hooks.ask_for_permissions) hooks.ask_for_permissions();

  if (first_play != 0) {
    if (saved_deals() >= 1 && continueGame) {
      continueGame->show_continue_game_dialog();
      // No match is set up yet: the handler set in awake carries on once the player has answered.
      return;
    }
    continue_flag = false;
  } else {
    pref::write(app().prefs(), FirstPlay, 1);
  }
  after_continue_game_dialog();
}

int GameControllerScript::saved_deals() const { return saved_match::deals(app().prefs()); }

// Fills the state from the store or afresh, then lays out the pack and starts play. play_match
// comes last because it tests the deal count at once and goes on to use the cards.
void GameControllerScript::after_continue_game_dialog() {
  if (continue_flag) {
    saved_match::resume(app().prefs(), state);
    show_Score_btn();
  } else {
    for (SeatState& seat : state.seats) {
      seat.scores.clear();
      seat.total = 0;
    }
    state.no_of_games = 0;
    state.turn = 1;
    const bool all_expert = AudioManagerScript::seat_kind_in_play(app()) == 1;
    // A choice in for_new_match wins over seat_kind_in_play, which otherwise sets all three
    // computer seats alike.
    state.expert = ExpertSeats::for_new_match.value_or(std::array<bool, 4>{false, all_expert, all_expert, all_expert});
    state.expert[0] = false;  // the human's seat
    saved_match::start_new(app().prefs(), state);
    hide_Score_btn();
  }
  marks_->show_totals(state.totals());
  // A saved match of twelve deals deals no more: its number stays that of the last deal played.
  set_text(GameNoText, "Game No:" + std::to_string(std::min(state.no_of_games + 1, pref::kDealsInAMatch)));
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
  // end_game calls this after every deal; the test avoids tweening a button already at full size.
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
    // The depth step widens with i: card 1 lies 0.16 past z0, card 10 lies 4.3 and card 51 lies
    // 84.66, while x and y shift by at most 0.051.
    plat::Object& card = scene().clone(*cardTemplate, {0.001f * fi, -0.001f * fi, z0 + fi * (0.13f + 0.03f * fi)}, 0);
    // Indexed by face, not by place in the pack, so a card's slot does not depend on the shuffle.
    card_objects[static_cast<std::size_t>(state.deck[i].face_index())] = &card;
    card.name = state.deck[i].code();
    if (auto* sel = card.get<Selectable>()) sel->faceup = false;
  }
}

plat::Object* GameControllerScript::getCardObject(const std::string& cardstr) const {
  const std::optional<rules::Card> card = rules::Card::parse(cardstr);
  return card ? card_object(*card) : nullptr;
}

rnd::Random GameControllerScript::new_generator() { return app().random().make_generator(); }

void GameControllerScript::log(const std::string& line) const { app().log().write(line); }

// Skips cards that have no object, so the result can be shorter than the hand and positions need
// not match.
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
