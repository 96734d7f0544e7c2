/*
 * Runs the calling round of a deal in a panel. Open resets the counters and texts; a computer seat
 * then reports through show_thinking and update_tricks_text, the human through ask_your_call and
 * ok_btn_pressed. Both ways raise caller_cnt, from which show_play works out whether Play takes a
 * press, and both refresh the sum. Keys, buttons and the hint change the same your_tricks_cnt.
 * Frame stamps taken at the prompt and when Play becomes ready keep earlier presses from counting,
 * and close ends the round by calling startPlay.
 */
#include "human/calling_tricks.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "human/msg_box.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace {
constexpr plat::Vec3 kShownScale{160, 160, 1};
constexpr int kMaxCall = 13;

plat::Text* text_of(plat::Object* obj) { return obj ? obj->get<plat::Text>() : nullptr; }

void set_text(plat::Object* obj, const std::string& text) {
  if (auto* t = text_of(obj)) t->text = text;
}
}  // namespace

void CallingTricks::awake() {
  gameControllerScript = scene().find<GameControllerScript>();
  msgBox = scene().find<MsgBox>();
  your_tricks_cnt = 1;
}

void CallingTricks::Open(int /*turn*/, bool play_after_every_call) {
  ok_btn_pressed_flag = false;
  play_started = false;
  caller_cnt = 0;
  // Cleared before show_play runs below, so that a dialog opened without the wait counts as newly
  // ready and play_ready_at_ becomes the frame of opening.
  play_was_ready_ = false;
  play_after_every_call_ = play_after_every_call;
  show_play();
  plat::open_panel(object(), kShownScale, 1.0);
  // The human's call of the last deal, in its confirmed yellow, would stand there until the
  // human's turn.
  set_text(YourTricksCntText, "");
  if (auto* t = text_of(YourTricksCntText)) t->color = plat::colors::white;
  set_text(WestTricksCntText, "");
  set_text(EastTricksCntText, "");
  set_text(NorthTricksCntText, "");
  show_call_sum();
}

plat::Object* CallingTricks::text_of_seat(rules::Seat player) const {
  // The order here has to match rules::index_of: You, West, North, East.
  plat::Object* const texts[] = {YourTricksCntText, WestTricksCntText, NorthTricksCntText, EastTricksCntText};
  return texts[rules::index_of(player)];
}

void CallingTricks::show_thinking(rules::Seat player) { set_text(text_of_seat(player), "thinking ..."); }

void CallingTricks::update_tricks_text(rules::Seat player, int tricks_cnt) {
  set_text(text_of_seat(player), std::to_string(tricks_cnt));
  show_call_sum();
  // Raised before show_play, because play_ready compares it with 4: when the dialog waits for
  // every seat, the fourth call is the one that enables Play.
  ++caller_cnt;
  show_play();
  continue_calling(rules::number_of(player));
}

void CallingTricks::continue_calling(int player) { app().log().write("con calling=" + std::to_string(player)); }

void CallingTricks::ask_your_call(std::function<void(int call)> answer) {
  answer_ = std::move(answer);
  prompted_at_ = app().frame_count();
  your_tricks_cnt = 1;
  show_your_count();
  if (auto* t = text_of(YourTricksCntText)) t->color = plat::colors::white;
  input_enabled = true;
  start_sequence(frame_after_prompt());
}

plat::Sequence CallingTricks::frame_after_prompt() { co_await plat::next_frame(); }

void CallingTricks::show_play() {
  const bool ready = play_ready();
  // Stamped only on the change to ready. A new stamp at each later call would turn away a press
  // made while Play already showed as ready.
  if (ready && !play_was_ready_) play_ready_at_ = app().frame_count();
  play_was_ready_ = ready;
  if (auto* play = CallCloseButton ? CallCloseButton->get<plat::Button>() : nullptr) play->interactable = ready;
}

bool CallingTricks::play_ready() const { return !play_after_every_call_ || caller_cnt >= 4; }

