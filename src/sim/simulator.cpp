#include "sim/simulator.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>

#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/headless/headless.h"
#include "platform/store/sqlite_prefs.h"
#include "scenes/scenes.h"

namespace {

std::string json_cards(const rules::Cards& cards) {
  std::string out = "[";
  for (std::size_t i = 0; i < cards.size(); ++i) out += (i ? ",\"" : "\"") + cards[i] + "\"";
  return out + "]";
}

std::string json_ints(const int* v, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out + "]";
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Follows the match from the controller's own state as it is played.
class Recorder : public MatchObserver {
 public:
  plat::App* app = nullptr;
  std::ostream* out = nullptr;
  SimSummary* summary = nullptr;
  int match = 0;

  void on_calls_made() override {
    GameControllerScript& gc = controller();
    hands_ = {GameControllerScript::names_of(gc.yourCards), GameControllerScript::names_of(gc.westCards),
              GameControllerScript::names_of(gc.northCards), GameControllerScript::names_of(gc.eastCards)};
    tricks_.clear();
    plays_.clear();
  }
  void on_throw(int player, const std::string& card, int mrk) override {
    plays_ += std::string(plays_.empty() ? "" : ",") + "{\"seat\":" + std::to_string(player) + ",\"card\":\"" + card +
              "\",\"mrk\":" + (mrk < 0 ? std::string("null") : std::to_string(mrk)) + "}";
  }
  void on_trick(int winner) override {
    tricks_ += std::string(tricks_.empty() ? "" : ",") + "{\"plays\":[" + plays_ + "],\"winner\":" +
               std::to_string(winner) + "}";
    plays_.clear();
  }
  void on_deal_scored() override {
    GameControllerScript& gc = controller();
    const int calls[4] = {gc.pit_cnt_yours, gc.pit_cnt_west, gc.pit_cnt_north, gc.pit_cnt_east};
    const int taken[4] = {gc.your_got_pit_cnt, gc.west_got_pit_cnt, gc.north_got_pit_cnt, gc.east_got_pit_cnt};
    const int scores[4] = {gc.YourScoreList.back(), gc.WestScoreList.back(), gc.NorthScoreList.back(),
                           gc.EastScoreList.back()};
    for (int i = 0; i < 4; ++i) summary->score_sum[i] += scores[i];
    ++summary->deals;
    deal_finished = true;
    if (!out) return;
    const bool neg = app->prefs().get_int("NEG_FLAG") == 1;
    *out << "{\"type\":\"deal\",\"match\":" << match << ",\"deal\":" << gc.no_of_games << ",\"turn\":" << gc.turn
         << ",\"neg_flag\":" << (neg ? 1 : 0) << ",\"neg_allowance\":" << app->prefs().get_int("NO_OF_TRICKS_FOR_NEG")
         << ",\"hands\":[" << json_cards(hands_[0]) << "," << json_cards(hands_[1]) << "," << json_cards(hands_[2])
         << "," << json_cards(hands_[3]) << "],\"calls\":" << json_ints(calls, 4) << ",\"tricks\":[" << tricks_
         << "],\"taken\":" << json_ints(taken, 4) << ",\"scores\":" << json_ints(scores, 4) << "}\n";
  }
  void on_game_over(const std::string& title, const std::string& detail) override {
    GameControllerScript& gc = controller();
    title_ = title;
    detail_ = detail;
    totals_[0] = gc.tot_score_your;
    totals_[1] = gc.tot_score_west;
    totals_[2] = gc.tot_score_north;
    totals_[3] = gc.tot_score_east;
    deals_ = gc.no_of_games;
    game_over_seen = true;
  }
  // The dialog as it was left when the player pressed OK.
  void finish_match() {
    int best = totals_[0];
    for (int v : totals_) best = std::max(best, v);
    for (int i = 0; i < 4; ++i)
      if (totals_[i] == best) ++summary->wins[i];
    ++summary->matches;
    if (out)
      *out << "{\"type\":\"match\",\"match\":" << match << ",\"deals\":" << deals_ << ",\"totals\":"
           << json_ints(totals_, 4) << ",\"title\":" << json_string(title_) << ",\"detail\":" << json_string(detail_)
           << "}\n";
    game_over_seen = false;
    ++match;
  }
  bool game_over_seen = false;
  bool deal_finished = false;

 private:
  GameControllerScript& controller() { return *app->scene()->find<GameControllerScript>(); }
  std::array<rules::Cards, 4> hands_;
  std::string tricks_, plays_, title_, detail_;
  int totals_[4] = {0, 0, 0, 0};
  int deals_ = 0;
};

}  // namespace

SimSummary run_simulation(const SimOptions& options) {
  SimSummary summary;
  const auto wall_start = std::chrono::steady_clock::now();
  const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();

  plat::AppConfig config;
  plat::Log setup_log;
  if (options.log) setup_log.to_stderr();
  if (!options.prefs_path.empty()) {
    config.prefs = plat::store::SqlitePrefBackend::open(options.prefs_path, &setup_log);
    if (!config.prefs) {
      summary.error = "cannot open the preference store " + options.prefs_path;
      return summary;
    }
  }
  if (options.seed) config.seed = seed;
  config.services = plat::Services::offline();
  plat::App app(std::move(config));
  if (options.log) app.log().to_stderr();

  if (options.neg) app.prefs().set_int("NEG_FLAG", *options.neg ? 1 : 0);
  if (options.allowance) app.prefs().set_int("NO_OF_TRICKS_FOR_NEG", *options.allowance);

  std::ofstream record;
  Recorder recorder;
  recorder.app = &app;
  recorder.summary = &summary;
  if (!options.record_path.empty()) {
    record.open(options.record_path);
    if (!record) {
      summary.error = "cannot write " + options.record_path;
      return summary;
    }
    recorder.out = &record;
  }
  GameControllerScript::observer = &recorder;

  scenes::register_all(app);
  app.load(scenes::kMainMenu);
  plat::headless::Clock clock(app);
  Autoplayer player(seed * 2654435761u + 1);
  double last_progress = app.now();
  int last_scene = app.scene_index();
  while (summary.matches < options.matches) {
    player.act(app);
    if (options.step_every_frame) clock.step();
    else clock.step_fast();
    if (recorder.deal_finished) {
      recorder.deal_finished = false;
      last_progress = app.now();
    }
    const int scene = app.scene_index();
    if (scene != last_scene && scene == scenes::kMainMenu && recorder.game_over_seen) recorder.finish_match();
    last_scene = scene;
    if (app.now() - last_progress > options.stall_seconds) {
      summary.stalled = true;
      summary.error = "no deal finished for " + std::to_string(static_cast<int>(options.stall_seconds)) +
                      " s of game time (scene " + std::to_string(scene) + ")";
      break;
    }
  }
  GameControllerScript::observer = nullptr;
  summary.game_seconds = app.now();
  summary.wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  return summary;
}

void print_summary(const SimSummary& s, std::ostream& out) {
  static const char* seats[] = {"You", "West", "North", "East"};
  char line[256];
  out << "matches " << s.matches << ", deals " << s.deals << "\n";
  out << "wins:";
  for (int i = 0; i < 4; ++i) out << " " << seats[i] << " " << s.wins[i];
  out << "\naverage score per deal:";
  for (int i = 0; i < 4; ++i) {
    std::snprintf(line, sizeof line, " %s %.2f", seats[i], s.deals ? double(s.score_sum[i]) / s.deals : 0.0);
    out << line;
  }
  std::snprintf(line, sizeof line, "\ngame time %.1f s, wall time %.2f s, %.1f deals per second\n", s.game_seconds,
                s.wall_seconds, s.wall_seconds > 0 ? s.deals / s.wall_seconds : 0.0);
  out << line;
}
