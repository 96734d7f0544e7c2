/*
 * Runs whole matches in one loop: each pass lets a simulated press or a turn of the view happen,
 * steps the headless clock, then looks at what the match did. Match events arrive through a static
 * observer pointer, which leads to the recorder directly or, when presses or turns are random,
 * through the checker that passes them on. The recorder gathers throws into tricks, tricks into a
 * deal and the final totals into a match, and counts them in the same summary that tells the loop
 * when to stop. The prefs store outlives each app, so an app started after a quit goes on from
 * what the last one stored.
 */
#include "sim/simulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/headless/headless.h"
#include "platform/store/sqlite_prefs.h"
#include "prefs/keys.h"
#include "record/record_lines.h"
#include "shell/store_notice.h"
#include "scenes/scenes.h"
#include "shell/table_settings.h"
#include "sim/monkey.h"

namespace {

// Follows the match from the controller's own state as it is played.
class Recorder : public MatchObserver {
 public:
  // Must be pointed at the new app after each restart, before any match event comes, since the
  // controller is looked up through it.
  plat::App* app = nullptr;
  // Null when no record file was asked for. The trace may be null on its own, so each is tested
  // before use.
  std::ostream* out = nullptr;
  plat::Trace* trace = nullptr;
  SimSummary* summary = nullptr;
  int match = 0;

  // The hands are copied here, before this deal's throws are added. Replacing the whole record
  // also drops the tricks of a deal that was left halfway.
  void on_calls_made() override {
    game_over_seen = false;  // a deal is on: any game over seen before was left unanswered
    GameControllerScript& gc = controller();
    deal_ = record::Deal();
    for (const rules::Seat seat : rules::kSeats)
      for (const rules::Card card : gc.state.deal.hand(seat))
        deal_.hands[static_cast<std::size_t>(rules::index_of(seat))].push_back(card.code());
    trick_ = record::Trick();
  }
  // A negative mrk is traced as "null", while the play keeps the number as it came.
  void on_throw(rules::Seat player, rules::Card card, int mrk) override {
    if (trace)
      trace->write("throw seat " + std::to_string(rules::number_of(player)) + " card " + card.code() + " mrk " +
                   (mrk < 0 ? std::string("null") : std::to_string(mrk)));
    trick_.plays.push_back({rules::number_of(player), card.code(), mrk});
  }
  // Closes the plays gathered since the last trick under their winner. A moved-from trick has no
  // dependable content, so a fresh one is assigned for the next throws.
  void on_trick(rules::Seat winner) override {
    trick_.winner = rules::number_of(winner);
    deal_.tricks.push_back(std::move(trick_));
    trick_ = record::Trick();
  }
  // Needs each seat's score for this deal to be appended already: it takes the last entry, and the
  // list must not be empty. The summary is counted even when nothing is written.
  void on_deal_scored() override {
    GameControllerScript& gc = controller();
    for (std::size_t i = 0; i < 4; ++i) {
      const SeatState& seat = gc.state.seats[i];
      deal_.calls[i] = gc.state.deal.call(rules::seat_at(static_cast<int>(i)));
      deal_.taken[i] = gc.state.deal.taken(rules::seat_at(static_cast<int>(i)));
      deal_.scores[i] = seat.scores.back();
      summary->score_sum[i] += deal_.scores[i];
    }
    ++summary->deals;
    // Polled and cleared by the run loop, which restarts its stall timer on it.
    deal_finished = true;
    // What follows only fills and writes the deal's line, so a run without record and trace skips
    // it.
    if (!out && !trace) return;
    deal_.match = match;
    deal_.deal = gc.state.no_of_games;
    deal_.turn = gc.state.turn;
    deal_.neg_flag = pref::read(app->prefs(), pref::kNegFlag);
    deal_.neg_allowance = pref::read(app->prefs(), pref::kTricksForNeg);
    deal_.shuffled = gc.state.shuffled;
    deal_.expert.clear();
    for (const rules::Seat seat : rules::kSeats)
      if (gc.is_expert(seat)) deal_.expert.push_back(rules::number_of(seat));
    if (out) *out << record::deal_line(deal_, record::ExpertKey::last) << "\n";
    // An all-Classic deal's trace line stays as it was before seats could be expert.
    if (trace)
      trace->write("record " + record::deal_line(deal_, deal_.expert.empty() ? record::ExpertKey::left_out
                                                                             : record::ExpertKey::last));
  }
  // Only keeps the result. The match is counted later, when the loop sees the main menu with the
  // stored match cleared, so a game over left unanswered adds no win.
  void on_game_over(const std::string& title, const std::string& detail) override {
    GameControllerScript& gc = controller();
    match_.title = title;
    match_.detail = detail;
    for (std::size_t i = 0; i < 4; ++i) match_.totals[i] = gc.state.seats[i].total;
    match_.deals = gc.state.no_of_games;
    game_over_seen = true;
  }
  // The dialog as it was left when the player pressed OK.
  void finish_match() {
    // Seats that tie for the best total each get a win: totals 12, 9, 12, 5 credit seats 0 and 2.
    // The wins may therefore add up to more than the matches.
    const int best = *std::max_element(match_.totals.begin(), match_.totals.end());
    for (std::size_t i = 0; i < 4; ++i)
      if (match_.totals[i] == best) ++summary->wins[i];
    ++summary->matches;
    match_.match = match;
    if (out || trace) put(record::match_line(match_));
    game_over_seen = false;
    ++match;
  }
  bool game_over_seen = false;
  bool deal_finished = false;

