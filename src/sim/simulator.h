#pragma once
// Plays whole matches headless through the real scenes, the human seat driven by the autoplayer.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

struct SimSummary;

struct SimOptions {
  int matches = 1;
  std::optional<std::uint64_t> seed;
  std::string record_path;  // JSON Lines, one line per finished deal and per finished match
  // The timing trace: the engine's events, every card thrown and the record's lines, each stamped
  // with its frame and game time. Written as the game runs; null for none.
  std::ostream* trace = nullptr;
  std::optional<bool> neg;  // stored as the settings screen would
  std::optional<bool> shuffle;  // "Shuffle between deals", stored the same way
  std::optional<int> allowance;
  std::optional<int> after_trick;  // "After each trick": 0 go on, 1 a moment more, 2 wait for a tap
  std::string prefs_path;  // the SQLite store; a memory store when empty
  bool log = false;
  // The expert seats, by seat index (the human's seat is never one); unset: the stored setting decides.
  std::optional<std::array<bool, 4>> expert_seats;
  // The autoplayer's choice of call and card: its own (a random allowed card), a Classic seat's from
  // what it has watched of the deal, or the hint's.
  enum class Human { random, classic, hint };
  Human human = Human::random;
  double stall_seconds = 900;      // game time without a finished deal that counts as a stall
  bool step_every_frame = false;  // run idle frames one by one instead of passing them at once
  // Random presses over the autoplayer's game, every frame checked against the game's invariants;
  // a quit from the main menu starts the app again on the same store. Steps every frame.
  bool monkey = false;
  // The chance, each frame, that the view turns between wide (1280×720) and tall (720×1280), as a
  // phone turned in the hand; the turn takes that frame. Every frame is then checked against the
  // game's invariants, as the monkey's are. 0 for none.
  double turn_chance = 0;
  // Told the run so far every progress_seconds of wall time (spadetricks-sim prints it on a
  // terminal); it changes nothing of the run. Null for none.
  std::function<void(const SimSummary&)> progress;
  double progress_seconds = 5;
};

struct SimSummary {
  int matches = 0, deals = 0;
  int wins[4] = {0, 0, 0, 0};
  long long score_sum[4] = {0, 0, 0, 0};
  double game_seconds = 0, wall_seconds = 0;
  bool stalled = false;
  std::string error;
  std::uint64_t seed = 0;
  bool monkey = false;
  long long frames = 0;
  int presses = 0, leaves = 0, restarts = 0;
  int turns = 0;  // of the view
  // The autoplayer's card taps, and how many of them the game refused.
  int card_taps = 0, refused_cards = 0;
};

SimSummary run_simulation(const SimOptions& options);
// Reads "random", "classic" or "expert".
std::optional<SimOptions::Human> parse_human(const std::string& text);
// Reads "classic", "expert" or one of them for each of West, North and East, comma separated.
std::optional<std::array<bool, 4>> parse_seat_kinds(const std::string& text);
void print_summary(const SimSummary& s, std::ostream& out);
// One line of a run so far, out of the matches asked for.
std::string progress_line(const SimSummary& s, int matches);
