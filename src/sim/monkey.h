#pragma once
// The monkey: random presses on top of the autoplayer's game, and the checks that must hold after
// every frame whatever was pressed. The presser only taps, like a careless player; the checker
// reads the game's public state and hears the match through the observer hooks.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/pace_watch.h"
#include "platform/core/prefs.h"
#include "random/random.h"

class CallingTricks;
class ContinueGame;

struct MonkeyRates {
  double presses_per_second = 1.5;       // in the game scene
  double menu_presses_per_second = 2.0;  // settings and help, where only the monkey finds the way back
  double leaves_per_second = 1.0 / 400;  // leaving the table by the exit confirmation
  double drop_saved_match = 0.3;         // chance that a press meant for the continue dialog's No goes ahead
  double first_at_menu = 0.5;            // chance to beat the autoplayer to the main menu's buttons
};

// How a press reaches the game: by default straight into the app's input; the desktop's goes
// through the window system's event queue instead.
class MonkeyHands {
 public:
  virtual ~MonkeyHands() = default;
  // A press at `at` lifted at `release`, both in world coordinates.
  virtual void tap(plat::App& app, plat::Vec3 at, plat::Vec3 release) = 0;
  // The platform's back key.
  virtual void back(plat::App& app) = 0;
};

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed, MonkeyRates rates = {}) : rng_(seed), rates_(rates) {}

  // A new app started: the menu it shows is a new arrival.
  void restarted() { last_index_ = -1; }
  // Before a frame, ahead of the autoplayer: on arriving at the main menu it may press one of
  // its buttons first. Returns whether it pressed.
  bool act_first(plat::App& app);
  // Before a frame, at random moments: one press. Returns whether it pressed.
  bool act(plat::App& app);

  // Lets time pass for the monkey's rare presses outside act(): the desktop's monkey presses in
  // its own rhythm, on the wall clock.
  void pass(double seconds) { leave_budget_ = std::min(1.0, leave_budget_ + seconds * rates_.leaves_per_second); }
  // One press of any kind: a tap somewhere, a press on a showing control or the back key; while a
  // finished trick waits for a tap, half the time the tap that ends the wait.
  bool press_something(plat::App& app);
  static bool trick_waits(plat::App& app);

  int presses = 0, leaves = 0;
  MonkeyHands* hands = nullptr;

 private:
  bool end_trick_wait(plat::App& app);
  bool tap_point(plat::App& app);
  bool press_control(plat::App& app);
  // A press that would leave the table or drop the saved match goes ahead only now and then, so
  // that matches still finish.
  bool allowed(plat::App& app, plat::Vec3 world);
  void tap(plat::App& app, plat::Vec3 world, plat::Vec3 release);
  bool chance(double p) { return rng_.chance(p); }
  // Anywhere in the camera's view.
  plat::Vec3 point_in_view(const plat::Camera& view);

  rnd::Random rng_;
  MonkeyRates rates_;
  double leave_budget_ = 0;
  int last_index_ = -1;
};

// The invariants, checked after every frame in the game scene and at every throw and trick:
// - 52 card objects with distinct codes (none only while the continue dialog waits), all in the pack;
// - during play each card in exactly one of a hand, the board and the completed tricks, at most
//   four on the board (a complete trick stays on the board until it is collected), and the deal's
//   trick the one on the table;
// - card input on only while the human seat is to play, its turn shown, the viewer closed and
//   neither the viewer nor the score card owing it back;
// - every card thrown by the seat whose turn it is, from its hand, following suit when it can;
//   every trick to the seat the rules give it;
// - the stored NOG and scores equal the finished deals of the match;
// - a deal not held by the viewer, the score card or game over finishes within a bound of game
//   time; a stall reports what the game was waiting on.
// It passes the match events on to `next` (the recorder).
class MatchChecker : public MatchObserver {
 public:
  double deal_bound_seconds = 300;    // game time of unpaused play a deal may take
  double paused_bound_seconds = 600;  // a dialog that holds the game for longer than this is stuck
  double away_bound_seconds = 300;    // time outside the game scene before the way back counts as lost

  MatchObserver* next = nullptr;
  // The store a restarted app will read; when null the app's own view of it is checked.
  std::shared_ptr<plat::MemoryPrefBackend> stored;

  // After each frame, once the frame's prefs are committed.
  void after_frame(plat::App& app);
  // Before the first frame of every app the run starts.
  void attach(plat::App& app);

