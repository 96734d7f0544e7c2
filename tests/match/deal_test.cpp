/*
 * Runs the game scene without a display and checks a deal from the shuffled pile to the last
 * trick: who gets which card, how long dealing takes at a given speed, when the human is asked,
 * and how a refused card is handled. Stored preferences go in before the scene loads, because the
 * match and its timings are set up from them. Tests on the shared fixture then start a new match
 * or continue a saved one, and wait on the controller's state with a time limit. Tests that
 * compare several seeds or speeds build a separate game for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "match/card_codes.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/typed_cards.h"
#include "table/last_hand.h"

namespace {

struct DealTest : ::testing::Test {
  support::HeadlessGame game;
  // Null until start_game has loaded the scene and found the controller, so a test that builds its
  // own game must not use it.
  GameControllerScript* gc = nullptr;

  void start_game() {
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    gc = game.find<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
  }
  // A saved match of one finished deal whose first deal began with `turn`, continued.
  void start_resumed(int turn) {
    // One finished game in the preferences is what brings up the question whether to continue.
    // Answering yes keeps the stored turn, and the last check makes sure that the requested seat
    // really begins.
    game.preset({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", turn}});
    start_game();
    ASSERT_TRUE(game.run_until([&] { return game.pressable("ContinueYesButton"); }, 2));
    ASSERT_TRUE(game.press("ContinueYesButton"));
    ASSERT_EQ(gc->state.turn, turn);
  }
};

TEST_F(DealTest, ANewMatchDealsFromWestFirst) {
  start_game();
  // A copy, so the comparisons after the deal do not depend on what dealing does to the pile.
  const std::vector<rules::Card> pile = gc->state.playingCards;
  ASSERT_EQ(pile.size(), 52u);
  EXPECT_EQ(gc->state.turn, 1);
  const auto hand = [&](rules::Seat s) -> const rules::Hand& { return gc->state.deal.hand(s); };
  // Cards go round one at a time as West, North, East, You. The human seat therefore gets pile
  // indexes 3, 7 and so on up to 51, and once it holds 13 cards the other hands are full too.
  ASSERT_TRUE(game.run_until([&] { return hand(rules::Seat::You).size() == 13; }, 20));
  EXPECT_EQ(hand(rules::Seat::West).front(), pile[0]);
  EXPECT_EQ(hand(rules::Seat::North).front(), pile[1]);
  EXPECT_EQ(hand(rules::Seat::East).front(), pile[2]);
  EXPECT_EQ(hand(rules::Seat::You).front(), pile[3]);
  EXPECT_EQ(hand(rules::Seat::You).back(), pile[51]);
  // The tag number is the card's index in the deal's hand, which is in dealing order, not its
  // place in the row, which is sorted by code.
  for (std::size_t k = 0; k < 13; ++k)
    EXPECT_EQ(gc->card_object(hand(rules::Seat::You)[k])->tag, "Card" + std::to_string(k));
  EXPECT_EQ(game.text_of("GameNoText"), "Game No:1");
}

TEST(MatchStart, TheFirstShuffleKeepsThePackAndAnInjectedSeedRepeatsIt) {
  // Builds a separate game for each seed and returns its deck as codes, so that two runs can be
  // compared.
  auto deck_of = [](std::uint64_t seed) {
    support::HeadlessGame g({.seed = seed, .prefs = nullptr});
    scenes::register_all(g.app());
    g.app().load(scenes::kGame);
    auto* ctl = g.find<GameControllerScript>();
    card_codes::Cards deck;
    for (const rules::Card c : ctl->state.deck) deck.push_back(c.code());
    EXPECT_EQ(ctl->state.playingCards, ctl->state.deck);
    // The card objects were made in the shuffled order.
    for (std::size_t i = 0; i + 1 < deck.size(); ++i)
      EXPECT_LT(ctl->getCardObject(deck[i])->id(), ctl->getCardObject(deck[i + 1])->id()) << deck[i];
    return deck;
  };
  const card_codes::Cards a = deck_of(5);
  // Sorting a copy and comparing it with the generated deck shows that the shuffle neither lost
  // nor doubled a card.
  card_codes::Cards sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, card_codes::GenerateDeck());
  EXPECT_EQ(a, deck_of(5));
  EXPECT_NE(a, deck_of(6));
}

TEST_F(DealTest, WithTurnZeroTheHumanSeatGetsTheFirstCardAndEastTheLast) {
  start_resumed(0);
  const std::vector<rules::Card> pile = gc->state.playingCards;
  const auto hand = [&](rules::Seat s) -> const rules::Hand& { return gc->state.deal.hand(s); };
  // Turn 0 makes the round You, West, North, East, so East's thirteenth card is the last of the
  // pile and the other hands are complete by then.
  ASSERT_TRUE(game.run_until([&] { return hand(rules::Seat::East).size() == 13; }, 20));
  EXPECT_EQ(hand(rules::Seat::You).front(), pile[0]);
  EXPECT_EQ(hand(rules::Seat::East).back(), pile[51]);
  EXPECT_EQ(hand(rules::Seat::West).size(), 13u);
  EXPECT_EQ(hand(rules::Seat::North).size(), 13u);
}

TEST_F(DealTest, AnimationSpeedSetsTheSixTimings) {
  struct Case {
    const char* name;
    std::optional<float> speed;
    // The base time in seconds that the six timings are multiples of. The rows fit 0.3 - 0.2 *
    // speed: 0.99 gives 0.3 - 0.198 = 0.102.
    double x;
  };
  // Never stored (the settings screen never opened): the settings screen's first-run speed, 0.99.
  for (const Case& c : {Case{"absent", std::nullopt, 0.102}, Case{"0", 0.0f, 0.3}, Case{"0.99", 0.99f, 0.102},
                        Case{"1", 1.0f, 0.1}}) {
    SCOPED_TRACE(c.name);
    support::HeadlessGame g;
    // An absent speed must leave the key unset, since storing 0 would select the slowest speed
    // instead.
    if (c.speed) g.preset({{"speedPref", *c.speed}});
    scenes::register_all(g.app());
    g.app().load(scenes::kGame);
    auto* ctl = g.find<GameControllerScript>();
    EXPECT_NEAR(ctl->distribution_delay, c.x, 1e-6);
    EXPECT_NEAR(ctl->card_throw_duration, c.x, 1e-6);
    EXPECT_NEAR(ctl->card_take_duration, 2 * c.x, 1e-6);
    EXPECT_NEAR(ctl->gap_between_distribution, c.x / 2, 1e-6);
    EXPECT_NEAR(ctl->delay_before_card_throw, 2 * c.x, 1e-6);
    EXPECT_NEAR(ctl->thinking_delay, 4 * c.x, 1e-6);
  }
}

TEST_F(DealTest, PlayFirstOnANewDeviceDealsAtTheSettingsFirstRunSpeedAndVolumeAndStoresNoSetting) {
  start_game();
  ASSERT_TRUE(game.run_until([&] { return game.pressable("CallOkButton"); }, 20));
  EXPECT_LT(game.app().now(), 4.0);  // about 3.5 s at speed 0.99; the slowest speed takes 7.8 s
  // Without this the loop below would pass on a game that played no sound at all.
  ASSERT_FALSE(game.audio().played.empty());
  for (const auto& sound : game.audio().played) EXPECT_FLOAT_EQ(sound.volume, 0.9f) << sound.name;
  game.step();
  // The first-run values are used for the deal without being written to the preferences.
  for (const char* key : {"volumePref", "speedPref", "NEG_FLAG", "NO_OF_TRICKS_FOR_NEG"})
    EXPECT_FALSE(game.stored().values.contains(key)) << key;
  EXPECT_EQ(std::get<int>(game.stored().values.at("FirstPlay")), 1);
}

TEST_F(DealTest, TheDistributionTakesFiftyTwoGapsPlusTheLastFlight) {
  game.preset({{"speedPref", 0.0f}});  // gaps of 0.15 s, whole frames: a wait resumes on a frame
  start_game();  // West begins, so the 52nd card is the human seat's
  const double started = game.app().now();
  const double gap = gc->gap_between_distribution, flight = gc->distribution_delay;
  // Taken before any card is dealt. As the pile's last card, its landing marks the end of the
  // whole distribution.
  plat::Object* last = gc->card_object(gc->state.playingCards.back());
  ASSERT_TRUE(game.run_until([&] { return gc->state.deal.hand(rules::Seat::You).size() == 13; }, 20));
  // At speed 0 this is 52 * 0.15 = 7.8 s, counted to the moment the last card joins the hand. Its
  // flight of 0.3 s comes on top, giving 8.1 s for the second check.
  EXPECT_NEAR(game.app().now() - started, 52 * gap, 2 * game.app().delta());
  auto codes = typed_cards::codes(gc->state.deal.hand(rules::Seat::You));
  std::sort(codes.begin(), codes.end());
  // The card's rank among the sorted codes decides its place in the row. Rank 0 lies at x = -7.6
  // and z = 13, rank 12 at x = 5 and z = 1.
  const float i = static_cast<float>(std::find(codes.begin(), codes.end(), last->name) - codes.begin());
  const plat::Vec3 target{1.05f * i - 7.6f, -4, 13 - i};
  // The comparison is exact, so it waits for the end of the flight and not for a card that is
  // merely close.
  ASSERT_TRUE(game.run_until([&] { return last->transform.position == target; }, 5));
  EXPECT_NEAR(game.app().now() - started, 52 * gap + flight, 2 * game.app().delta());
}

TEST_F(DealTest, AViewerLeftOpenFromTheLastDealHoldsTheHumanLeadToo) {
  start_resumed(0);
  // East takes the last card: the deal is out and the call dialog open.
  ASSERT_TRUE(game.run_until([&] { return gc->state.deal.hand(rules::Seat::East).size() == 13; }, 20));
  gc->play_hold().hold(LastHand::kHoldReason);  // the last-trick viewer is still open
  // Called directly, in place of answering the call dialog. With turn 0 the human leads, so
  // input_enabled alone tells whether the hold is respected.
  gc->startPlay();
  game.run_for(0.5);
  EXPECT_FALSE(gc->input_enabled());
  gc->play_hold().release(LastHand::kHoldReason);
  // Releasing the same reason is enough: the waiting lead goes on by itself, with no second call
  // to startPlay.
  game.run_for(0.25);
  EXPECT_TRUE(gc->input_enabled());
}

// The whole deal for each seat that begins it, the human seat played by taps on allowed cards.
class WholeDealTest : public DealTest, public ::testing::WithParamInterface<int> {};

// The parameter is the stored turn: 0 begins with the human seat, 1 with West, then North and
// East.
TEST_P(WholeDealTest, ThirteenTricksAreThrownTakenAndShown) {
  start_resumed(GetParam());
  Autoplayer human(42);
  const bool finished = game.run_until(
      [&] {
        // Called on each check of the condition. It has to keep acting, because the deal stands
        // still whenever the human seat is asked.
        human.act(game.app());
        return gc->end_game_flag;
      },
      400);
  ASSERT_TRUE(finished);
  const rules::Deal& deal = gc->state.deal;
  EXPECT_TRUE(deal.over());
  EXPECT_EQ(game.log_count("plyare="), 52u);
  EXPECT_EQ(deal.taken(rules::Seat::You) + deal.taken(rules::Seat::West) + deal.taken(rules::Seat::North) +
                deal.taken(rules::Seat::East),
            13);
  EXPECT_EQ(gc->state.nxt_deck.size(), 52u);
  // The seat texts have the form (a/b), and only the second number is compared here, with the
  // tricks that seat has taken.
  const std::regex seat_text(R"(\((\d+)/(\d+)\))");
  const std::pair<const char*, int> seats[] = {{"YourPits", deal.taken(rules::Seat::You)},
                                               {"WestPits", deal.taken(rules::Seat::West)},
                                               {"NorthPits", deal.taken(rules::Seat::North)},
                                               {"EastPits", deal.taken(rules::Seat::East)}};
  for (const auto& [name, taken] : seats) {
    std::smatch m;
    const std::string text = game.text_of(name);
    ASSERT_TRUE(std::regex_match(text, m, seat_text)) << name << ": " << text;
    EXPECT_EQ(std::stoi(m[2]), taken) << name;
  }
  EXPECT_EQ(gc->state.no_of_games, 2);  // one saved deal plus this one
}

INSTANTIATE_TEST_SUITE_P(EachStartingSeat, WholeDealTest, ::testing::Values(0, 1, 2, 3));

TEST_F(DealTest, ARefusedCardShowsTheMessageAndPlaysNothing) {
  start_resumed(0);  // the human leads the first trick, then follows in the second
  Autoplayer human(3);
  // Play until the human is to follow a suit it holds.
  bool found = false;
  std::string wrong;
  ASSERT_TRUE(game.run_until(
      [&] {
        // An empty board is a lead, where no card is refused, so only turns with a card already on
        // the board are searched.
        if (gc->input_enabled() && !gc->state.board.empty()) {
          for (const rules::Card c : gc->state.deal.hand(rules::Seat::You))
            if (!gc->state.deal.may_play(c)) {
              wrong = c.code();
              found = true;
            }
          // Returning before act leaves the human's turn open and the refusable card still in the
          // hand for the tap below.
          if (found) return true;
        }
        human.act(game.app());
        // The run also stops when the deal ends without such a position, which is why found is
        // checked separately afterwards.
        return gc->end_game_flag;
      },
      400));
  ASSERT_TRUE(found) << "no deal position with a refusable card";
  plat::Object* card = gc->getCardObject(wrong);
  const std::size_t before = gc->state.board.size();
  // Lets running movements finish first, so that the tap lands where the card has come to rest.
  game.run_until([&] { return game.scene().tweens().active() == 0; }, 2);
  game.tap(card->world_position());
  EXPECT_TRUE(game.log_has("Card=" + wrong));
  EXPECT_EQ(game.text_of("msgBoxDetail"), "Wrong Card Selected");
  EXPECT_EQ(game.text_of("msgBoxTitle"), "Error");
  game.run_for(1);
  EXPECT_EQ(gc->state.board.size(), before);
  EXPECT_TRUE(gc->input_enabled());
}

}  // namespace
