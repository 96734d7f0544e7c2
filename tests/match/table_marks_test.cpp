// The table's marks through the real game scene: the seat to play, the card that led, the trick under
// way, the seats' match totals and the one-time note on "(call/taken)".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "prefs/keys.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/play_deals.h"
#include "table/legend.h"

namespace {

const std::array<std::string, 4> kSeatNames = {"Your", "West", "North", "East"};

// The seat whose turn mark shows, 1..4; 0 with none; -1 with more than one.
int marked_seat(support::HeadlessGame& game) {
  int marked = 0;
  for (int i = 0; i < 4; ++i)
    if (!game.text_of(kSeatNames[static_cast<std::size_t>(i)] + "TurnMarker").empty()) marked = marked ? -1 : i + 1;
  return marked;
}

// Hears each throw, and what the table showed at that moment.
struct ThrowWatch : MatchObserver {
  support::HeadlessGame* game = nullptr;
  GameControllerScript* gc = nullptr;
  std::vector<int> throwers;
  std::string fault;
  void on_throw(rules::Seat seat, rules::Card thrown, int) override {
    const int player = rules::number_of(seat);
    const std::string card = thrown.code();
    throwers.push_back(player);
    if (const int marked = marked_seat(*game); marked != player)
      fault = card + " of seat " + std::to_string(player) + " thrown with seat " + std::to_string(marked) + " marked";
    // The trick of the card just thrown.
    const std::string trick = "Trick " + std::to_string((gc->state.plays.size() - 1) / 4 + 1) + " of 13";
    if (const std::string shown = game->text_of("TrickText"); shown != trick)
      fault = card + " thrown under \"" + shown + "\", not " + trick;
  }
};

struct ObserverScope {
  explicit ObserverScope(MatchObserver* o) { GameControllerScript::observer = o; }
  ~ObserverScope() { GameControllerScript::observer = nullptr; }
};

struct TableMarks : ::testing::Test {
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;
  Autoplayer human{5};

  void open_table() {
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    game.step();
    gc = game.find<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
  }
};

TEST_F(TableMarks, TheTurnMarkFollowsTheSeatToPlayAndTheTrickCountGoesUpToThirteen) {
  open_table();
  ThrowWatch watch;
  watch.game = &game;
  watch.gc = gc;
  ObserverScope scope(&watch);
  // The marked seats frame by frame, each run of one seat once; a trick's end shows none.
  std::vector<int> marks;
  std::string fault;
  bool calling_seen = false;
  ASSERT_TRUE(game.run_until(
      [&] {
        const int m = marked_seat(game);
        if (m < 0) fault = "two seats marked at once";
        if (marks.empty() || marks.back() != m) marks.push_back(m);
        const plat::Object& call_dialog = *game.named("CallDialog");
        if (game.scene().tweens().resting(call_dialog, plat::TweenKind::scale).x > 0) {
          calling_seen = true;
          if (!game.text_of("TrickText").empty()) fault = "a trick count while calling";
        }
        human.act(game.app());
        return gc->end_game_flag;
      },
      400));
  EXPECT_TRUE(calling_seen);
  EXPECT_EQ(fault, "");
  EXPECT_EQ(watch.fault, "");
  ASSERT_EQ(watch.throwers.size(), 52u);
  std::vector<int> marked_in_turn;
  for (int m : marks)
    if (m > 0) marked_in_turn.push_back(m);
  EXPECT_EQ(marked_in_turn, watch.throwers) << "each seat is marked from its turn until its card goes";
  EXPECT_EQ(marked_seat(game), 0) << "no seat to play once the deal is over";
  EXPECT_EQ(game.text_of("TrickText"), "");
}

// The mark stays on the led card's outer edge at either card size (a Large card is 1.25 times as long).
class LeadMark : public TableMarks, public ::testing::WithParamInterface<int> {};

TEST_P(LeadMark, SitsOnTheLedCardUntilTheTrickIsCollected) {
  const int card_size = GetParam();
  const float half_length = card_size == 1 ? 0.875f : 0.7f;
  game.preset({{"CARD_SIZE", card_size}});
  open_table();
  const plat::Image* badge = game.named("LedMarker")->get<plat::Image>();
  ASSERT_NE(badge, nullptr);
  std::string fault;
  std::vector<std::string> leads_marked;
  ASSERT_TRUE(game.run_until(
      [&] {
        human.act(game.app());
        if (!badge->visible) return gc->end_game_flag;
        if (gc->state.board.empty()) {
          fault = "a lead mark with no card on the table";
          return true;
        }
        const plat::Object* led = gc->getCardObject(gc->state.board[0].card.code());
        const plat::Vec3 card = led->world_position(), mark = game.named("LedMarker")->world_position();
        // On the card's outer edge: its long side runs across the seat's line.
        const float along = std::fabs(mark.x - card.x) + std::fabs(mark.y - card.y);
        // A card on its way to the winner's pile no longer has the mark on its edge.
        if (std::fabs(along - half_length) > 1e-3f || (mark.x != card.x && mark.y != card.y))
          fault = "the mark lies off the led card " + led->name + " in trick " +
                  std::to_string(gc->state.plays.size() / 4 + 1);
        if (leads_marked.empty() || leads_marked.back() != led->name) leads_marked.push_back(led->name);
        return gc->end_game_flag;
      },
      400));
  EXPECT_EQ(fault, "");
  std::vector<std::string> leads;
  for (std::size_t i = 0; i < gc->state.plays.size(); i += 4) leads.push_back(gc->state.plays[i].card.code());
  ASSERT_EQ(leads.size(), 13u);
  EXPECT_EQ(leads_marked, leads) << "each trick's lead is marked once it lands";
  EXPECT_FALSE(badge->visible);
}

INSTANTIATE_TEST_SUITE_P(CardSizes, LeadMark, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "Large" : "Normal"; });