void CallingTricks::update() {
  // A dialog that holds the table takes the keys.
  if (gameControllerScript && gameControllerScript->play_hold().held()) return;
  const auto made_since = [](const plat::KeyPress& k, std::int64_t frame) { return k.seen >= frame; };
  if (!input_enabled) {
    if (!ok_btn_pressed_flag || play_started || !play_ready()) return;
    for (const plat::KeyPress& k : app().input().keys())
      if (k.key == plat::Key::enter && made_since(k, play_ready_at_)) return close();
    return;
  }
  for (const plat::KeyPress& k : app().input().keys()) {
    if (!made_since(k, prompted_at_)) continue;
    if (k.key == plat::Key::up) right_btn_pressed();
    if (k.key == plat::Key::down) left_btn_pressed();
    if (k.key == plat::Key::character && k.ch >= '0' && k.ch <= '9') type_digit(k.ch - '0');
    if (k.key == plat::Key::enter) {
      ok_btn_pressed();
      // Once the call is taken, the same Enter also tries to start play. If other seats still have
      // to call, close returns quietly and the branch above waits for a later Enter.
      close();
      return;
    }
  }
}

void CallingTricks::type_digit(int d) {
  // A second digit within a second makes a two-digit call, when there is one (1 then 2 is 12).
  constexpr double kPairWindow = 1.0;
  const bool pairs = last_digit_at_ >= 0 && app().now() - last_digit_at_ <= kPairWindow;
  const int two = last_digit_ * 10 + d;
  // 1 then 2 gives 12, but 1 then 4 would give 14, so the 4 stands alone. Only the last digit is
  // kept: 1, 2, 3 typed quickly shows 1, then 12, then 3, as 23 is too high.
  int call = pairs && two >= 1 && two <= kMaxCall ? two : d;
  last_digit_ = d;
  last_digit_at_ = app().now();
  // A lone 0 is no call and leaves the count as it is, yet it has been remembered above, so 0 then
  // 5 still gives 5.
  if (call < 1) return;
  your_tricks_cnt = call;
  show_your_count();
}

void CallingTricks::show_your_count() { set_text(YourTricksCntText, std::to_string(your_tricks_cnt)); }

bool CallingTricks::taking_call() const { return input_enabled && !app().input().made_before(prompted_at_); }

void CallingTricks::left_btn_pressed() {
  if (!taking_call()) return;
  if (your_tricks_cnt > 1) --your_tricks_cnt;
  show_your_count();
}

void CallingTricks::right_btn_pressed() {
  if (!taking_call()) return;
  if (your_tricks_cnt < kMaxCall) ++your_tricks_cnt;
  show_your_count();
}

void CallingTricks::set_your_count(int n) {
  // Checks only input_enabled, not taking_call, because the value comes from code and there is no
  // press whose time could be compared with the prompt.
  if (!input_enabled) return;
  your_tricks_cnt = std::clamp(n, 1, kMaxCall);
  show_your_count();
}

void CallingTricks::ok_btn_pressed() {
  if (!taking_call()) return;
  // Set before show_call_sum below, which leaves the human's count out of the sum until this flag
  // is up.
  ok_btn_pressed_flag = true;
  ++caller_cnt;
  show_play();
  continue_calling(1);
  input_enabled = false;
  if (auto* t = text_of(YourTricksCntText)) t->color = plat::colors::yellow;
  show_call_sum();
  // Comes last, when the dialog's own state is settled. The exchange empties answer_ before the
  // call, so each prompt is answered once and a callback that prompts again does not lose its new
  // answer.
  if (answer_) std::exchange(answer_, nullptr)(your_tricks_cnt);
}

int CallingTricks::call_sum() const {
  // The human's count is a choice, not a call, until OK takes it.
  int sum = 0;
  for (plat::Object* obj : {WestTricksCntText, NorthTricksCntText, EastTricksCntText, ok_btn_pressed_flag ? YourTricksCntText : nullptr}) {
    const plat::Text* t = text_of(obj);
    if (!t) continue;
    int n = 0;
    const auto [end, err] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), n);
    // Only a text that is a number from end to end counts, so an empty text or "thinking ..." adds
    // nothing. With West at 3, North still thinking, East empty and the human confirmed at 4, the
    // sum is 7.
    if (err == std::errc{} && end == t->text.data() + t->text.size()) sum += n;
  }
  return sum;
}

void CallingTricks::show_call_sum() {
  set_text(CallSumText, "Calls so far: " + std::to_string(call_sum()) + " of 13");
}

void CallingTricks::close() {
  if (play_started) return;
  if (!ok_btn_pressed_flag) {
    if (msgBox) msgBox->show_msg_box("Error", "No. of tricks to be selected", 1);
    return;
  }
  // No message here: the human has called, and Play is either still waiting for other seats or the
  // press dates from before it was ready.
  if (!play_ready() || app().input().made_before(play_ready_at_)) return;
  play_started = true;
  scene().tweens().scale(object(), {0, 0, 0}, 1.0);
  if (gameControllerScript) gameControllerScript->startPlay();
}