 private:
  // Looked up anew for each event, because the scene and the app can be replaced between events.
  // The result is dereferenced unchecked, so call this only while the game scene is up.
  GameControllerScript& controller() { return *app->scene()->find<GameControllerScript>(); }
  void put(const std::string& line) {
    if (out) *out << line << "\n";
    if (trace) trace->write("record " + line);
  }
  record::Deal deal_;
  record::Trick trick_;
  record::Match match_;
};

}  // namespace

namespace {

std::string seconds_text(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", t);
  return buf;
}

}  // namespace

// The word "expert" selects the hint's choices. The match is exact, so other spelling or case
// gives nullopt.
std::optional<SimOptions::Human> parse_human(const std::string& text) {
  if (text == "random") return SimOptions::Human::random;
  if (text == "classic") return SimOptions::Human::classic;
  if (text == "expert") return SimOptions::Human::hint;
  return std::nullopt;
}

// The three parts fill indices 1 to 3, and index 0, the human's seat, stays false:
// "classic,expert,classic" gives {false, false, true, false}. An unknown word or a wrong number of
// parts gives nullopt.
std::optional<std::array<bool, 4>> parse_seat_kinds(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  if (parts.size() == 1) parts.assign(3, parts[0]);
  if (parts.size() != 3) return std::nullopt;
  std::array<bool, 4> expert{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (parts[i] != "classic" && parts[i] != "expert") return std::nullopt;
    expert[i + 1] = parts[i] == "expert";
  }
  return expert;
}

