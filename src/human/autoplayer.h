#pragma once
// A stand-in for the human player, for the simulator, demos and tests. It looks only at what a
// player sees — face-up cards, the cards on the table, the dialogs showing — and acts only by
// tapping and pressing, never by calling into the game.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/app.h"
#include "match/card_codes.h"
#include "random/random.h"

class Autoplayer {
 public:
  explicit Autoplayer(std::uint64_t seed) : rng_(seed) {}

  // Called once before each frame: does at most one tap or press when something is for it to do.
  // Returns whether it acted, or waits for a hint, which needs frames but no input. It taps one card a
  // turn, and again only after a refusal or when the game has not taken the tap for a while (a panel
  // over the hand had it).
  bool act(plat::App& app);
  // Only looks, in a frame where it may not act (the screen is turning under it): what it watches
  // of the deal sees every frame.
  void look(plat::App& app);

  // Whether to answer a continue dialog with yes.
  bool continue_saved_match = true;
  // Whether to press play on the main menu.
  bool play_from_menu = true;
  // Whether to press Hint at each of its turns to call and to play, and wait for the hint before
  // its call or card.
  bool ask_hint = false;
  // Whether to make the hint's call and play the card it marks, instead of its own choice (the
  // rule lists' estimate for the call, a random allowed card). Needs ask_hint.
  bool follow_hint = false;
  // Whether to choose each card as a Classic seat in the human's chair would, from what it has
  // watched of the deal: the order its cards came in, every card that reached the table, and the
  // call and tricks shown beside its hand. The call is the rule lists' estimate either way.
  bool play_classic = false;
  int taps = 0;
  int card_taps = 0;
  int refused_cards = 0;  // refusals of its cards it has answered

  // What the player sees of its own hand, read as one line (the portrait's back row first).
  static card_codes::Cards visible_hand(plat::Scene& scene);

 private:
  // The objects the autoplayer looks at, by the names kNames gives them.
  enum Name : int {
    kGameOverDialog, kGameOverOkButton, kContinueGameDialog, kContinueYesButton, kContinueNoButton,
    kScoreCard, kScoreCardCloseButton, kMsgBox, kMsgBoxOkButton, kCallDialog, kYourTurnText,
    kYourTricksCntText, kCallCloseButton, kCallRightButton, kCallLeftButton, kCallOkButton, kPlayButton,
    kHintButton, kHintGlow, kHintText, kYourPits, kMsgBoxDetail, kTrickWaitText, kGameNoText, kNameCount
  };
  static const std::array<const char*, kNameCount> kNames;
  // The named object, remembered while the scene's objects stay the same: the autoplayer looks for
  // its dialogs every frame. The objects it asks for are never renamed.
  plat::Object* find(plat::Scene& scene, Name name);
  // The objects that may be cards on the table (a collider and a picture), in creation order,
  // remembered the same way.
  const std::vector<plat::Object*>& card_objects(plat::Scene& scene);
  void forget_if_changed(plat::Scene& scene);
  static std::vector<plat::Object*> card_objects_of(plat::Scene& scene);
  static card_codes::Cards hand_among(const std::vector<plat::Object*>& objects);
  static card_codes::Cards board_among(const std::vector<plat::Object*>& objects);
  bool fully_shown(plat::Scene& scene, Name name, float full = 1.0f);
  bool press(plat::App& app, Name name);
  void tap(plat::App& app, plat::Vec3 world);
  bool play_a_card(plat::App& app);
  bool make_a_call(plat::App& app);
  // Follows the deal on the screen, frame by frame, for play_classic.
  void watch(plat::Scene& scene);
  // Whether the row filling from empty is a new deal, which it notes.
  bool new_deal_shows(plat::Scene& s);
  std::string classic_card(plat::Scene& scene, const card_codes::Cards& hand, const card_codes::Cards& board);
  rnd::Random rng_;
  std::int64_t last_frame_ = -1;
  // Game time before which this turn's card is not tapped again: set by a tap, cleared when the turn
  // indicator hides or a refusal is answered.
  double next_card_tap_ = 0;
  double hint_asked_at_ = -1;  // game time of this turn's hint press; -1 before it
  double next_wait_tap_ = 0;   // the same as next_card_tap_, for a finished trick that waits for a tap
  std::array<plat::Object*, kNameCount> found_{};
  std::array<bool, kNameCount> looked_{};
  std::vector<plat::Object*> cards_;
  bool cards_found_ = false;
  std::uint64_t found_in_ = 0;  // the scene version of what is remembered
  // What watch() has seen of this deal: its own cards in the order they turned face up as they were
  // dealt, and every card that has lain on the table.
  std::vector<rules::Card> dealt_;
  rules::CardSet dealt_set_, on_table_;
  std::size_t hand_seen_ = 0;  // cards face up in its row last frame
  // The deal's number ("Game No:3") and the table it was dealt at: a row that empties for a moment
  // (its cards sliding to new places as the screen turns) is still the same deal.
  std::string dealt_number_;
  const plat::Scene* dealt_at_ = nullptr;
  std::vector<std::pair<float, rules::Card>> row_;  // this frame's row, kept for its storage
};
