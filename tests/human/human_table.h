#pragma once
// A small game scene holding the human seat's parts: the call dialog, the message box, the card
// touches and a match controller whose own start-up is left out, so a test sets its fields.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "human/calling_tricks.h"
#include "human/msg_box.h"
#include "human/user_input.h"
#include "match/game_controller.h"
#include "platform/core/ui.h"
#include "scenes/game_parts.h"
#include "shell/sound_manager.h"
#include "support/headless_game.h"
#include "support/typed_cards.h"
#include "table/card_components.h"

namespace human_test {

struct QuietController : GameControllerScript {
  void start() override {}
};

struct HumanTable : ::testing::Test {
  explicit HumanTable(support::GameOptions options = {}) : game(std::move(options)) {}
  support::HeadlessGame game;
  QuietController* gc = nullptr;
  CallingTricks* dialog = nullptr;
  MsgBox* box = nullptr;

  void SetUp() override {
    game.app().register_scene(0, "table", [this](plat::Scene& s) {
      gc = &s.create("GameController").add<QuietController>();
      s.create("SoundManager").add<SoundManagerScript>();
      gc->cardTemplate = &build_card_template(s);
      gc->flipper = gc->cardTemplate->get<Flipper>();
      for (auto [field, name] : {std::pair{&gc->YourPits, "YourPits"}, {&gc->WestPits, "WestPits"},
                                 {&gc->NorthPits, "NorthPits"}, {&gc->EastPits, "EastPits"}}) {
        *field = &s.create(name);
        (*field)->add<plat::Text>();
      }
      dialog = &build_call_dialog(s);
      connect_call_dialog(*gc, *dialog);
      box = &build_msg_box(s);
      add_human_input(s);
    });
    game.app().load(0);
    gc->soundManagerScript = game.find<SoundManagerScript>();
    gc->state.turn = 0;
  }

  // A card of the human hand, dealt k-th, lying at x on the hand row.
  plat::Object& hand_card(const std::string& code, int k, float x) {
    plat::Object& card = table_card(code, {x, -4, 13.0f - static_cast<float>(k)});
    card.tag = "Card" + std::to_string(k);
    rules::Hand hand = gc->state.deal.hand(rules::Seat::You);
    hand.push_back(typed_cards::card(code));
    gc->state.deal.set_hand(rules::Seat::You, hand);
    return card;
  }
  plat::Object& table_card(const std::string& code, plat::Vec3 at) {
    plat::Object& card = game.scene().clone(*gc->cardTemplate, at);
    card.name = code;
    gc->card_objects[static_cast<std::size_t>(typed_cards::card(code).face_index())] = &card;
    return card;
  }
  // The trick the human seat is to play to, East's card last; the hand stays as it is.
  void trick_to_follow(const std::vector<std::string>& entries) {
    const rules::Board board = typed_cards::board(entries);
    std::array<rules::Hand, 4> hands{};
    hands[0] = gc->state.deal.hand(rules::Seat::You);
    gc->state.deal = rules::Deal::under_way(hands, {}, board, {}, rules::Seat::You);
    gc->state.board = board;
  }
  // The human's hand as its card objects, in the order dealt.
  std::vector<plat::Object*> hand_objects() { return gc->objects_of(gc->state.deal.hand(rules::Seat::You)); }

  float shown_scale(const std::string& name) { return game.named(name)->transform.scale.x; }
  bool log_has(const std::string& part) { return game.log_has(part); }
};

}  // namespace human_test