TEST_F(TableMarks, EachSeatsTotalShowsUnderItsCallsAndGrowsWithEachScoredDeal) {
  open_table();
  for (const std::string& seat : kSeatNames) EXPECT_EQ(game.text_of(seat + "TotalText"), "Total: 0") << seat;
  support::play_until_deal(game, human, *gc, 2);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::vector<int>& scores = gc->state.seats[i].scores;
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(game.text_of(kSeatNames[i] + "TotalText"), "Total: " + std::to_string(scores[0] + scores[1]))
        << kSeatNames[i];
  }
}

TEST(TableMarksSaved, AContinuedMatchShowsTheSavedTotals) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  prefs->values["FirstPlay"] = 1;
  prefs->values["NOG"] = 3;
  prefs->values["TURN"] = 2;
  const std::array<std::array<int, 3>, 4> saved = {{{30, -40, 51}, {20, 20, 20}, {-130, 0, 12}, {10, 11, 12}}};
  for (std::size_t seat = 0; seat < 4; ++seat)
    for (std::size_t d = 0; d < 3; ++d)
      prefs->values[pref::entry_name(*pref::kScoreLists[seat], d)] = saved[seat][d];
  support::HeadlessGame game({.prefs = prefs});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.run_for(0.6);
  ASSERT_TRUE(game.press("ContinueYesButton"));
  game.step();
  const std::array<const char*, 4> totals = {"Total: 41", "Total: 60", "Total: -118", "Total: 33"};
  for (std::size_t seat = 0; seat < 4; ++seat) EXPECT_EQ(game.text_of(kSeatNames[seat] + "TotalText"), totals[seat]);
}

bool legend_shows(support::HeadlessGame& game) { return game.named("CallTakenLegend")->transform.scale.x == 1; }

TEST(CallTakenLegend, ShowsOnceForAStoreAndAPressClosesIt) {
  auto prefs = std::make_shared<plat::MemoryPrefBackend>();
  {
    support::HeadlessGame game({.prefs = prefs});
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    game.step();
    ASSERT_TRUE(legend_shows(game));
    EXPECT_EQ(game.text_of("CallTakenLegendLabel"), "(call/taken)\ntricks called / tricks taken");
    EXPECT_EQ(std::get<int>(prefs->values.at("CALL_TAKEN_LEGEND_SHOWN")), 1) << "remembered as it shows";
    ASSERT_TRUE(game.press("CallTakenLegend"));
    EXPECT_FALSE(legend_shows(game));
  }
  support::HeadlessGame again({.prefs = prefs});
  scenes::register_all(again.app());
  again.app().load(scenes::kGame);
  again.run_for(1);
  EXPECT_FALSE(legend_shows(again));
  EXPECT_FALSE(again.pressable("CallTakenLegend"));
}

TEST(CallTakenLegend, TheAutoplayerPlaysADealPastIt) {
  support::HeadlessGame game;
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  game.step();
  ASSERT_TRUE(legend_shows(game));
  auto* gc = game.find<GameControllerScript>();
  Autoplayer human(2);
  support::play_until_deal(game, human, *gc, 1);
  EXPECT_TRUE(legend_shows(game)) << "nothing the autoplayer pressed was the note";
}

struct CentreCase {
  bool centre;
  float first_x;  // the leftmost card's place once the human's first card has gone
  double settled;  // the row is at rest this long after that card left it
};

class CentreMyHand : public ::testing::TestWithParam<CentreCase> {};

// The human's card is played (the deal's hand has twelve) this long before it leaves the row.
constexpr double kHumanCardLeaves = 0.05;

TEST_P(CentreMyHand, AfterTheFirstCardTheRowClosesUpOnItsLeftEndOrOnItsMiddle) {
  const CentreCase c = GetParam();
  support::HeadlessGame game;
  if (c.centre) game.preset({{"CENTRE_MY_HAND", 1}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  auto* gc = game.find<GameControllerScript>();
  Autoplayer human(4);
  const rules::Hand& hand = gc->state.deal.hand(rules::Seat::You);
  bool dealt = false;  // the row grows to thirteen first, as it is dealt
  ASSERT_TRUE(game.run_until(
      [&] {
        dealt = dealt || hand.size() == 13;
        if (dealt && hand.size() == 13) human.act(game.app());
        return dealt && hand.size() == 12;
      },
      200));
  game.run_for(kHumanCardLeaves + c.settled);
  std::vector<float> xs;
  for (const plat::Object* card : gc->objects_of(hand)) xs.push_back(card->world_position().x);
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 12u);
  EXPECT_NEAR(xs.front(), c.first_x, 1e-4f);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 1.05f, 1e-4f) << "a gap left at " << i;
  for (const plat::Object* card : gc->objects_of(hand)) EXPECT_NEAR(card->world_position().y, -4, 1e-4f);
}

// Off, the row keeps its left end and slides as the speed setting says (0.2 s at the default); on, it
// keeps the full row's middle, -1.3, and slides in 0.15 s.
INSTANTIATE_TEST_SUITE_P(Rows, CentreMyHand,
                         ::testing::Values(CentreCase{false, -7.6f, 0.21}, CentreCase{true, -7.075f, 0.16}));

}  // namespace
