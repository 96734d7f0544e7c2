#include "human/user_input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "human/msg_box.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "match/card_codes.h"
#include "rules/follow.h"
#include "shell/arrangement.h"
#include "shell/table_settings.h"
#include "table/card_components.h"

namespace {
// Grey enough to read as out of play, light enough that the face stays legible.
constexpr plat::Color kRefusedTint{150, 150, 150, 255};
constexpr float kHoverLift = 0.22f;
// The ring's line, just outside the card's edge.
constexpr float kRingLine = 0.06f;

const char* suit_word(rules::Suit s) {
  switch (s) {
    case rules::Suit::Clubs: return "clubs";
    case rules::Suit::Diamonds: return "diamonds";
    case rules::Suit::Hearts: return "hearts";
    case rules::Suit::Spades: return "spades";
  }
  return "";
}
}  // namespace

void UserInput::awake() {
  gameControllerScript = scene().find<GameControllerScript>();
  msgBox = scene().find<MsgBox>();
  // A turn lays the hand out afresh, without the lift.
  if (auto* a = arrangement::of(scene())) a->follow([this] { lifted_ = nullptr; });
}

void UserInput::update() {
  show_playable();
  // A dialog that holds the table takes the keys; its panel already takes the presses. The focus
  // stays where it was, for when it closes.
  if (gameControllerScript && gameControllerScript->play_hold().held()) {
    drop_lift();
    place_focus_ring();
    return;
  }
  take_keys();
  lift_hovered();
  place_focus_ring();
  if (!gameControllerScript || !app().input().pointer_went_down() || !gameControllerScript->input_enabled()) return;
  if (!meant_for_this_turn(app().input().press_seen())) return;
  plat::Object* hit = scene().hit_test(app().input().pointer_world());
  if (!hit) return;
  // Only the touched card itself, face up in the current hand: a card on the table or of an
  // earlier deal keeps an old slot tag and would otherwise offer whichever hand card shares it.
  if (!in_hand(hit)) return;
  const Selectable* face = hit->get<Selectable>();
  if (!face || !face->faceup) return;
  app().log().write("touched slot " + hit->tag);
  after_my_play(hit);
}

void UserInput::after_my_play(plat::Object* g) {
  if (!g || !gameControllerScript) return;
  app().log().write("Card=" + g->name);
  if (!gameControllerScript->input_enabled() || !validate_card(g->name)) {
    if (msgBox) msgBox->show_msg_box("Error", "Wrong Card Selected", 1, refusal_reason());
    buzz_refusal();
    return;
  }
  drop_lift();
  gameControllerScript->play_human_card(*rules::Card::parse(g->name));
}

void UserInput::buzz_refusal() {
  const std::shared_ptr<plat::Vibrator>& vibrator = app().services().vibrator;
  if (vibrator && table_settings::is_on(app(), table_settings::kVibrateOnRefusal))
    vibrator->vibrate(table_settings::kRefusalVibrationMs);
}

bool UserInput::validate_card(const std::string& card_name) const {
  if (!gameControllerScript) return false;
  const GameControllerScript& gc = *gameControllerScript;
  const std::optional<rules::Card> card = rules::Card::parse(card_name);
  return card && gc.human_may_play(*card);
}

std::string UserInput::refusal_reason() const {
  if (!gameControllerScript || !gameControllerScript->input_enabled()) return "";
  const std::optional<rules::Suit> led = gameControllerScript->state.deal.led_suit();
  return led ? std::string("You must follow ") + suit_word(*led) + "." : "";
}

void UserInput::show_playable() {
  if (!gameControllerScript) return;
  // Only while the human is asked for a card: the rest of the time the hand shows as it always has.
  const bool dim = gameControllerScript->human_turn_shows() && table_settings::is_on(app(), table_settings::kShowPlayable);
  for (plat::Object* card : hand_cards()) {
    plat::Picture* pic = card ? card->get<plat::Picture>() : nullptr;
    if (!pic) continue;
    const plat::Color want = dim && !validate_card(card->name) ? kRefusedTint : plat::colors::white;
    if (pic->tint != want) pic->tint = want;
  }
}

bool UserInput::meant_for_this_turn(std::int64_t seen) const {
  return seen >= gameControllerScript->card_input().on_since();
}

bool UserInput::turn_on_view() const {
  return gameControllerScript && gameControllerScript->human_turn_shows() && !gameControllerScript->play_hold().held();
}

void UserInput::focus_card(plat::Object* card) {
  if (!gameControllerScript || !card || !in_hand(card)) return;
  focus_ = card;
  focus_turn_ = gameControllerScript->card_input().turns();
  // Shown at once: what marks the card this frame finds it where the focus puts it.
  lift_hovered();
  place_focus_ring();
}

std::vector<plat::Object*> UserInput::hand_cards() const {
  return gameControllerScript->objects_of(gameControllerScript->state.deal.hand(rules::Seat::You));
}

