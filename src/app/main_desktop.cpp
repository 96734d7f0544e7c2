// spadetricks: the desktop game.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop_game.h"
#include "cli/number.h"
#include "human/autoplayer.h"
#include "platform/core/app.h"
#include "platform/core/random.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/paths.h"
#include "platform/store/sqlite_prefs.h"
#include "prefs/keys.h"
#include "scenes/scenes.h"
#include "scores/history_csv.h"
#include "scores/whole_file.h"

namespace {

using desktop::warn;

// Writes the store's match history as CSV without opening a window: one match at a time, into a
// file that appears whole or not at all.
int export_history(std::string store, const std::string& csv) {
  // With no --prefs the export looks under the same application name as a normal start, so it
  // reads the player's own store. A name given by --prefs is used as it stands.
  if (store.empty()) store = plat::sdl::pref_path(desktop::kApp, false);
  if (store.empty()) {
    warn("no folder for the preference store");
    return 1;
  }
  // Must come before the WholeFile is made: were the CSV name to lead to the store, the export
  // would put its rows in place of the very history it reads. Exit status 2 marks a wrong command
  // line, 1 a failure while working.
  if (history::is_the_store(csv, store)) {
    warn("--export-history: " + csv + " is the store itself; write the history to another file");
    return 2;
  }
  WholeFile out(csv);
  std::string why;
  // The header goes first, and if it cannot be written the store is not read at all. Each match is
  // turned into rows and written before the callback returns, and the callback passes on whether
  // that worked.
  const bool read = out.write(history::csv_header()) &&
                    plat::store::SqlitePrefBackend::each_match_in_file(
                        store, [&out](const plat::MatchRecord& m) { return out.write(history::csv_rows(m)); }, &why);
  // finish() is reached only after a complete read, so a store that fails halfway never gets its
  // partial CSV finished. An empty why means the store reader gave no reason, as when the header
  // failed, and then the file's own error is told.
  if (!read || !out.finish()) {
    warn(why.empty() ? out.error() : why);
    return 1;
  }
  return 0;
}

// --shot-when takes object names alone: nothing that reaches outside the picture folder.
std::string plain_name_problem(const std::string& name) {
  if (name.empty()) return "expected an object's name";
  // Two dots are refused anywhere in the name, so "a..b" fails as well as "../a". A NUL is refused
  // because file calls that take C strings would end the name there.
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
    return "expected an object's name, not a path: " + option_checks::shown(name);
  }
  return {};
}