  bool failed() const { return !problem.empty(); }
  // Whether the last frame checked was at the table.
  bool at_table() const { return scene_ != nullptr; }
  // Whether the deal at the table waits on the player: a dialog that holds it, or the human seat's
  // turn to call or to play.
  bool held() const;
  // What the game at the table is waiting on, for a stall's report.
  std::string waiting_on() const;
  std::string problem;
  bool stalled = false;

  void on_calls_made() override;
  void on_throw(rules::Seat player, rules::Card card, int mrk) override;
  void on_trick(rules::Seat winner) override;
  void on_deal_scored() override;
  void on_game_over(const std::string& title, const std::string& detail) override;

 private:
  // What a frame's checks read, found once per start of the game scene.
  struct Table {
    GameControllerScript* gc = nullptr;
    CallingTricks* calls = nullptr;
    ContinueGame* cont = nullptr;
    std::array<plat::Object*, 7> panels{};  // as kPanels
  };
  void fail(const std::string& what);
  // The controller of the table the checks know, while it is the app's scene.
  GameControllerScript* current() const;
  void check_cards(plat::Scene& s);
  void check_places();
  // Every card of your hand and of the trick comes to rest in the arrangement shown.
  void check_arrangement(plat::Scene& s);
  void check_input();
  void check_store(plat::App& app);
  void check_progress(plat::App& app);
  bool paused() const;
  bool in_play() const;
  // The seat (1..4) whose card the trick loop expects on this board, or 0 when it is complete.
  int seat_to_play(const card_codes::Cards& board) const;
  bool shown(int panel) const;
  int stored_int(plat::App& app, const std::string& key) const;

  plat::App* app_ = nullptr;
  const plat::Scene* scene_ = nullptr;
  Table t_;
  double deal_time_ = 0, paused_time_ = 0, away_time_ = 0;
  std::vector<std::pair<const plat::Object*, int>> cards_;  // this frame's card objects by address
  std::array<rules::CardSet, 4> held_;  // what each seat was dealt and has not thrown, by the throws seen
  std::array<float, 7> last_scale_{};   // each panel's scale after the frame before
  std::array<bool, 7> open_{};          // each panel shown and not shrinking
  int last_winner_ = 0;                 // of the deal's last trick, by the rules
  int tricks_seen_ = 0;
  int checked_commits_ = -1;            // the store as last compared with the match
  std::array<std::vector<int>, 4> checked_lists_;
  int checked_games_ = -1;
};

// Pacing: no timed wait or tween ends earlier in wall time than the game time it was to run,
// however the loop slept before it. Set as the pace watch while an app runs on a real clock.
class PaceChecker : public plat::PaceWatch {
 public:
  using Clock = std::function<double()>;  // wall seconds
  explicit PaceChecker(Clock wall, double slack_seconds = 0.005) : wall_(std::move(wall)), slack_(slack_seconds) {}

  void began(plat::PaceKey key, double seconds) override;
  void ended(plat::PaceKey key) override;
  void frame_began() override { frame_wall_ = wall_(); }

  bool failed() const { return !problem.empty(); }
  std::string problem;
  long long checked = 0;

 private:
  struct Hash {
    std::size_t operator()(const plat::PaceKey& k) const {
      return std::hash<const void*>()(k.where) ^ (std::hash<std::uint64_t>()(k.id) * 31) ^ k.tween;
    }
  };
  struct Start {
    double wall, seconds;
  };
  // What a wait or tween takes is measured from frame to frame, as the game's clock moves: not
  // from where inside its frame it happens to start or end.
  double frame_wall() const { return frame_wall_ < 0 ? wall_() : frame_wall_; }
  Clock wall_;
  double slack_;
  double frame_wall_ = -1;
  // Killed waits and tweens never end: entries are dropped once far older than anything timed.
  std::unordered_map<plat::PaceKey, Start, Hash> running_;
  double pruned_at_ = 0;
};

// Nanoseconds this process's threads have spent on a processor, from /proc/self/task/*/schedstat;
// -1 where that cannot be read.
long long process_cpu_ns();

// A crash of the run names the seed, the frame and the game time, like a violation does.
void install_crash_report(std::uint64_t seed, const char* program = "spadetricks-sim");
void note_frame(std::int64_t frame, double game_time);