SimSummary run_simulation(const SimOptions& options) {
  SimSummary summary;
  const auto wall_start = std::chrono::steady_clock::now();
  // A drawn seed goes into the summary too, so that a run started without one can still be named.
  const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
  summary.seed = seed;
  summary.monkey = options.monkey;

  plat::Log setup_log;
  if (options.log) setup_log.to_stderr();
  // The apps use `store`. `memory` is set only when no SQLite store is in use, and stays null
  // otherwise, which is how the checker later learns which view to compare.
  std::shared_ptr<plat::PrefBackend> store;
  std::shared_ptr<plat::MemoryPrefBackend> memory;
  plat::StoreStatus store_status;
  if (!options.prefs_path.empty()) {
    plat::store::OpenedStore opened = plat::store::SqlitePrefBackend::open_store(options.prefs_path, &setup_log);
    store = opened.store;
    store_status = opened.status;
  }
  if (!store) {
    // A store that cannot be used is played without, as the game does.
    memory = std::make_shared<plat::MemoryPrefBackend>();
    // True only when a path was given but no store came of it; a run that asked for no path has a
    // plain memory store.
    memory->stand_in = !options.prefs_path.empty();
    store = memory;
  }
  // Made before any app, which it outlives.
  std::optional<plat::Trace> trace;
  if (options.trace) trace.emplace(*options.trace);
  // Every start of the app reads the same store, as a phone's would after the app was closed.
  auto start_app = [&](int restart) {
    plat::AppConfig config;
    config.prefs = store;
    config.store_status = store_status;
    config.trace = trace ? &*trace : nullptr;
    // The monkey is always seeded, so the seed it reports repeats its run.
    if (options.seed || options.monkey) config.seed = seed + static_cast<std::uint64_t>(restart);
    config.services = plat::Services::offline();
    auto app = std::make_unique<plat::App>(std::move(config));
    if (options.log) app->log().to_stderr();
    // Told for the first app only, since restarts share the same store and status.
    if (!options.prefs_path.empty() && restart == 0) store_notice::tell_on_stderr(app->prefs(), "spadetricks-sim");
    return app;
  };
  std::unique_ptr<plat::App> app = start_app(0);

  // Options left unset keep the stored values. These are written once, before any scene loads, and
  // later apps find them in the shared store.
  if (options.neg) pref::write(app->prefs(), pref::kNegFlag, *options.neg);
  if (options.shuffle) table_settings::set(*app, table_settings::kShuffle, *options.shuffle);
  if (options.allowance) pref::write(app->prefs(), pref::kTricksForNeg, *options.allowance);
  if (options.after_trick) table_settings::choose(*app, table_settings::kAfterTrick, *options.after_trick);
  ExpertSeats::for_new_match = options.expert_seats;
  // The headless clock runs ahead of the wall's: a search ends within the frame that waits for it.
  ExpertSeats::search_within_frame = true;

  std::ofstream record;
  Recorder recorder;
  recorder.app = app.get();
  recorder.summary = &summary;
  recorder.trace = trace ? &*trace : nullptr;
  if (!options.record_path.empty()) {
    record.open(options.record_path);
    if (!record) {
      summary.error = "cannot write " + options.record_path;
      return summary;
    }
    recorder.out = &record;
  }
  MatchChecker checker;
  checker.next = &recorder;
  checker.stored = memory;
  checker.attach(*app);
  std::optional<Monkey> monkey;
  if (options.monkey) {
    // The monkey, the turner and the autoplayer each derive their own seed from the run's, so one
    // seed repeats all three without giving them the same start. Unsigned overflow simply wraps.
    monkey.emplace(seed * 6364136223846793005ull + 3);
    install_crash_report(seed);
  }
  // Its own source, so that the other seeded draws stay as they are.
  std::optional<std::mt19937_64> turner;
  if (options.turn_chance > 0) turner.emplace(seed * 1442695040888963407ull + 5);
  const bool checked = monkey || turner;
  // The two observers are of different types, so one is cast to the common base for the
  // conditional to compile.
  GameControllerScript::observer = checked ? static_cast<MatchObserver*>(&checker) : &recorder;

  scenes::register_all(*app);
  app->load(scenes::kMainMenu);
  auto clock = std::make_unique<plat::headless::Clock>(*app);
  Autoplayer player(seed * 2654435761u + 1);
  // Random play leaves all three flags false; hint sets the first two and classic the third.
  player.ask_hint = player.follow_hint = options.human == SimOptions::Human::hint;
  player.play_classic = options.human == SimOptions::Human::classic;
  // Measured on the current app's clock, so it must be taken again after each restart.
  double last_progress = app->now();
  auto last_report = std::chrono::steady_clock::now();
  const auto report_every = std::chrono::duration<double>(options.progress_seconds);
  double earlier_apps_time = 0;
  int last_scene = app->scene_index();
  while (summary.matches < options.matches) {
    // One press a frame at most; at its random moments the monkey goes before the autoplayer,
    // which would otherwise tap away at its hand every frame its turn is shown.
    if (turner && std::bernoulli_distribution(options.turn_chance)(*turner)) {
      // On a turning frame the autoplayer only looks and nothing is pressed.
      player.look(*app);
      plat::Camera& view = app->input().camera;
      // The view is a reference, so this changes the live camera: 1280 by 720 becomes 720 by 1280,
      // and the next turn swaps it back.
      std::swap(view.screen_width, view.screen_height);
      ++summary.turns;
    } else {
      // The second call runs only if the first did not press, which keeps the monkey to one press
      // a frame.
      const bool monkey_pressed = monkey && (monkey->act_first(*app) || monkey->act(*app));
      if (!monkey_pressed) player.act(*app);
    }
    // The monkey may press in any frame, so none is passed over; nor is a turn.
    if (options.step_every_frame || checked) clock->step();
    else clock->step_fast();
    // Counts passes of this loop; a fast step over idle frames adds one.
    ++summary.frames;
    // Runs on across restarts: after an app that ran 100 s, a new one at 20 s gives 120.
    const double game_time = earlier_apps_time + app->now();
    // The clock is read only now and then: a frame takes a few microseconds.
    if (options.progress && summary.frames % 256 == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last_report >= report_every) {
        last_report = now;
        // Presses and times are otherwise filled in only after the loop, so the report needs them
        // brought up to date.
        if (monkey) summary.presses = monkey->presses;
        summary.game_seconds = game_time;
        summary.wall_seconds = std::chrono::duration<double>(now - wall_start).count();
        options.progress(summary);
      }
    }
    if (checked) {
      // Noted before the check, so a crash inside the check names this frame.
      if (monkey) note_frame(summary.frames, game_time);
      checker.after_frame(*app);
      if (checker.failed()) {
        summary.stalled = checker.stalled;
        summary.error = std::string(checker.stalled ? "stall" : "violation") + " at seed " + std::to_string(seed) +
                        ", frame " + std::to_string(summary.frames) + ", game time " + seconds_text(game_time) +
                        " s: " + checker.problem;
        break;
      }
    }
    if (recorder.deal_finished) {
      recorder.deal_finished = false;
      last_progress = app->now();
    }
    // Compared with the scene before, so that only the arrival at the menu can finish a match, not
    // each frame spent there.
    const int scene = app->scene_index();
    // Only the game-over OK clears the stored match; leaving the dialog by the exit button does not.
    if (scene != last_scene && scene == scenes::kMainMenu && recorder.game_over_seen &&
        pref::read(app->prefs(), pref::kNoOfGames) == 0)
      recorder.finish_match();
    last_scene = scene;
    // Quitting is part of the monkey's game and leads to a restart; without it, a quit ends the
    // run as an error.
    if (app->quit_requested()) {
      if (!monkey) {
        summary.error = "the app quit";
        break;
      }
      // The old app's time is added while it still exists. The clock goes first because it was
      // made on that app, and the app is destroyed before its successor opens on the same store.
      earlier_apps_time += app->now();
      clock.reset();
      app.reset();
      // The first restart is number 1, so with run seed 7 the apps are seeded 7, 8, 9 and so on.
      app = start_app(++summary.restarts);
      recorder.app = app.get();
      checker.attach(*app);
      monkey->restarted();
      scenes::register_all(*app);
      app->load(scenes::kMainMenu);
      clock = std::make_unique<plat::headless::Clock>(*app);
      last_scene = app->scene_index();
      last_progress = app->now();
      continue;
    }
    // The monkey's checker bounds each deal itself: leaving the table may rightly delay the next one.
    if (!monkey && app->now() - last_progress > options.stall_seconds) {
      summary.stalled = true;
      summary.error = "no deal finished for " + std::to_string(static_cast<int>(options.stall_seconds)) +
                      " s of game time (scene " + std::to_string(scene) + ")";
      break;
    }
  }
  summary.card_taps = player.card_taps;
  summary.refused_cards = player.refused_cards;
  // The observer points at locals of this function and must not outlive them. The expert settings
  // are static as well and would carry over into a later run.
  GameControllerScript::observer = nullptr;
  ExpertSeats::for_new_match.reset();
  ExpertSeats::search_within_frame = false;
  if (monkey) {
    summary.presses = monkey->presses;
    summary.leaves = monkey->leaves;
  }
  summary.game_seconds = earlier_apps_time + app->now();
  summary.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  return summary;
}

