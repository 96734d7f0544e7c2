// spadetricks-monkey: the monkey on the desktop game's real window and clock, for tests and soaks.
// It starts itself again and again on one store, each start the game under the monkey; the game
// players run carries none of it.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/desktop_game.h"
#include "cli/number.h"
#include "monkey/desktop_monkey.h"
#include "monkey/supervisor.h"
#include "platform/core/random.h"
#include "scenes/scenes.h"

namespace {

// One start of the game, the monkey pressing and checking, until its life ends.
int one_start(DesktopMonkeyRun run, desktop::Start start) {
  start.seed = run.seed + static_cast<std::uint64_t>(run.run);
  const std::unique_ptr<desktop::Game> game = desktop::Game::open(start);
  if (!game) return 1;
  DesktopMonkey monkey(game->app(), run);
  monkey.install(game->options);
  return monkey.finish(game->run(scenes::kMainMenu));
}

std::string this_program(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"spadetricks-monkey: presses at random on the desktop game's real window and clock, checking the "
               "game every frame, and starts the game again now and then on the same store (now and then after "
               "killing it). A broken check exits 1, a stall 3."};
  std::string size = "1280x720", prefs, monkey_run;
  bool log = false;
  std::uint64_t seed = 0;
  double minutes = 5;
  auto* size_opt = cli.add_option("--size", size, "window size in pixels, e.g. 1280x720 (else the last run's)")
                       ->check(CLI::Validator([](std::string& s) { return desktop::size_problem(s); }, "WxH"));
  cli.add_option("--prefs", prefs, "the preference store file every start uses (else a fresh one, removed at the end)");
  cli.add_flag("--log", log, "write the developer log to stderr");
  auto* seed_opt = cli.add_option("--seed", seed, "seed the random source, so a run can be repeated")
                       ->transform(option_checks::seed());
  cli.add_option("--minutes", minutes, "wall minutes the monkey runs (default 5)")->check(option_checks::above_zero("5"));
  auto* run_opt = cli.add_option("--monkey-run", monkey_run)->group("");  // one start under the supervisor
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return option_checks::parse_failed(cli, e, argc, argv);
  }

  if (!*run_opt) {
    DesktopMonkeyPlan plan;
    plan.seed = *seed_opt ? seed : plat::Random::tick_ms();
    plan.minutes = minutes;
    plan.store = prefs;
    if (log) plan.extra.push_back("--log");
    if (size != "1280x720") plan.extra.insert(plan.extra.end(), {"--size", size});
    return supervise_desktop_monkey(this_program(argv[0]), plan);
  }
  DesktopMonkeyRun run;
  if (!parse_monkey_run(monkey_run, run)) return 2;
  run.seed = seed;
  desktop::Start start;
  start.size = size;
  start.size_chosen = size_opt->count() > 0;
  start.prefs = prefs;
  start.log = log;
  return one_start(run, start);
}
