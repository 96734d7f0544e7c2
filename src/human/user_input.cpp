#include "human/user_input.h"

#include "human/msg_box.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "match/card_codes.h"
#include "match/utils.h"

namespace {
constexpr int kSlots = 13;
}

void UserInput::awake() {
  gameControllerScript = scene().find<GameControllerScript>();
  utils = scene().find<Utils>();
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
    const CardList hand = gameControllerScript->yourCards;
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
  gameControllerScript->start_sequence(gameControllerScript->throw_card_on_board(1, g->name, 0));
}

bool UserInput::validate_card(const std::string& card_name) const {
  if (!gameControllerScript) return false;
  const GameControllerScript& gc = *gameControllerScript;
  return card_codes::validate_card(GameControllerScript::names_of(gc.yourCards), gc.cardsOnBoard, gc.round_color,
                              card_name);
}
