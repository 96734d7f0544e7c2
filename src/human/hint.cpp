#include "human/hint.h"

#include <cmath>

#include "human/calling_tricks.h"
#include "human/user_input.h"
#include "match/game_controller.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "table/last_hand.h"

namespace {
// The glow shows this much around the card.
constexpr float kGlowMargin = 0.09f;
constexpr plat::Vec3 kShown{1, 1, 1};
constexpr plat::Vec3 kHidden{0, 0, 0};

void show(plat::Object* o, bool on) {
  if (o) o->transform.scale = on ? kShown : kHidden;
}

template <class Decision>
bool answered(const expert::Ticket<Decision>& t) {
  if (GameControllerScript::search_within_frame) t.wait();
  return t.ready();
}
}  // namespace

void Hint::start() {
  gc_ = scene().find<GameControllerScript>();
  calls_ = scene().find<CallingTricks>();
  input_ = scene().find<UserInput>();
  clear();
  show(button, false);
}

bool Hint::human_to_call() const { return calls_ && calls_->input_enabled; }

bool Hint::human_to_play() const {
  if (!gc_ || !gc_->human_turn_shows() || gc_->state.seat(1).hand.empty()) return false;
  // The flag stays up a moment after the human's card; the seat must really be the one to play.
  return expert::read_facts(gc_->knowledge_of(1)).to_play == 0;
}

void Hint::ask() {
  if (human_to_call()) {
    if (!call_.ready() && !call_.dropped()) return;
    call_ = gc_->ask_expert_call(1);
  } else if (human_to_play()) {
    if (!card_.ready() && !card_.dropped()) return;
    card_ = gc_->ask_expert_card(1);
  } else {
    return;
  }
  show_reason("thinking ...");
  start_sequence(run_frames_until_shown());
}

plat::Sequence Hint::run_frames_until_shown() {
  // A shown answer empties its ticket.
  co_await plat::until([this] { return call_.dropped() && card_.dropped(); });
}

void Hint::update() {
  const bool calling = human_to_call(), playing = !calling && human_to_play();
  show(button, calling || playing);
  if (!calling && !playing) {
    // Under the last-trick viewer the turn is still the human's: the hint waits for it to close.
    if (gc_ && gc_->lastHand && gc_->lastHand->took_input) return;
    if (!marked_.empty() || (reason_text && reason_text->transform.scale.x != 0)) clear();
    return;
  }
  if (calling && answered(call_)) {
    const expert::CallDecision& d = call_.get();
    calls_->set_your_count(d.call);
    show_reason("Call " + std::to_string(d.call) + ": " + std::string(expert::reason_text(d.reason)));
    call_ = {};
  }
  if (playing && answered(card_)) {
    const expert::CardDecision& d = card_.get();
    marked_ = d.card.code();
    // Enter plays what the hint names.
    if (input_) input_->focus_card(gc_->getCardObject(marked_));
    show_reason(expert::reason_text(d.reason));
    card_ = {};
  }
  // The glow follows the card as it lifts under the pointer.
  const plat::Object* card = marked_.empty() ? nullptr : gc_->getCardObject(marked_);
  if (!card || !glow) return;
  const auto* face = card->get<plat::Picture>();
  auto* pic = glow->get<plat::Picture>();
  if (!face || !pic) return;
  const float size = std::fabs(card->transform.scale.y);  // the card size setting's
  pic->width = face->width * size + 2 * kGlowMargin;
  pic->height = face->height * size + 2 * kGlowMargin;
  pic->order = face->order;
  const plat::Vec3 at = card->world_position();
  glow->transform.position = {at.x, at.y, at.z + 0.5f};
  show(glow, true);
}

void Hint::show_reason(std::string_view words) {
  if (!reason_text) return;
  if (auto* t = reason_text->get<plat::Text>()) t->text = "Hint: " + std::string(words);
  show(reason_text, true);
}

void Hint::clear() {
  card_ = {};
  call_ = {};
  marked_.clear();
  show(glow, false);
  show(reason_text, false);
}
