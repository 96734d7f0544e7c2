#pragma once
// The match controller: the game scene's component that plays the match. The way in is its one
// sequence, play_match (match_sequence.cpp), which deals, asks the calls, plays the tricks, scores
// and saves each deal, waits for the score card and gathers the cards for the next, until the
// twelfth deal's card gives way to the game-over dialog.
//
// It holds what the scene data gives it (the table's objects, the timings) and the state of the match,
// and asks its parts for every decision: rules::Deal for the deal, players::classic_* and ExpertSeats
// for the computer seats, saved_match for the store, outcome_of for the end. TableMarks and, through
// the hooks, the dialogs above show what it gives them and answer what it asks; the components above
// call its operations (startPlay, play_human_card, score_card_closed).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/card_codes.h"
#include "match/expert_seats.h"
#include "match/match_hooks.h"
#include "match/match_state.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "prefs/keys.h"
#include "random/random.h"
#include "table/table_holds.h"
#include "table/table_marks.h"

class Utils;
class SoundManagerScript;
class ContinueGame;
class LastHand;
class Flipper;
class Arrangement;

class GameControllerScript : public plat::Component {
 public:
  // ---- what the scene data and the components above see ----

  // Preference keys, as declared with the others in prefs/keys.h; the card and seat tables.
  static constexpr const pref::Int& FirstPlay = pref::kFirstPlay;
  static constexpr const pref::Int& NO_OF_GAMES = pref::kNoOfGames;
  static constexpr const pref::IntList& YOUR_SCORE = pref::kYourScore;
  static constexpr const pref::IntList& WEST_SCORE = pref::kWestScore;
  static constexpr const pref::IntList& EAST_SCORE = pref::kEastScore;
  static constexpr const pref::IntList& NORTH_SCORE = pref::kNorthScore;
  static constexpr const pref::Int& TURN = pref::kTurn;
  static inline const auto& suits = card_codes::suits;
  static inline const auto& values = card_codes::values;
  static inline const auto& player_names = card_codes::player_names;

  static MatchObserver* observer;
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

  MatchState state;
  // The 52 card objects by face index, made by Deal: a card's object is found by the card.
  std::array<plat::Object*, 52> card_objects{};
  ExpertSeats experts;

  // Timings in seconds.
  double distribution_delay = 0.2;
  double card_throw_duration = 0.1;
  double card_take_duration = 0.2;
  double gap_between_distribution = 0.05;
  double delay_before_card_throw = 0.25;
  double thinking_delay = 0.1;

  // Flags.
  // A tap on the human's cards is taken now: the human seat is asked and no panel holds its input.
  bool input_enabled() const { return card_input().on(); }
  bool continue_flag = false;
  bool end_game_flag = false;  // the deal is scored and its cards not yet gathered

  // ---- the match, as one sequence (match_sequence.cpp, calls.cpp) ----

  // Deal after deal, each scored and shown on the score card, whose closing gathers the cards for the
  // next; after the twelfth, that closing shows the game over.
  plat::Sequence play_match();
  // One deal: the distribution, the calls, thirteen tricks of four throws, the scoring.
  plat::Sequence play_deal();
  // Opens the call dialog and waits for its close, which starts play.
  plat::Sequence ask_calls();
  // The calls, in playing order from the leader, from the dialog's opening on: a computer seat's
  // after a moment's thought, the human's as the dialog answers it. Play may start before the seats
  // after the human have called.
  plat::Sequence call_round();
  plat::Sequence computer_call(rules::Seat seat);
  plat::Sequence your_call();
  bool match_over() const;

  // ---- start-up (start_up.cpp) ----

  void awake() override;
  void start() override;
  void after_continue_game_dialog();
  void init_variables();
  void Show_help_text();
  void hide_help_text();
  void show_Score_btn();
  void hide_Score_btn();
  // The stored number of finished deals, 0 when there is no saved match.
  int saved_deals() const;

  // ---- the pack and the card objects ----

  template <class T>
  void Shuffle(std::vector<T>& list) {
    rnd::Random gen = new_generator();
    rules::fisher_yates(list, gen);
  }
  void Deal();
  plat::Object* getCardObject(const std::string& cardstr) const;
  plat::Object* card_object(rules::Card card) const {
    return card_objects[static_cast<std::size_t>(card.face_index())];
  }
  // The card objects of the cards, in their order.
  std::vector<plat::Object*> objects_of(const rules::Hand& cards) const;

  // ---- dealing and the cards' places (dealing.cpp) ----

  void update_animation_speed();
  plat::Sequence distribute_cards();
  // A dealt card's flight to its place, k-th, in the seat's hand.
  void send_to_hand(plat::Object& g, rules::Seat player, int k);
  plat::Sequence flip_card_in_hand(std::vector<plat::Object*> tmp);
  void flipcards(const std::vector<plat::Object*>& cards_to_flip);
  // Lays the seat's cards out in their places, sorted.
  void rearrange_my_cards(const rules::Hand& cards_list, rules::Seat player);
  plat::Sequence cards_to_center();
  void new_deal();
  void suffle_cards();
  // Where card k of the seat's laid-out hand lies.
  plat::Vec3 hand_place(rules::Seat player, int k) const;
  // Where the seat's card lands on the table.
  plat::Vec3 table_place(rules::Seat player) const;
  // The scale of the human's hand and the trick's cards for the card size setting: 1 at Normal.
  float card_scale() const;
  // Whether the table is in its portrait arrangement (table/portrait_table.h).
  bool portrait() const;
  // The scale of the human's hand: the card size's, larger in portrait.
  float hand_scale() const;
  // The scale of a computer seat's hand: 1, smaller in portrait.
  float seat_scale() const;
  // Where the human's k-th dealt card flies before the hand is sorted.
  plat::Vec3 deal_place(int k) const;
  // Where a trick won by the seat leaves the table.
  plat::Vec3 pile_place(rules::Seat winner) const;
  // The table has turned: every card goes on to its place in the new arrangement, a card in flight
  // in the time it had left.
  void follow_turn();
  // A finished trick's wait for a tap, and a changed card size, which shows at once: the hand and the
  // trick grow or shrink where they lie.
  void update() override;

