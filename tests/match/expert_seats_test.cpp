// Expert computer seats at the table: the setting picks them for a new match, a saved match keeps its
// own, an expert seat calls in its turn and plays only legal cards, searching off the frame loop.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <thread>

#include "human/autoplayer.h"
#include "human/calling_tricks.h"
#include "human/hint.h"
#include "match/card_codes.h"
#include "match/game_controller.h"
#include "prefs/keys.h"
#include "scenes/scenes.h"
#include "shell/table_settings.h"
#include "sim/monkey.h"
#include "support/fake_desktop.h"
#include "support/headless_game.h"

namespace {

using Kinds = std::array<bool, 4>;
constexpr Kinds kClassic{false, false, false, false};
constexpr Kinds kAllExpert{false, true, true, true};

// The headless clock runs far ahead of the wall's: each search ends within its frame.
struct SearchWithinFrame {
  SearchWithinFrame() { ::ExpertSeats::search_within_frame = true; }
  ~SearchWithinFrame() { ::ExpertSeats::search_within_frame = false; }
};

struct ExpertSeats : ::testing::Test {
  SearchWithinFrame within;
  support::HeadlessGame game;
  GameControllerScript* gc = nullptr;

  void start_game(const std::map<std::string, plat::PrefValue>& stored) {
    game.preset(stored);
    scenes::register_all(game.app());
    game.app().load(scenes::kGame);
    gc = game.find<GameControllerScript>();
    ASSERT_NE(gc, nullptr);
  }
  void continue_saved() {
    ASSERT_TRUE(game.run_until([&] { return game.pressable("ContinueYesButton"); }, 2));
    ASSERT_TRUE(game.press("ContinueYesButton"));
  }
  bool dialog_open(const char* name) {
    const plat::Object* d = game.named(name);
    return d && std::fabs(d->transform.scale.x - 1) < 1e-3f;
  }
};

struct NewMatchCase {
  const char* name;
  std::map<std::string, plat::PrefValue> stored;
  Kinds expected;
  std::optional<int> saved_key;  // MATCH_EXPERT_SEATS as stored after the start
};

class NewMatchKinds : public ExpertSeats, public ::testing::WithParamInterface<NewMatchCase> {};

TEST_P(NewMatchKinds, TheSettingPicksTheSeatsAndTheMatchWritesItsOwn) {
  start_game(GetParam().stored);
  game.step();
  EXPECT_EQ(gc->state.expert, GetParam().expected);
  EXPECT_EQ(game.app().prefs().find_int(pref::kMatchExpertSeats.name), GetParam().saved_key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewMatchKinds,
    ::testing::Values(NewMatchCase{"FreshStore", {}, kClassic, std::nullopt},
                      NewMatchCase{"OldStoreWithoutTheKey", {{"FirstPlay", 1}}, kClassic, std::nullopt},
                      NewMatchCase{"Expert", {{"FirstPlay", 1}, {"seatKind", 1}}, kAllExpert, 14},
                      NewMatchCase{"DamagedKind", {{"FirstPlay", 1}, {"seatKind", 7}}, kClassic, std::nullopt},
                      NewMatchCase{"ClassicAfterAnExpertMatch",
                                   {{"FirstPlay", 1}, {"seatKind", 0}, {"MATCH_EXPERT_SEATS", 14}}, kClassic, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExpertSeats, ASavedMatchKeepsTheKindItWasStartedWith) {
  start_game({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 1}, {"seatKind", 0}, {"MATCH_EXPERT_SEATS", 14}});
  continue_saved();
  EXPECT_EQ(gc->state.expert, kAllExpert);
}

TEST_F(ExpertSeats, ASavedMatchFromBeforeExpertSeatsPlaysClassic) {
  start_game({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 1}, {"seatKind", 1}});
  continue_saved();
  EXPECT_EQ(gc->state.expert, kClassic);
}

TEST_F(ExpertSeats, AnExpertSeatCallsInItsTurnFromTheCallsBeforeIt) {
  // Turn 3: East calls first, then the human, then West and North.
  start_game({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 3}, {"seatKind", 1}, {"MATCH_EXPERT_SEATS", 14}});
  continue_saved();
  ASSERT_TRUE(game.run_until([&] { return game.text_of("EastTricksCntText") == "thinking ..."; }, 30));
  EXPECT_EQ(gc->state.deal.call(rules::seat_of_number(2)), 0) << "no call before the dialog asks";
  EXPECT_EQ(gc->state.deal.call(rules::seat_of_number(4)), 0);
  ASSERT_TRUE(game.run_until([&] { return game.find<CallingTricks>()->input_enabled; }, 30));
  const int east = gc->state.deal.call(rules::seat_of_number(4));
  EXPECT_GE(east, 1);
  EXPECT_EQ(game.text_of("EastTricksCntText"), std::to_string(east));
  EXPECT_EQ(gc->state.deal.call(rules::seat_of_number(2)), 0) << "West calls after the human";
  EXPECT_EQ(game.text_of("WestTricksCntText"), "");
  ASSERT_TRUE(game.press("CallOkButton"));
  ASSERT_TRUE(game.run_until([&] { return game.find<CallingTricks>()->caller_cnt == 4; }, 30));
  for (int seat = 2; seat <= 4; ++seat) {
    EXPECT_GE(gc->state.deal.call(rules::seat_of_number(seat)), 1);
    EXPECT_LE(gc->state.deal.call(rules::seat_of_number(seat)), 13);
  }
}

TEST_F(ExpertSeats, AnExpertMatchPlaysToTheEndWithOnlyLegalCards) {
  start_game({{"FirstPlay", 1}, {"seatKind", 1}, {"speedPref", 0.99f}});
  MatchChecker checker;
  checker.attach(game.app());
  GameControllerScript::observer = &checker;
  Autoplayer human(3);
  const bool over = game.run_until(
      [&] {
        checker.after_frame(game.app());
        human.act(game.app());
        return checker.failed() || dialog_open("gameOverDialog");
      },
      12 * 400.0);
  GameControllerScript::observer = nullptr;
  EXPECT_FALSE(checker.failed()) << checker.problem;
  ASSERT_TRUE(over);
  EXPECT_EQ(gc->state.expert, kAllExpert);
  EXPECT_EQ(gc->state.no_of_games, 12);
  // The rule lists chose none of the computer cards.
  int computer = 0, by_rule = 0;
  for (const std::string& line : game.log()) {
    if (line.rfind("plyare=", 0) != 0 || line.rfind("plyare=1,", 0) == 0) continue;
    ++computer;
    if (line.find("(-1)") == std::string::npos) ++by_rule;
  }
  EXPECT_EQ(computer, 12 * 39);
  EXPECT_EQ(by_rule, 0);
}

TEST_F(ExpertSeats, PlayTakesNoPressUntilTheLastExpertCallShows) {
  // Turn 0: the human calls first, the three expert seats after.
  start_game({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 0}, {"seatKind", 1}, {"MATCH_EXPERT_SEATS", 14}});
  continue_saved();
  auto* calls = game.find<CallingTricks>();
  ASSERT_TRUE(game.run_until([&] { return calls->input_enabled && game.pressable("CallOkButton"); }, 30));
  EXPECT_FALSE(game.pressable("CallCloseButton"));
  ASSERT_TRUE(game.press("CallOkButton"));
  int greyed_frames = 0;
  ASSERT_TRUE(game.run_until(
      [&] {
        if (calls->caller_cnt == 4) return true;
        EXPECT_FALSE(game.pressable("CallCloseButton")) << "after " << calls->caller_cnt << " calls";
        game.tap(game.named("CallCloseButton")->world_position());
        EXPECT_FALSE(calls->play_started);
        ++greyed_frames;
        return false;
      },
      30));
  EXPECT_GT(greyed_frames, 0);
  ASSERT_TRUE(game.press("CallCloseButton"));
  EXPECT_TRUE(calls->play_started);
}