// The --shot-when pictures that were not taken in this run, by their names.
std::vector<std::string> pictures_missing(const std::string& dir, const std::vector<std::string>& names,
                                          std::filesystem::file_time_type since) {
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    std::error_code ec;
    // The error_code overload does not throw: a picture that does not exist sets ec and counts as
    // missing.
    const auto written = std::filesystem::last_write_time(std::filesystem::path(dir) / (name + ".png"), ec);
    // A picture left in the folder by an earlier run is older than since, so it does not pass for
    // one taken now.
    if (ec || written < since) missing.push_back(name);
  }
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"spadetricks: a trick-taking card game, you against three computer seats, spades always trump."};
  cli.set_version_flag("--version", std::string("spadetricks ") + SPADETRICKS_VERSION + "\nCopyright " +
                                        SPADETRICKS_COPYRIGHT + "\nFree software under the MIT licence; no warranty.");
  std::string size = "1280x720", prefs, screenshot_dir, export_csv;
  bool fullscreen = false, windowed = false, log = false, autoplay = false;
  std::uint64_t seed = 0;
  double quit_after = 0, screenshot_every = 5;
  int start_scene = scenes::kMainMenu;
  std::vector<std::string> pref_args, shot_when;
  // Game::open parses the size again without looking at the result, so a bad size has to be
  // stopped here. An empty answer from a validator means the value is accepted.
  const CLI::Validator size_check([](std::string& s) { return desktop::size_problem(s); }, "WxH");
  auto* size_opt = cli.add_option("--size", size, "window size in pixels, e.g. 1280x720 (else the last run's)")
                       ->check(size_check);
  auto* full_opt = cli.add_flag("--fullscreen", fullscreen, "start in fullscreen (F11 toggles)");
  auto* windowed_opt = cli.add_flag("--windowed", windowed, "start in a window (the default)");
  full_opt->excludes(windowed_opt);
  cli.add_option("--prefs", prefs,
                 "the preference store file (else one in the user's data folder; a run with --autoplay, "
                 "--screenshot-dir, --shot-when or --press keeps one in memory)");
  cli.add_option("--pref", pref_args,
                 "store KEY=VALUE in the preference store before the game starts, as the game would: one of "
                 "the game's keys (NOG=11, speedPref=1.0, YOUR_SCORE3=41) and a value of its type within its "
                 "range; repeatable")
      ->check(CLI::Validator(
          [](std::string& s) {
            std::string why;
            return pref::parse_assignment(s, why) ? std::string() : why;
          },
          "KEY=VALUE"));
  auto* export_opt = cli.add_option("--export-history", export_csv,
                 "write the match history to this CSV file (one row per seat per deal) and exit, without a window");
  cli.add_flag("--log", log, "write the developer log to stderr");
  auto* seed_opt = cli.add_option("--seed", seed, "seed the random source, so a run can be repeated")
                       ->transform(option_checks::seed());
  cli.add_flag("--autoplay", autoplay, "let the autoplayer play the human seat");
  bool autoplay_hint = false;
  cli.add_flag("--autoplay-hint", autoplay_hint, "the autoplayer presses Hint before each call and card it makes");
  std::string human = "random";
  cli.add_option("--human", human,
                 "the autoplayer's choice of call and card: random (the rule lists' call, any allowed card, the "
                 "default), classic (a Classic seat's, from the deal as it watched it) or expert (the Hint's)")
      ->check(CLI::IsMember({"random", "classic", "expert"}));
  cli.add_option("--quit-after", quit_after, "quit after this many seconds of game time")->check(option_checks::above_zero("30"));
  // The range takes every number between the two constants, so the scene numbers must stay
  // unbroken with these two at the ends, and the list in the help text must follow them.
  cli.add_option("--start-scene", start_scene,
                 "the scene to open first: 0 main menu (the default), 1 loading, 2 game, 3 settings, 4 help, 5 statistics")
      ->check(CLI::Range(scenes::kMainMenu, scenes::kStatistics));
  auto* dir_opt = cli.add_option("--screenshot-dir", screenshot_dir, "save PNG screenshots into this folder");
  auto* every_opt = cli.add_option("--screenshot-every", screenshot_every,
                                   "game seconds between screenshots (default 5, none with --shot-when)")
                        ->check(option_checks::above_zero("5"))
                        ->needs(dir_opt);
  cli.add_option("--shot-when", shot_when,
                 "save NAME.png into the screenshot folder on the first frame that shows the object NAME with "
                 "nothing on screen in motion; the game quits once every such picture is saved, or with exit "
                 "status 1 at --quit-after (60 seconds of game time when not given) naming those never taken")
      ->delimiter(',')
      ->needs(dir_opt)
      ->check(CLI::Validator([](std::string& s) { return plain_name_problem(s); }, "NAME"));
  std::vector<std::string> press_args;
  cli.add_option("--press", press_args,
                 "press keys or tap as a player would, in order, each once the one before it is made: KEY@SECONDS "
                 "at that game time, or KEY@NAME on the first frame at rest that shows the object NAME; KEY is a "
                 "key's name (Return, Escape, Left, Tab, L, 5), tap:NAME for a tap on that object or point:NAME for "
                 "the pointer moved onto it without a button. The "
                 "--shot-when pictures wait for the last press")
      ->delimiter(',')
      ->check(CLI::Validator(
          [](std::string& s) {
            // This press is thrown away, as only the verdict counts. The text is parsed again once
            // the game is open, with the result unchecked there, so it relies on this check.
            plat::sdl::ScriptedPress press;
            std::string why;
            return plat::sdl::parse_press(s, press, &why) ? std::string() : why;
          },
          "KEY@WHEN"));
  try {
    // CLI11 also throws for --help and --version, so those requests end in the handler below too.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return option_checks::parse_failed(cli, e, argc, argv);
  }
  // Asks whether the option was given, not whether its text is empty: an empty file name is then
  // reported instead of starting the game.
  if (*export_opt) {
    if (export_csv.empty()) {
      warn("--export-history needs a file name");
      return 2;
    }
    return export_history(prefs, export_csv);
  }

  desktop::Start start;
  start.size = size;
  start.fullscreen = fullscreen && !windowed;
  start.size_chosen = size_opt->count() > 0;
  // Either flag is a choice: --windowed alone gives fullscreen false but fullscreen_chosen true.
  start.fullscreen_chosen = full_opt->count() > 0 || windowed_opt->count() > 0;
  start.prefs = prefs;
  // --pref, --seed and --quit-after do not make a run scripted: with those alone the player's own
  // store is used.
  start.scripted = autoplay || *dir_opt || !shot_when.empty() || !press_args.empty();
  start.log = log;
  // Set only when given, so --seed 0 is a real seed and not the same as none.
  if (*seed_opt) start.seed = seed;
  const std::unique_ptr<desktop::Game> game = desktop::Game::open(start);
  if (!game) return 1;
  plat::App& app = game->app();
  for (const std::string& arg : pref_args) {
    std::string why;
    // The dereference relies on the option's check having accepted the same text. Assignments are
    // written in command-line order, before run() loads the first scene.
    pref::write(app.prefs(), *pref::parse_assignment(arg, why));
  }

  plat::sdl::DesktopOptions& desktop = game->options;
  desktop.quit_after = quit_after;
  // A picture of something never shown must not keep the game open for ever.
  constexpr double kShotWhenLimit = 60;
  // For example, --shot-when A alone stops at 60 seconds, while adding --quit-after 10 stops it at
  // 10.
  if (!shot_when.empty() && quit_after <= 0) desktop.quit_after = kShotWhenLimit;
  if (*dir_opt) {
    desktop.screenshot_dir = screenshot_dir;
    // --screenshot-dir alone takes a picture every 5 seconds; with --shot-when the interval is set
    // only if --screenshot-every was given.
    if (*every_opt || shot_when.empty()) desktop.screenshot_every = screenshot_every;
    desktop.shot_when = shot_when;
  }
  for (const std::string& arg : press_args) {
    plat::sdl::ScriptedPress press;
    plat::sdl::parse_press(arg, press, nullptr);
    desktop.presses.push_back(press);
  }
  // The autoplayer takes the human seat by tapping and pressing, as a player would.
  Autoplayer player(*seed_opt ? seed + 1 : plat::Random::tick_ms());
  // "expert" sets both hint switches, "classic" only play_classic, and "random" none.
  // --autoplay-hint can be joined with any of them, so classic with it asks for the hint without
  // following it.
  player.ask_hint = autoplay_hint || human == "expert";
  player.follow_hint = human == "expert";
  player.play_classic = human == "classic";
  // Held by reference: player and app both outlive the run() call below.
  if (autoplay) desktop.before_frame = [&player, &app] { return player.act(app); };

  // Read from the file clock so that it can be compared with the pictures' write times, and before
  // run() so that no picture of this run predates it.
  const auto started = std::filesystem::file_time_type::clock::now();
  int result = game->run(start_scene);
  // An exit code other than 0 from the loop is kept as it is. Without --shot-when the list of
  // names is empty and nothing can be missing.
  if (const auto missing = pictures_missing(screenshot_dir, desktop.shot_when, started); result == 0 && !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    warn("no picture taken of " + names + ": never shown at rest");
    result = 1;
  }
  return result;
}