bool UserInput::in_hand(const plat::Object* card) const {
  const std::optional<rules::Card> c = card ? rules::Card::parse(card->name) : std::nullopt;
  return c && gameControllerScript->state.deal.hand(rules::Seat::You).contains(*c) &&
         gameControllerScript->card_object(*c) == card;
}

void UserInput::drop_lift() {
  if (lifted_ && gameControllerScript && in_hand(lifted_)) lifted_->transform.position.y -= kHoverLift;
  lifted_ = nullptr;
}

std::vector<plat::Object*> UserInput::focus_row() const {
  std::vector<plat::Object*> row;
  const bool only_playable = table_settings::is_on(app(), table_settings::kShowPlayable);
  for (plat::Object* card : hand_cards()) {
    const Selectable* face = card ? card->get<Selectable>() : nullptr;
    if (face && face->faceup && (!only_playable || validate_card(card->name))) row.push_back(card);
  }
  std::sort(row.begin(), row.end(),
            [](const plat::Object* a, const plat::Object* b) { return a->transform.position.x < b->transform.position.x; });
  return row;
}

void UserInput::take_keys() {
  if (!gameControllerScript) return;
  const plat::Input& in = app().input();
  // The pointer takes the lift back only by moving: a pointer left resting over the window does not.
  if (in.pointer_moved()) keyboard_ = false;
  if (!gameControllerScript->input_enabled()) return;
  // Each turn starts afresh; a dialog that took the input meanwhile leaves the focus where it was.
  if (focus_turn_ != gameControllerScript->card_input().turns()) {
    focus_turn_ = gameControllerScript->card_input().turns();
    focus_ = nullptr;
  }
  std::vector<plat::Object*> row = focus_row();
  if (row.empty()) return;
  auto at = std::find(row.begin(), row.end(), focus_);
  // The focus starts on the first playable card from the left, and comes back there if its card went.
  if (at == row.end()) {
    std::vector<plat::Object*> playable;
    for (plat::Object* card : row)
      if (validate_card(card->name)) playable.push_back(card);
    focus_ = playable.empty() ? row.front() : playable.front();
    at = std::find(row.begin(), row.end(), focus_);
  }
  for (const plat::KeyPress& k : in.keys()) {
    if (!meant_for_this_turn(k.seen)) continue;
    if (k.key == plat::Key::left && at != row.begin()) focus_ = *--at;
    if (k.key == plat::Key::right && at + 1 != row.end()) focus_ = *++at;
    if (k.key == plat::Key::left || k.key == plat::Key::right) keyboard_ = true;
    if (k.key == plat::Key::enter || k.key == plat::Key::space) {
      after_my_play(focus_);
      return;
    }
  }
}

void UserInput::lift_hovered() {
  if (!gameControllerScript) return;
  // Looked for with the lift undone, so the card's own lower edge does not drop it again.
  drop_lift();
  plat::Object* hit = nullptr;
  if (turn_on_view() && keyboard_) {
    hit = focus_;
  } else if (turn_on_view() && app().input().pointer_hovering()) {
    hit = scene().hit_test(app().input().pointer_world());
    const Selectable* face = hit ? hit->get<Selectable>() : nullptr;
    if (!face || !face->faceup || !in_hand(hit) || !validate_card(hit->name)) hit = nullptr;
  }
  if (!hit) return;
  hit->transform.position.y += kHoverLift;
  lifted_ = hit;
}

void UserInput::place_focus_ring() {
  if (!focus_ring) return;
  const plat::Object* card = turn_on_view() && keyboard_ && focus_ && in_hand(focus_) ? focus_ : nullptr;
  const plat::Picture* face = card ? card->get<plat::Picture>() : nullptr;
  if (!face) {
    focus_ring->transform.scale = {0, 0, 0};
    return;
  }
  // Sized every frame: the card size setting may change under it.
  const float w = face->width * std::fabs(card->transform.scale.x), h = face->height * std::fabs(card->transform.scale.y);
  const plat::Vec3 at = card->world_position();
  focus_ring->transform.position = {at.x, at.y, at.z - 0.5f};  // just over its own card
  focus_ring->transform.scale = {1, 1, 1};
  struct Side {
    float x, y, width, height;
  };
  const Side sides[] = {{0, (h + kRingLine) / 2, w + 2 * kRingLine, kRingLine},
                        {0, -(h + kRingLine) / 2, w + 2 * kRingLine, kRingLine},
                        {-(w + kRingLine) / 2, 0, kRingLine, h},
                        {(w + kRingLine) / 2, 0, kRingLine, h}};
  const std::vector<plat::Object*>& parts = focus_ring->children();
  for (std::size_t i = 0; i < parts.size() && i < std::size(sides); ++i) {
    parts[i]->transform.position = {sides[i].x, sides[i].y, 0};
    if (auto* line = parts[i]->get<plat::Image>()) {
      line->width = sides[i].width;
      line->height = sides[i].height;
      line->order = face->order;
    }
  }
}