// Enter pressed at every frame from the deal on, over seeded deals and each calling order: play may
// start only once every seat's call shows, each in 1..13, and the sum of calls counts them all.
class EnterAtEveryFrame : public ::testing::TestWithParam<std::tuple<std::uint64_t, int>> {};

TEST_P(EnterAtEveryFrame, PlayStartsOnlyOnceEverySeatsCallShows) {
  const auto [seed, turn] = GetParam();
  SearchWithinFrame within;
  support::HeadlessGame game({.seed = seed, .prefs = nullptr});
  game.preset({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", turn}, {"seatKind", 1}, {"MATCH_EXPERT_SEATS", 14}});
  scenes::register_all(game.app());
  game.app().load(scenes::kGame);
  ASSERT_TRUE(game.run_until([&] { return game.pressable("ContinueYesButton"); }, 2));
  ASSERT_TRUE(game.press("ContinueYesButton"));
  const auto* gc = game.find<GameControllerScript>();
  const auto* calls = game.find<CallingTricks>();
  const std::array<const char*, 4> shown = {"YourTricksCntText", "WestTricksCntText", "NorthTricksCntText",
                                            "EastTricksCntText"};
  const std::array<const char*, 4> notes = {"YourPits", "WestPits", "NorthPits", "EastPits"};
  const auto every_call_shows = [&] {
    int sum = 0;
    for (int seat = 1; seat <= 4; ++seat) {
      const int call = gc->state.deal.call(rules::seat_of_number(seat));
      EXPECT_GE(call, 1) << "seat " << seat;
      EXPECT_LE(call, 13) << "seat " << seat;
      EXPECT_EQ(game.text_of(shown[static_cast<std::size_t>(seat - 1)]), std::to_string(call)) << "seat " << seat;
      sum += call;
    }
    EXPECT_EQ(game.text_of("CallSumText"), "Calls so far: " + std::to_string(sum) + " of 13");
  };
  bool started_seen = false;
  ASSERT_TRUE(game.run_until(
      [&] {
        if (calls->play_started && !started_seen) {
          started_seen = true;
          every_call_shows();
        }
        if (!gc->state.board.empty()) return true;
        game.app().input().push_key({plat::Key::enter});
        return false;
      },
      120));
  ASSERT_TRUE(started_seen);
  every_call_shows();
  for (int seat = 1; seat <= 4; ++seat)
    EXPECT_EQ(game.text_of(notes[static_cast<std::size_t>(seat - 1)]),
              "(" + std::to_string(gc->state.deal.call(rules::seat_of_number(seat))) + "/0)");
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, EnterAtEveryFrame,
                         ::testing::Combine(::testing::Values(1, 2, 3), ::testing::Values(0, 2, 3)));

}  // namespace

namespace {

// The hint, with Classic computer seats: it works whatever their kind.
struct HintAtTheTable : ExpertSeats {
  Hint* hint = nullptr;
  CallingTricks* calls = nullptr;
  void SetUp() override {
    // Turn 0: the human calls first and leads the first trick.
    start_game({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", 0}});
    continue_saved();
    hint = game.find<Hint>();
    calls = game.find<CallingTricks>();
    ASSERT_NE(hint, nullptr);
  }
};

TEST_F(HintAtTheTable, SetsTheExpertsCallAndSaysWhyWithoutCalling) {
  EXPECT_FALSE(game.pressable("HintButton")) << "nothing to hint while the cards are dealt";
  ASSERT_TRUE(game.run_until([&] { return calls->input_enabled && game.pressable("HintButton"); }, 30));
  ASSERT_TRUE(game.press("HintButton"));
  ASSERT_TRUE(game.run_until([&] { return game.text_of("HintText").rfind("Hint: Call ", 0) == 0; }, 5));
  const expert::CallDecision want = [&] {
    expert::CallTicket t = gc->experts.ask_call(gc->state, game.app().prefs(), rules::Seat::You);
    t.wait();
    return t.get();
  }();
  EXPECT_EQ(calls->your_tricks_cnt, want.call);
  EXPECT_EQ(game.text_of("YourTricksCntText"), std::to_string(want.call));
  // The words, broken into lines where the room they have needs it.
  std::string shown = game.text_of("HintText"), said = "Hint: " + hint_words(want);
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_EQ(shown, said);
  EXPECT_TRUE(calls->input_enabled) << "the call is still the human's to make";
  EXPECT_FALSE(calls->ok_btn_pressed_flag);
}

// The human's turn to call comes at the end of a wait, with no input and nothing moving: a loop that
// draws on demand must still show the Hint button. By who calls first: the human, West, East.
class HintButtonOnDemand : public ExpertSeats, public ::testing::WithParamInterface<int> {};

TEST_P(HintButtonOnDemand, ShowsWhenTheHumansTurnToCallComes) {
  start_game({{"FirstPlay", 1}, {"NOG", 1}, {"TURN", GetParam()}});
  continue_saved();
  const CallingTricks* calls = game.find<CallingTricks>();
  support::FakeDesktop desk(game.app());
  ASSERT_TRUE(desk.run(60, [&] { return calls->input_enabled; }));
  desk.run(1);
  EXPECT_TRUE(game.pressable("HintButton"));
}

INSTANTIATE_TEST_SUITE_P(FirstToCall, HintButtonOnDemand, ::testing::Values(0, 1, 3));

// The answer comes in with no input; a loop that draws only while the game works must still get the
// frames that show it.
TEST_F(HintAtTheTable, ShowsItsAnswerOnALoopThatDrawsOnDemand) {
  ASSERT_TRUE(game.run_until([&] { return calls->input_enabled && game.pressable("HintButton"); }, 30));
  // The search on its own thread, as at the desktop; each frame gives it a real millisecond.
  ::ExpertSeats::search_within_frame = false;
  support::FakeDesktop desk(game.app());
  desk.after_frame = [](double) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  desk.tap(game.named("HintButton")->world_position());
  EXPECT_TRUE(desk.run(600, [&] { return game.text_of("HintText").rfind("Hint: Call ", 0) == 0; }))
      << game.text_of("HintText");
}

TEST_F(HintAtTheTable, MarksALegalCardAndPlaysNothing) {
  ASSERT_TRUE(game.run_until([&] { return calls->input_enabled && game.pressable("CallOkButton"); }, 30));
  ASSERT_TRUE(game.press("CallOkButton"));
  ASSERT_TRUE(game.run_until([&] { return game.pressable("CallCloseButton"); }, 30));
  ASSERT_TRUE(game.press("CallCloseButton"));
  // A hint is asked during any of the human's turns; the second trick's shows the follow rule too.
  for (int trick = 0; trick < 2; ++trick) {
    ASSERT_TRUE(game.run_until([&] { return hint->human_to_play() && game.pressable("HintButton"); }, 60));
    // The second time at the Large card size.
    if (trick == 1) {
      table_settings::choose(game.app(), table_settings::kCardSize, 1);
      game.run_for(0.5);
    }
    const std::size_t hand_before = gc->state.deal.hand(rules::seat_of_number(1)).size();
    const std::size_t board_before = gc->state.board.size();
    // The button the first time, the H key the second.
    if (trick == 0) {
      ASSERT_TRUE(game.press("HintButton"));
    } else {
      game.app().key('h');
    }
    ASSERT_TRUE(game.run_until([&] { return !hint->marked_card().empty(); }, 5));
    game.run_for(1.0);
    EXPECT_EQ(gc->state.deal.hand(rules::seat_of_number(1)).size(), hand_before) << "the hint plays nothing";
    EXPECT_EQ(gc->state.board.size(), board_before);
    const std::string card = hint->marked_card();
    const rules::Board& board = gc->state.board;
    const std::optional<rules::Suit> led = board.empty() ? std::nullopt : std::optional(board[0].card.suit());
    const rules::CardSet hand = gc->state.deal.hand(rules::Seat::You).set();
    EXPECT_TRUE(rules::validate_card(hand, board, led, *rules::Card::parse(card))) << card << " may not be played now";
    const plat::Object* glow = game.named("HintGlow");
    const plat::Object* marked = gc->getCardObject(card);
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(glow->transform.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(glow->transform.position.x, marked->world_position().x);
    // It stands round the whole card, at either size.
    const auto* glow_pic = glow->get<plat::Picture>();
    const auto* face = marked->get<plat::Picture>();
    EXPECT_GT(glow_pic->width, face->width * marked->transform.scale.y) << "trick " << trick;
    EXPECT_GT(glow_pic->height, face->height * marked->transform.scale.y) << "trick " << trick;
    EXPECT_EQ(game.text_of("HintText").rfind("Hint: ", 0), 0u);
    // Play the marked card: the glow and the words go with the turn.
    game.tap(marked->world_position());
    ASSERT_TRUE(game.run_until([&] { return gc->state.deal.hand(rules::seat_of_number(1)).size() < hand_before; }, 5));
    game.step();
    EXPECT_TRUE(hint->marked_card().empty());
    EXPECT_EQ(glow->transform.scale.x, 0.0f);
    ASSERT_TRUE(game.run_until([&] { return gc->state.deal.tricks_done() == trick + 1; }, 60));
  }
}

}  // namespace
