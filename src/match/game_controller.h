#pragma once
// The match controller: owns all state of the match in progress. The other components of the game
// scene find it at their start and read and write its fields directly.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "expert/worker.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/services.h"
#include "match/card_codes.h"
#include "match/match_state.h"
#include "table/play_hold.h"

class Utils;
class SoundManagerScript;
class ContinueGame;
class LastHand;
class Flipper;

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

// What the match asks of the subsystems above it; the game scene connects them, and one left empty
// does nothing.
struct MatchHooks {
  std::function<void()> set_up_ads;
  std::function<void()> request_review;
  std::function<void()> ask_for_permissions;
  std::function<void(int turn)> open_call_dialog;
  std::function<void()> show_interstitial;
  std::function<void()> update_score;
  std::function<void()> show_score;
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
  // The match's expert seats, a bit per seat index, written when the match starts.
  static inline const std::string MATCH_EXPERT = "MATCH_EXPERT_SEATS";
  // The stored score lists, by seat.
  static inline const std::array<std::string, 4> score_keys = {YOUR_SCORE, WEST_SCORE, NORTH_SCORE, EAST_SCORE};
  static inline const auto& suits = card_codes::suits;
  static inline const auto& values = card_codes::values;
  static inline const auto& player_names = card_codes::player_names;

  static MatchObserver* observer;
  // Set by the simulator: the expert seats of every new match, by seat index, instead of the setting.
  static std::optional<std::array<bool, 4>> expert_seats_for_new_match;
  // For the simulator and tests, whose clock is not the wall's: a seat's search then ends within the
  // frame that waits for it, so game time cannot run ahead of a search still going on.
  static bool search_within_frame;
  MatchHooks hooks;

  // Links found at scene start.
  Utils* utils = nullptr;
  SoundManagerScript* soundManagerScript = nullptr;
  ContinueGame* continueGame = nullptr;
  LastHand* lastHand = nullptr;
  Flipper* flipper = nullptr;

  // Scene objects and pictures, set by the scene data.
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
  // The table's marks, by seat index: the seat to play, each seat's match total; the card that led
  // and the trick under way.
  std::array<plat::Object*, 4> turnMarkers{};
  std::array<plat::Object*, 4> totalTexts{};
  plat::Object* ledMarker = nullptr;
  plat::Object* TrickText = nullptr;
  // Shown while a finished trick waits for the player's tap.
  plat::Object* TrickWaitText = nullptr;

  MatchState state;

  // Timings in seconds.
  double distribution_delay = 0.2;
  double card_throw_duration = 0.1;
  double card_take_duration = 0.2;
  double gap_between_distribution = 0.05;
  double delay_before_card_throw = 0.25;
  double thinking_delay = 0.1;

  // Flags.
  bool input_enabled = false;  // a tap on the human's cards is taken now
  int human_turn = 0;          // counts the times the human seat is asked for a card
  bool continue_flag = false;
  bool end_game_flag = false;  // the deal is scored and its cards not yet gathered

  // Start-up and match set-up.
  void awake() override;
  void start() override;
  void after_continue_game_dialog();
  void init_variables();
  void Show_help_text();
  void hide_help_text();
  void show_Score_btn();
  void hide_Score_btn();

  // The pack and the card objects.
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
  void flipcards(const CardList& cards_to_flip);
  void rearrange_my_cards(const CardList& cards_list, int player);
  // Where card k of the seat's laid-out hand lies.
  plat::Vec3 hand_place(int player, int k) const;
  // Where the seat's card lands on the table.
  plat::Vec3 table_place(int player) const;
  // The scale of the human's hand and the trick's cards for the card size setting: 1 at Normal.
  float card_scale() const;
  // A changed card size shows at once: the hand and the trick grow or shrink where they lie.
  void update() override;
  plat::Sequence cards_to_center();
  void new_deal();
  void suffle_cards();

