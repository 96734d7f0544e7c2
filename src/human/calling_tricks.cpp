#include "human/calling_tricks.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "human/msg_box.h"
#include "match/game_controller.h"
#include "match/utils.h"
#include "players/classic.h"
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

void CallingTricks::Open(int turn) {
  ok_btn_pressed_flag = false;
  play_started = false;
  caller_cnt = 0;
  play_was_ready_ = false;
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
  if (turn == 0) {
    prompt_human();
    return;
  }
  // Seat numbers are one more than seat indexes.
  start_reveal(turn == 1 ? 2 : turn == 2 ? 3 : 4);
}

plat::Sequence CallingTricks::update_tricks_text(plat::Object* txt, int tricks_cnt, int player) {
  set_text(txt, "thinking ...");
  co_await plat::seconds(gameControllerScript ? gameControllerScript->thinking_delay : 0.0);
  set_text(txt, std::to_string(tricks_cnt));
  seat_called(player);
}

plat::Sequence CallingTricks::reveal_expert_call(plat::Object* txt, int player) {
  GameControllerScript& gc = *gameControllerScript;
  set_text(txt, "thinking ...");
  const rules::Seat seat = rules::seat_of_number(player);
  expert::CallTicket ticket = gc.ask_expert_call(seat);
  co_await plat::seconds(gc.thinking_delay);
  co_await GameControllerScript::answered(ticket);
  // Only a newer request drops one; the rule lists stand in.
  const int call = ticket.ready() ? ticket.get().call : players::classic_call(gc.state.deal, seat);
  gc.state.deal.set_call(seat, call);
  set_text(txt, std::to_string(call));
  seat_called(player);
}

void CallingTricks::seat_called(int player) {
  show_call_sum();
  ++caller_cnt;
  show_play();
  continue_calling(player);
}

void CallingTricks::continue_calling(int player) {
  app().log().write("con calling=" + std::to_string(player));
  if (caller_cnt > 3) return;
  const int next = player >= 4 ? 1 : player + 1;
  if (next == 1) {
    prompt_human();
  } else {
    start_reveal(next);
  }
}

void CallingTricks::start_reveal(int player) {
  if (!gameControllerScript) return;
  GameControllerScript& gc = *gameControllerScript;
  const int seat = player == 2 || player == 3 ? player : 4;
  plat::Object* const texts[] = {WestTricksCntText, NorthTricksCntText, EastTricksCntText};
  if (gc.is_expert(rules::seat_of_number(seat))) {
    start_sequence(reveal_expert_call(texts[seat - 2], seat));
    return;
  }
  start_sequence(update_tricks_text(texts[seat - 2], gc.state.deal.call(rules::seat_of_number(seat)), seat));
}

void CallingTricks::prompt_human() {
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
  if (ready && !play_was_ready_) play_ready_at_ = app().frame_count();
  play_was_ready_ = ready;
  if (auto* play = CallCloseButton ? CallCloseButton->get<plat::Button>() : nullptr) play->interactable = ready;
}

bool CallingTricks::play_ready() const {
  if (!gameControllerScript) return true;
  for (const rules::Seat player : rules::kSeats)
    if (gameControllerScript->is_expert(player)) return caller_cnt >= 4;
  return true;
}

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
  int call = pairs && two >= 1 && two <= kMaxCall ? two : d;
  last_digit_ = d;
  last_digit_at_ = app().now();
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
  if (!input_enabled) return;
  your_tricks_cnt = std::clamp(n, 1, kMaxCall);
  show_your_count();
}

void CallingTricks::ok_btn_pressed() {
  if (!taking_call()) return;
  ok_btn_pressed_flag = true;
  ++caller_cnt;
  show_play();
  continue_calling(1);
  input_enabled = false;
  // The call is what the player saw; the counter stands in only if the text is not a number.
  int shown = your_tricks_cnt;
  if (auto* t = text_of(YourTricksCntText)) {
    const std::string& s = t->text;
    int parsed = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (err == std::errc{} && end == s.data() + s.size()) shown = parsed;
    t->color = plat::colors::yellow;
  }
  if (gameControllerScript) gameControllerScript->state.deal.set_call(rules::Seat::You, shown);
  show_call_sum();
}

int CallingTricks::call_sum() const {
  // The human's count is a choice, not a call, until OK takes it.
  int sum = 0;
  for (plat::Object* obj : {WestTricksCntText, NorthTricksCntText, EastTricksCntText, ok_btn_pressed_flag ? YourTricksCntText : nullptr}) {
    const plat::Text* t = text_of(obj);
    if (!t) continue;
    int n = 0;
    const auto [end, err] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), n);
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
  if (!play_ready() || app().input().made_before(play_ready_at_)) return;
  play_started = true;
  scene().tweens().scale(object(), {0, 0, 0}, 1.0);
  if (!gameControllerScript) return;
  gameControllerScript->startPlay();
  gameControllerScript->update_pit_texts();
}