  // ---- the tricks (trick_loop.cpp) ----

  plat::Sequence play_tricks();
  // The call dialog's close: play starts.
  void startPlay();
  // Asks the seat for its card, once nothing holds the table, and throws it.
  plat::Sequence continue_play(rules::Seat player);
  // Asks the seat for its card now and throws it.
  plat::Sequence ask_for_card(rules::Seat player);
  // The Classic seat's card for the seat to play, and its mrk; its rule-list notes go to the log.
  rules::Card classic_card();
  // An expert seat's throw: asks during the throw delay, waits for the answer, throws.
  plat::Sequence expert_throw(rules::Seat player);
  bool is_expert(rules::Seat player) const {
    return player != rules::Seat::You && state.expert[rules::index_of(player)];
  }
  plat::Sequence throw_card_on_board(rules::Seat player, rules::Card cardx, double delayed_throw);
  // The thrown card's flight to its seat's place on the table.
  void fly_to_table(plat::Object& g, rules::Seat player, double flight);
  // Whether the trick's card has left its hand for the table.
  bool thrown(rules::Card card) const { return thrown_.contains(card); }
  // Collects the completed trick for its winner, whom it returns.
  rules::Seat end_hand();
  plat::Sequence end_hand_animation(rules::Seat winner);
  // The finished trick's longer stay on the table that "After each trick" asks for.
  plat::Sequence wait_after_trick(int how);
  // Whether the finished trick waits for the player's tap or key now.
  bool trick_waits_for_tap() const { return trick_waits_; }
  // The winner of the four cards on the table; the tricks-taken texts show the trick counted.
  rules::Seat determine_winner_of_hand();
  void update_pit_texts();
  std::array<plat::Object*, 4> pit_texts() const;
  void show_lastHand_button();
  void hide_lastHand_button();
  // The table's marks: the seat to play, the led card, the trick's number, the totals, the tap line.
  TableMarks& marks() { return *marks_; }

  // ---- the human seat ----

  // The human's card, from the touch on it; taken only while the human seat is asked.
  void play_human_card(rules::Card card);
  // Whether the human seat may play the card now: its turn, and the follow rule allows it.
  bool human_may_play(rules::Card card) const;
  // The human's only legal card while "Play a forced card for me" is on; none otherwise.
  std::optional<rules::Card> forced_card() const;
  // Whether the last-trick viewer is open; it is one of the things that may hold play.
  bool viewer_open() const;
  // The human seat is asked for its card and no dialog has taken its input: card input is on, or
  // the last-trick viewer has closed and gives it back in a moment. What marks the turn shows.
  bool human_turn_shows() const;
  // The last-trick viewer and the settings dialog hold play while they show; the viewer and the
  // score card hold the card input they took from the human seat.
  PlayHold& play_hold() { return holds_->play; }
  const PlayHold& play_hold() const { return holds_->play; }
  CardInput& card_input() { return holds_->card_input; }
  const CardInput& card_input() const { return holds_->card_input; }

  // ---- the end of a deal and of the match (scoring.cpp, match_sequence.cpp) ----

  void end_game();
  // Scores the deal that has just ended and saves the match.
  void update_score();
  // Opens the score card at a deal's end, filled.
  void show_score();
  // The score card has closed: the match gathers the cards for its next deal, or, once it is
  // over, shows how it ended.
  void score_card_closed();
  // The score card's next closing.
  plat::Sequence score_card_closing();
  // The game-over dialog with the outcome of the match.
  void show_outcome();
  void open_when_table_free(std::function<void()> open);

 private:
  rnd::Random new_generator();
  void log(const std::string& line) const;
  void set_text(plat::Object* obj, const std::string& text) const;
  // A press that no control took, Enter or Space ends the trick's wait, and does nothing else.
  void take_trick_tap();

  // What the deal's sequence waits for.
  plat::Signal<bool> play_started_;
  plat::Signal<rules::Card> human_card_;
  plat::Signal<bool> score_card_closed_;
  plat::Signal<bool> trick_tapped_;
  bool trick_waits_ = false;
  TableHolds* holds_ = nullptr;
  TableMarks* marks_ = nullptr;
  float laid_out_scale_ = 1;
  float laid_out_hand_ = 1;  // the human's cards turn to this size
  Arrangement* arrangement_ = nullptr;
  // The hands lie in the order dealt (the distribution has not sorted them yet).
  bool dealing_ = false;
  // The won tricks have been gathered into the pack for the next deal.
  bool gathered_ = false;
  // The trick's cards sent flying to the table (a card played waits a moment in its hand first).
  rules::CardSet thrown_;
  // The human's cards in their sorted places, as rearrange_my_cards lays them.
  plat::Vec3 sorted_place(int i, int n) const;
};
