// Start-up of the game scene and the set-up of a new or resumed match.
#include <algorithm>
#include <limits>
#include <numeric>

#include "human/calling_tricks.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/ui.h"
#include "match/utils.h"
#include "scores/history.h"
#include "scores/populate_grid.h"
#include "shell/sound_manager.h"
#include "table/card_components.h"
#include "table/continue_game.h"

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

void GameControllerScript::start() {
  set_up_ads();

  const int launches = utils_or_find()->get_stored_int("TimesLaunched");
  launchCount = launches == std::numeric_limits<int>::max() ? launches : launches + 1;  // a damaged count stays put
  utils->store_int(launchCount, "TimesLaunched");
  if (launchCount == 5 || launchCount == 10) start_sequence(req_reivew());

  callingTricks = scene().find<CallingTricks>();
  soundManagerScript = scene().find<SoundManagerScript>();
  populateGrid = scene().find<PopulateGrid>();
  continueGame = scene().find<ContinueGame>();
  flipper = cardTemplate ? cardTemplate->get<Flipper>() : nullptr;

  const int first_play = utils->get_stored_int(FirstPlay);
  hide_help_text();
  utils->start_sequence(utils->AskForPermissions());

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
    YourScoreList = utils->get_stored_list_int(YOUR_SCORE, n);
    WestScoreList = utils->get_stored_list_int(WEST_SCORE, n);
    EastScoreList = utils->get_stored_list_int(EAST_SCORE, n);
    NorthScoreList = utils->get_stored_list_int(NORTH_SCORE, n);
    keep_scores_in_range(YourScoreList, YOUR_SCORE, *this);
    keep_scores_in_range(WestScoreList, WEST_SCORE, *this);
    keep_scores_in_range(EastScoreList, EAST_SCORE, *this);
    keep_scores_in_range(NorthScoreList, NORTH_SCORE, *this);
    no_of_games = n;
    turn = utils->get_stored_int(TURN);
    if (turn < 0 || turn > 3) {
      log("stored TURN=" + std::to_string(turn) + " is out of range 0..3; using " +
          std::to_string(std::clamp(turn, 0, 3)));
      turn = std::clamp(turn, 0, 3);
    }
    auto sum = [](const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); };
    tot_score_your = sum(YourScoreList);
    tot_score_west = sum(WestScoreList);
    tot_score_north = sum(NorthScoreList);
    tot_score_east = sum(EastScoreList);
    show_Score_btn();
  } else {
    YourScoreList.clear();
    WestScoreList.clear();
    NorthScoreList.clear();
    EastScoreList.clear();
    no_of_games = 0;
    turn = 1;
    tot_score_your = tot_score_west = tot_score_north = tot_score_east = 0;
    utils->store_int(0, NO_OF_GAMES);
    history::match_started(app().prefs());
    hide_Score_btn();
  }
  // A saved match of twelve deals deals no more: its number stays that of the last deal played.
  set_text(GameNoText, "Game No:" + std::to_string(std::min(no_of_games + 1, kDealsPerMatch)));
  init_variables();

  deck = GenerateDeck();
  Shuffle(deck);
  Deal();

  if (no_of_games >= kDealsPerMatch) {
    // A saved match that already holds its twelve deals is over: show its card, then game over.
    end_game_flag = false;
    show_score();
    return;
  }
  start_sequence(distribute_cards());
}

void GameControllerScript::init_variables() {
  pit_cnt_yours = 1;
  pit_cnt_west = 0;
  pit_cnt_east = 0;
  pit_cnt_north = 0;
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
  playingCards.clear();
  const float z0 = object().transform.position.z;
  for (std::size_t i = 0; i < deck.size(); ++i) {
    const float fi = static_cast<float>(i);
    plat::Object& card = scene().clone(*cardTemplate, {0.001f * fi, -0.001f * fi, z0 + fi * (0.13f + 0.03f * fi)}, 0);
    playingCards.push_back(&card);
    card.name = deck[i];
    if (auto* sel = card.get<Selectable>()) sel->faceup = false;
  }
}

plat::Object* GameControllerScript::getCardObject(const std::string& cardstr) const {
  for (plat::Object* o : playingCards)
    if (o->name == cardstr) return o;
  return nullptr;
}

std::mt19937 GameControllerScript::new_generator() { return app().random().make_generator(); }

void GameControllerScript::log(const std::string& line) const { app().log().write(line); }

card_codes::Cards GameControllerScript::names_of(const CardList& cards) {
  card_codes::Cards out;
  out.reserve(cards.size());
  for (const plat::Object* o : cards) out.push_back(o->name);
  return out;
}

CardList& GameControllerScript::hand_of(int player) {
  switch (player) {
    case 1: return yourCards;
    case 2: return westCards;
    case 3: return northCards;
    default: return eastCards;
  }
}

void GameControllerScript::set_text(plat::Object* obj, const std::string& text) const {
  if (!obj) return;
  if (auto* t = obj->get<plat::Text>()) t->text = text;
}
