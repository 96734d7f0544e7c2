#include "human/user_input.h"

#include "human/msg_box.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "match/card_codes.h"
#include "rules/follow.h"

namespace {
constexpr int kSlots = 13;
}

void UserInput::awake() {
  gameControllerScript = scene().find<GameControllerScript>();
  msgBox = scene().find<MsgBox>();
}

void UserInput::update() {
  if (!gameControllerScript || !app().input().pointer_went_down() || !gameControllerScript->input_enabled) return;
  const plat::Object* hit = scene().hit_test(app().input().pointer_world());
  if (!hit) return;
  for (int i = 0; i < kSlots; ++i) {
    const std::string tag = "Card" + std::to_string(i);
    if (hit->tag != tag) continue;
    app().log().write("touched slot " + tag);
    // The slot tag names a card of the hand, which is not always the object touched: a card of
    // an earlier deal may still carry it. A copy, as the throw takes the card out of the hand.
    const CardList hand = gameControllerScript->state.seats[0].hand;
    for (plat::Object* card : hand)
      if (card->tag == tag) after_my_play(card);
  }
}

void UserInput::after_my_play(plat::Object* g) {
  if (!g || !gameControllerScript) return;
  app().log().write("Card=" + g->name);
  if (!gameControllerScript->input_enabled || !validate_card(g->name)) {
    if (msgBox) msgBox->show_msg_box("Error", "Wrong Card Selected", 1);
    return;
  }
  gameControllerScript->input_enabled = false;
  gameControllerScript->play_human_card(g->name);
}

bool UserInput::validate_card(const std::string& card_name) const {
  if (!gameControllerScript) return false;
  const GameControllerScript& gc = *gameControllerScript;
  const std::optional<rules::Card> card = rules::Card::parse(card_name);
  return card && rules::validate_card(card_codes::set_of(GameControllerScript::names_of(gc.state.seats[0].hand)),
                                      gc.state.board, gc.state.round_color, *card);
}