// The suffix string is a temporary that lives until the snprintf call is done, so its c_str stays
// valid. Longer text would be cut to the buffer.
std::string progress_line(const SimSummary& s, int matches) {
  char line[256];
  std::snprintf(line, sizeof line, "%d of %d matches, %d deals, %lld frames, %.0f s of game time in %.0f s%s",
                s.matches, matches, s.deals, s.frames, s.game_seconds, s.wall_seconds,
                s.monkey ? (", " + std::to_string(s.presses) + " presses, every invariant held").c_str() : "");
  return line;
}

void print_summary(const SimSummary& s, std::ostream& out) {
  static const char* seats[] = {"You", "West", "North", "East"};
  char line[256];
  out << "matches " << s.matches << ", deals " << s.deals << "\n";
  if (s.turns > 0) out << "the view turned " << s.turns << " times, every invariant held\n";
  out << "wins:";
  for (int i = 0; i < 4; ++i) out << " " << seats[i] << " " << s.wins[i];
  out << "\naverage score per deal:";
  for (int i = 0; i < 4; ++i) {
    // A run that ended before its first deal prints 0.00 instead of dividing by zero; a sum of 45
    // over 10 deals prints 4.50.
    std::snprintf(line, sizeof line, " %s %.2f", seats[i], s.deals ? double(s.score_sum[i]) / s.deals : 0.0);
    out << line;
  }
  // Finished deals over wall time, so 50 deals in 4 s print 12.5; a zero wall time prints 0.0.
  std::snprintf(line, sizeof line, "\ngame time %.1f s, wall time %.2f s, %.1f deals per second\n", s.game_seconds,
                s.wall_seconds, s.wall_seconds > 0 ? s.deals / s.wall_seconds : 0.0);
  out << line;
  if (!s.monkey) return;
  out << "monkey seed " << s.seed << ": " << s.matches << " matches, " << s.deals << " deals, " << s.frames
      << " frames, " << s.presses << " presses, " << s.leaves << " left the table or the saved match, " << s.restarts
      << " restarts, " << (s.error.empty() ? "every invariant held" : s.stalled ? "STALLED" : "VIOLATION") << "\n";
}
