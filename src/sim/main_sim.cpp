// spadetricks-sim: plays whole matches headless and prints what happened.
#include <CLI/CLI.hpp>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fstream>
#include <iostream>

#include "cli/number.h"
#include "sim/simulator.h"

#ifdef __EMSCRIPTEN__
// Under node emscripten calls every standard stream a terminal, piped or not: node itself knows.
EM_JS(int, node_stderr_is_tty, (), { return require("tty").isatty(2) ? 1 : 0; });
#endif

static bool stderr_is_terminal() {
#ifdef __EMSCRIPTEN__
  return node_stderr_is_tty() != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

// Exit codes: 0 for a completed run, 1 for an error or an unwritable trace file, 2 for a malformed
// --seats, 3 for a stall; a command line that does not parse returns what parse_failed gives.
int main(int argc, char** argv) {
  CLI::App cli{"Plays whole matches of spadetricks headless, the human seat driven by the autoplayer."};
  SimOptions options;
  // Values that may be left out are parsed into locals first and copied into options further down,
  // if their flag was given. Otherwise the run could not tell a missing --allowance from
  // --allowance 0.
  std::uint64_t seed = 0;
  std::string neg;
  int allowance = 0;
  cli.add_option("--matches", options.matches, "number of matches to play")->check(option_checks::above_zero("1000"));
  auto* seed_opt =
      cli.add_option("--seed", seed, "seeds every random source, so a run can be repeated")->transform(option_checks::seed());
  cli.add_option("--record", options.record_path, "write one JSON line per finished deal and match");
  auto* neg_opt = cli.add_option("--neg", neg, "the negative-score option")->check(CLI::IsMember({"on", "off"}));
  std::string shuffle;
  auto* shuffle_opt =
      cli.add_option("--shuffle", shuffle, "shuffle the gathered pack between deals")->check(CLI::IsMember({"on", "off"}));
  auto* allowance_opt =
      cli.add_option("--allowance", allowance, "tricks over the call before it turns negative")->check(CLI::Range(0, 2));
  int after_trick = 0;
  auto* after_trick_opt = cli.add_option("--after-trick", after_trick,
                                         "what a finished trick waits for: 0 the usual moment, 1 a moment more, "
                                         "2 a tap, which the autoplayer gives")
                              ->check(CLI::Range(0, 2));
  std::string trace_path;
  cli.add_option("--trace", trace_path,
                 "write a timing trace: every throw, sound, tween start, store commit, scene load and log line "
                 "with its frame and game time");
  cli.add_option("--prefs", options.prefs_path, "the preference store file (else kept in memory)");
  std::string seats;
  auto* seats_opt = cli.add_option("--seats", seats,
                                   "the computer seats: classic or expert, or one for each of West, North and East "
                                   "(classic,expert,classic); else the stored setting");
  std::string human = "random";
  cli.add_option("--human", human,
                 "the autoplayer's choice of call and card: random (the rule lists' call, any allowed card), "
                 "classic (a Classic seat's call and card, from the deal as it watched it on the screen) or "
                 "expert (what the Hint shows, asked by pressing it)")
      ->check(CLI::IsMember({"random", "classic", "expert"}));
  cli.add_flag("--log", options.log, "write the developer log to stderr");
  cli.add_option("--turn-chance", options.turn_chance,
                 "the chance each frame that the view turns between wide and tall; every frame is checked")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--progress-every", options.progress_seconds)->group("");  // seconds between progress lines
  cli.add_flag("--monkey", options.monkey,
               "press at random over the autoplayer's game and check the game's invariants every frame");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return option_checks::parse_failed(cli, e, argc, argv);
  }
  // The seats are checked here and not by a check on the option, so the message can show the text
  // as typed.
  if (*seats_opt) {
    options.expert_seats = parse_seat_kinds(seats);
    if (!options.expert_seats) {
      std::cerr << "--seats: expected classic, expert or three of them comma separated, not " << seats << "\n";
      return 2;
    }
  }
  // The dereference relies on the IsMember check above and on the default "random", which leave
  // just the three listed words to parse.
  options.human = *parse_human(human);
  // An option tests true when it was given: --seed 0 sets a seed of 0, while no --seed leaves
  // options.seed as SimOptions made it.
  if (*seed_opt) options.seed = seed;
  // IsMember has let through just "on" and "off", so comparing with "on" settles both cases.
  if (*neg_opt) options.neg = neg == "on";
  if (*shuffle_opt) options.shuffle = shuffle == "on";
  if (*allowance_opt) options.allowance = allowance;
  if (*after_trick_opt) options.after_trick = after_trick;
  // Declared outside the if because options.trace points at it until run_simulation returns.
  std::ofstream trace;
  if (!trace_path.empty()) {
    trace.open(trace_path);
    // Tested before the simulation starts, so a bad path costs no played matches.
    if (!trace) {
      std::cerr << "spadetricks-sim: cannot write " << trace_path << "\n";
      return 1;
    }
    options.trace = &trace;
  }

  // A long run says how far it has got, on a terminal only: piped or logged output stays as it was.
  if (stderr_is_terminal()) {
    // Copied so that the callback carries its own total and does not refer back to options.
    const int matches = options.matches;
    options.progress = [matches](const SimSummary& s) { std::cerr << progress_line(s, matches) << std::endl; };
  }
  const SimSummary summary = run_simulation(options);
  // Printed before the error is looked at, so a failed run still shows on stdout what it got
  // through.
  print_summary(summary, std::cout);
  if (!summary.error.empty()) {
    std::cerr << "spadetricks-sim: " << summary.error << "\n";
    // The seed is printed from the summary and not from the option, so the hint also works when no
    // --seed was given.
    if (summary.monkey) std::cerr << "spadetricks-sim: repeat it with --monkey --seed " << summary.seed << "\n";
    // A stall has its own code so that a calling script can tell a game that stopped moving from
    // one that broke a rule.
    return summary.stalled ? 3 : 1;
  }
  return 0;
}
