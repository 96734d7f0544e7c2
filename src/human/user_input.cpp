#include "human/user_input.h"

#include <algorithm>

#include "human/msg_box.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "match/card_codes.h"
#include "match/utils.h"
#include "table/card_components.h"

void UserInput::awake() {
  gameControllerScript = scene().find<GameControllerScript>();
  utils = scene().find<Utils>();
  msgBox = scene().find<MsgBox>();
}

void UserInput::update() {
  if (!gameControllerScript || !app().input().pointer_went_down() || !gameControllerScript->input_enabled) return;
  plat::Object* hit = scene().hit_test(app().input().pointer_world());
  if (!hit) return;
  // Only the touched card itself, face up in the current hand: a card on the table or of an
  // earlier deal keeps an old slot tag and would otherwise offer whichever hand card shares it.
  const CardList& hand = gameControllerScript->yourCards;
  if (std::find(hand.begin(), hand.end(), hit) == hand.end()) return;
  const Selectable* face = hit->get<Selectable>();
  if (!face || !face->faceup) return;
  app().log().write("touched slot " + hit->tag);
  after_my_play(hit);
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
