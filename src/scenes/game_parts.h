#pragma once
// The pieces of the game scene that its builder puts together, made with the builders of
// scenes/widgets.h. The panels start closed, at scale 0.
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

class CallingTricks;
class MsgBox;
class Hint;
class PopulateGrid;
class GameOver;
class LastHand;
class ContinueGame;
class ExitConfirmation;
class AudioManagerScript;
class SettingsPages;
class GameControllerScript;
class GameControllerScript;

// The human seat's parts (game_parts_human.cpp).
// The template the 52 card objects are cloned from.
plat::Object& build_card_template(plat::Scene& s);
// The call dialog, closed in the middle of the view.
CallingTricks& build_call_dialog(plat::Scene& s);
// The message box.
MsgBox& build_msg_box(plat::Scene& s);
// The hint button, the glow it puts under a card and its line of reason.
Hint& build_hint(plat::Scene& s);
// The human seat's card touches.
void add_human_input(plat::Scene& s);

// The panels around the match (game_parts_match.cpp).
// "scoreCard": headings, the grid of deal rows and totals, the position line and a close button.
PopulateGrid& build_score_card(plat::Scene& s);
// "gameOverDialog": title, detail, the cup / loss / other-seat pictures and an OK button.
GameOver& build_game_over(plat::Scene& s);
// "lastHandPanel": the four cards of the last trick at their seats' places and a back button.
LastHand& build_last_hand(plat::Scene& s);
// "continueGameDialog": resume the saved match or start a new one.
ContinueGame& build_continue_dialog(plat::Scene& s);
// "ExitConfMsgBox": leave the table or stay.
ExitConfirmation& build_exit_confirmation(plat::Scene& s);

// What the match asks of the call dialog, and of the score card and the game-over dialog
// (game_scene.cpp).
void connect_call_dialog(GameControllerScript& gc, CallingTricks& calls);
void connect_score_panels(GameControllerScript& gc, PopulateGrid& card, GameOver& over);

// What the match asks of the call dialog, and of the score card and the game-over dialog
// (game_scene.cpp).
void connect_call_dialog(GameControllerScript& gc, CallingTricks& calls);
void connect_score_panels(GameControllerScript& gc, PopulateGrid& card, GameOver& over);

// The settings as a dialog over the table (shell_scenes.cpp): the settings screen's pages on an
// opaque panel over a shade that takes every press. It reads the store as it opens and stores
// everything as it closes; `holding` is told true as it opens and false as it closes.
class SettingsDialog : public plat::Component {
 public:
  plat::Object* root = nullptr;
  AudioManagerScript* settings = nullptr;
  SettingsPages* pages = nullptr;
  plat::Button* first_tab = nullptr;
  std::function<void(bool holding)> holding;

  void open();
  bool is_open() const { return open_; }
  // Shows a dialog of the match now, or once this one has closed: nothing opens under it.
  void when_closed(std::function<void()> show);

 private:
  friend SettingsDialog& build_settings_dialog(plat::Scene& s);
  void closed();
  bool open_ = false;
  std::vector<std::function<void()>> waiting_;
};
// "SettingsDialog", closed.
SettingsDialog& build_settings_dialog(plat::Scene& s);