  // One deal, as one sequence: the distribution and the calls, thirteen tricks of four throws, the
  // scoring, the wait for the score card and the gathering, which starts the next deal's.
  plat::Sequence play_deal();
  // The deal from the call dialog's close on.
  plat::Sequence play_tricks();
  // The call dialog's close: play starts.
  void startPlay();
  // Asks the seat for its card, once nothing holds the table, and throws it.
  plat::Sequence continue_play(int player);
  // The human's card, from the touch on it; taken only while the human seat is asked.
  void play_human_card(const std::string& card);
  // The human's only legal card while "Play a forced card for me" is on; none otherwise.
  std::optional<std::string> forced_card();
  plat::Sequence throw_card_on_board(int player, std::string cardx, double delayed_throw);
  // Collects the completed trick for its winner, whom it returns.
  int end_hand();
  plat::Sequence end_hand_animation(int winner);
  // The finished trick's longer stay on the table that "After each trick" asks for.
  plat::Sequence wait_after_trick(int how);
  // Whether the finished trick waits for the player's tap or key now.
  bool trick_waits_for_tap() const { return trick_waits_; }
  void end_game();
  // The score card's first closing after the deal's end: the gathering may start.
  void score_card_closed();
  // Waits for the score card's closing, then gathers the cards and deals the next deal.
  plat::Sequence gather_after_score_card();
  void update_pit_texts();
  // The marks are set in place, never tweened: they add nothing to the game's timings.
  // Marks the seat to play (1..4), or none with 0.
  void mark_turn(int player);
  // Marks the trick's first card where it lies, or clears the mark.
  void mark_lead(bool on);
  void update_trick_text();
  void update_total_texts();
  std::array<plat::Object*, 4> pit_texts() const;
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

  // Expert seats, and the hint: what the seat knows now, its search off the frame loop.
  bool is_expert(int player) const { return player >= 2 && player <= 4 && state.expert[player - 1]; }
  expert::SeatKnowledge knowledge_of(int player) const;
  expert::CardTicket ask_expert_card(int player);
  // The calls made before the seat's own in this deal's calling order are known.
  expert::CallTicket ask_expert_call(int player);
  // Whether every expert seat has called: the call dialog may close before the last has.
  bool expert_calls_made() const;
  // The seat's throw: asks during the throw delay, waits for the answer, throws.
  plat::Sequence expert_throw(int player);
  // Waits for the search like any timed step; only search_within_frame makes the frame wait.
  template <class Decision>
  static auto answered(const expert::Ticket<Decision>& ticket) {
    return plat::until([&ticket] {
      if (search_within_frame) ticket.wait();
      return ticket.ready() || ticket.dropped();
    });
  }

  // Whether the last-trick viewer is open; it is one of the things that may hold play.
  bool viewer_open() const;
  // The human seat is asked for its card and no dialog has taken its input: card input is on, or
  // the last-trick viewer has closed and gives it back in a moment. What marks the turn shows.
  bool human_turn_shows() const;
  // The last-trick viewer and the settings dialog hold the table here while they show.
  PlayHold play_hold;

  // Helpers shared by the folders that define the members above.
  std::mt19937 new_generator();
  void log(const std::string& line) const;
  static card_codes::Cards names_of(const CardList& cards);
  CardList& hand_of(int player);
  void set_text(plat::Object* obj, const std::string& text) const;
  Utils* utils_or_find();
  // The stored number of finished deals, or 0 when it is out of range.
  int saved_deals() const;

 private:
  // What the deal's sequence waits for.
  plat::Signal<bool> play_started_;
  plat::Signal<std::string> human_card_;
  plat::Signal<bool> score_card_closed_;
  plat::Signal<bool> trick_tapped_;
  bool trick_waits_ = false;
  // A press that no control took, Enter or Space ends the trick's wait, and does nothing else.
  void take_trick_tap();
  std::unique_ptr<expert::Worker> worker_;
  float laid_out_scale_ = 1;
  expert::Worker& worker();
};
