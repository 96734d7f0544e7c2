#pragma once
// The match controller: owns all state of the match in progress. The other components of the game
// scene find it at their start and read and write its fields directly.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/services.h"
#include "match/card_codes.h"

class Utils;
class CallingTricks;
class SoundManagerScript;
class PopulateGrid;
class ContinueGame;
class Flipper;

using CardList = std::vector<plat::Object*>;

// Lets a recorder follow the match as it is played; the game never depends on it.
class MatchObserver {
 public:
  virtual ~MatchObserver() = default;
  virtual void on_calls_made() {}
  virtual void on_throw(int /*player*/, const std::string& /*card*/, int /*mrk*/) {}
  virtual void on_trick(int /*winner*/) {}
  virtual void on_deal_scored() {}
  virtual void on_game_over(const std::string& /*title*/, const std::string& /*detail*/) {}
};

class GameControllerScript : public plat::Component {
 public:
  // Preference keys.
  static inline const std::string FirstPlay = "FirstPlay";
  static inline const std::string NO_OF_GAMES = "NOG";
  static inline const std::string YOUR_SCORE = "YOUR_SCORE";
  static inline const std::string WEST_SCORE = "WEST_SCORE";
  static inline const std::string EAST_SCORE = "EAST_SCORE";
  static inline const std::string NORTH_SCORE = "NORTH_SCORE";
  static inline const std::string TURN = "TURN";
  static inline const auto& suits = card_codes::suits;
  static inline const auto& values = card_codes::values;
  static inline const auto& player_names = card_codes::player_names;

  static MatchObserver* observer;

  // Links found at scene start.
  Utils* utils = nullptr;
  CallingTricks* callingTricks = nullptr;
  SoundManagerScript* soundManagerScript = nullptr;
  PopulateGrid* populateGrid = nullptr;
  ContinueGame* continueGame = nullptr;
  Flipper* flipper = nullptr;

  // Scene objects and pictures, set by the scene data.
  std::vector<std::string> cardfaces;  // 52 picture names in pack order
  plat::Object* cardTemplate = nullptr;
  plat::Object* lastHandButton = nullptr;
  plat::Object* ViewScoreCardButton = nullptr;
  plat::Object* YourPits = nullptr;
  plat::Object* WestPits = nullptr;
  plat::Object* NorthPits = nullptr;
  plat::Object* EastPits = nullptr;
  plat::Object* scoreCard = nullptr;
  plat::Object* YourTurnImage = nullptr;
  plat::Object* YourTurnText = nullptr;
  plat::Object* ExitButton = nullptr;
  plat::Object* WestLabel = nullptr;
  plat::Object* EastLabel = nullptr;
  plat::Object* GameNoText = nullptr;
  plat::Object* ShowText = nullptr;

  // Lists.
  card_codes::Cards deck;
  CardList playingCards;
  CardList yourCards, westCards, northCards, eastCards;
  CardList YourWonCards, WestWonCards, NorthWonCards, EastWonCards;
  card_codes::Cards cardsOnBoard;
  card_codes::Cards last_hand_cards;
  CardList nxt_deck;
  std::vector<int> YourScoreList, WestScoreList, NorthScoreList, EastScoreList;

  // Counters and values.
  int no_of_games = 0;
  int turn = 1;
  int pit_cnt_yours = 0, pit_cnt_west = 0, pit_cnt_north = 0, pit_cnt_east = 0;
  int your_got_pit_cnt = 0, west_got_pit_cnt = 0, north_got_pit_cnt = 0, east_got_pit_cnt = 0;
  int hand_cnt = 0;
  std::string round_color;
  int tot_score_your = 0, tot_score_west = 0, tot_score_north = 0, tot_score_east = 0;
  int mrk = 0;
  int launchCount = 0;

  // Timings in seconds.
  double distribution_delay = 0.2;
  double card_throw_duration = 0.1;
  double card_take_duration = 0.2;
  double gap_between_distribution = 0.05;
  double delay_before_card_throw = 0.25;
  double thinking_delay = 0.1;

  // Flags.
  bool input_enabled = false;
  bool wait_flag = false;
  bool continue_flag = false;
  bool end_game_flag = false;

  // Review prompt state.
  bool _reviewManager = false;
  std::string _playReviewInfo;

  // The ad network's application key, a build setting.
  std::string ad_app_key;

  // Start-up and match set-up.
  void start() override;
  void after_continue_game_dialog();
  void init_variables();
  void Show_help_text();
  void hide_help_text();
  void show_Score_btn();
  void hide_Score_btn();

  // The pack and the card objects.
  static card_codes::Cards GenerateDeck() { return card_codes::GenerateDeck(); }
  template <class T>
  void Shuffle(std::vector<T>& list) {
    std::mt19937 gen = new_generator();
    rules::fisher_yates(list, gen);
  }
  void Deal();
  plat::Object* getCardObject(const std::string& cardstr) const;

  // Dealing.
  void update_animation_speed();
  plat::Sequence distribute_cards();
  plat::Sequence flip_card_in_hand(CardList tmp);
  void flipcards(const CardList& cards_to_flip, bool true_false);
  void rearrange_my_cards(const CardList& cards_list, int player);
  plat::Sequence cards_to_center();
  void new_deal();
  void suffle_cards();

  // The trick loop.
  void startPlay();
  void continue_play(int player);
  plat::Sequence wait_subroutine(int x);
  plat::Sequence throw_card_on_board(int player, std::string cardx, double delayed_throw);
  void end_hand();
  plat::Sequence end_hand_animation(int winner, int hand_cnt);
  void end_game();
  void update_pit_texts();
  void show_lastHand_button();
  void hide_lastHand_button();
  int determine_winner_of_hand();

  // Computer seats.
  card_codes::Cards getOthersCradsList(int player) const;
  bool trumpped_already() const;
  int calculate_sure_shot_pits(const card_codes::Cards& cards) const;
  std::string choose_first_card_of_turn(int player);
  std::string choose_first_card_subsequent_hand(int player, const card_codes::Cards& cards);
  std::string choose_card_to_play(int player, const card_codes::Cards& cards);

  // Scores.
  void update_score();
  void show_score();

  // Advertising.
  void set_up_ads();
  void LoadInterstitial();
  void ShowInterstitial();
  void on_pause(bool paused) override;
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const plat::AdError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent();
  void BannerAdScreenDismissedEvent();
  void BannerAdLeftApplicationEvent();
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const plat::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const plat::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void InterstitialAdReadyDemandOnlyEvent(const std::string& instance);
  void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instance, const plat::AdError& error);
  void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instance, const plat::AdError& error);
  void InterstitialAdClickedDemandOnlyEvent(const std::string& instance);
  void InterstitialAdOpenedDemandOnlyEvent(const std::string& instance);
  void InterstitialAdClosedDemandOnlyEvent(const std::string& instance);

  // Review prompt.
  plat::Sequence req_reivew();

  // Helpers shared by the folders that define the members above.
  std::mt19937 new_generator();
  void log(const std::string& line) const;
  static card_codes::Cards names_of(const CardList& cards);
  CardList& hand_of(int player);
  void set_text(plat::Object* obj, const std::string& text) const;
  Utils* utils_or_find();
  // The stored number of finished deals, or 0 when it is out of range.
  int saved_deals() const;
};
