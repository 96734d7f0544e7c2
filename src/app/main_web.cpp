// spadetricks in a web page: the desktop game's own scenes over the page's backend. Options come
// from the page's address, as the desktop's from its command line: ?seed=N, ?autoplay=1,
// ?human=random|classic|expert, ?pref=KEY=VALUE (repeatable), ?log=1.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/number.h"
#include "human/autoplayer.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/store/sqlite_prefs.h"
#include "platform/web/page.h"
#include "platform/web/web_audio.h"
#include "platform/web/store_sync.h"
#include "prefs/keys.h"
#include "rules/cards.h"
#include "scenes/scenes.h"
#include "sounds.h"

namespace {

// The address's options as KEY=VALUE lines, each decoded.
EM_JS(char*, address_options, (), {
  var lines = "";
  new URLSearchParams(location.search).forEach(function(value, key) { lines += key + "=" + value + "\n"; });
  return allocateUTF8(lines);
});
EM_JS(void, warn, (const char* line), { console.warn("spadetricks: " + UTF8ToString(line)); });

struct PageChoices {
  std::optional<std::uint64_t> seed;
  bool autoplay = false, log = false;
  std::string human = "random";
  std::vector<pref::Assignment> prefs;
};

PageChoices read_options() {
  PageChoices c;
  char* raw = address_options();
  const std::string all = raw;
  std::free(raw);
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\n', start);
    const std::string line = all.substr(start, end - start);
    start = end + 1;
    const std::size_t eq = line.find('=');
    const std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
    std::uint64_t n = 0;
    std::string why;
    if (key == "seed" && option_checks::parse_u64(value, n)) c.seed = n;
    else if (key == "autoplay") c.autoplay = value == "1";
    else if (key == "log") c.log = value == "1";
    else if (key == "human" && (value == "random" || value == "classic" || value == "expert")) c.human = value;
    else if (key == "pref" && pref::parse_assignment(value, why)) c.prefs.push_back(*pref::parse_assignment(value, why));
    else warn(("?" + line + " is not an option of the page; left alone" + (why.empty() ? "" : ": " + why)).c_str());
  }
  return c;
}

// The human's cards that may be played now: none unless the table waits for the human's card.
std::vector<std::string> playable_cards(plat::App& app) {
  plat::Scene* s = app.scene();
  const GameControllerScript* gc = s ? s->find<GameControllerScript>() : nullptr;
  if (!gc || !gc->input_enabled() || gc->play_hold().held()) return {};
  std::vector<std::string> out;
  for (const std::string& code : Autoplayer::visible_hand(*s))
    if (const std::optional<rules::Card> card = rules::Card::parse(code); card && gc->human_may_play(*card))
      out.push_back(code);
  return out;
}

struct Game {
  PageChoices choices;
  std::unique_ptr<plat::web::StoreSync> sync;
  std::unique_ptr<plat::App> app;
  std::unique_ptr<Autoplayer> player;
};
Game game;

const char* kStore = "/store/spadetricks.db";

}  // namespace

// Called once IndexedDB's files are in the page's file system.
extern "C" EMSCRIPTEN_KEEPALIVE void spade_start() {
  PageChoices& c = game.choices;
  plat::AppConfig config;
  // An autoplayed page plays with a store of its own, in memory: the player's stays as it was.
  if (!c.autoplay) {
    plat::Log quiet;
    plat::store::OpenedStore opened = plat::store::SqlitePrefBackend::open_store(kStore, &quiet);
    config.prefs = opened.store;
    config.store_status = opened.status;
    game.sync = std::make_unique<plat::web::StoreSync>(kStore);
  }
  config.audio = std::make_shared<plat::web::WebAudio>(sounds::synthesise, sounds::sample_rate());
  config.services = plat::Services::offline();
  config.seed = c.seed;
  game.app = std::make_unique<plat::App>(std::move(config));
  plat::App& app = *game.app;
  scenes::register_all(app);
  for (const pref::Assignment& a : c.prefs) pref::write(app.prefs(), a);

  plat::web::PageOptions page;
  page.regular_font = "/fonts/DejaVuSans.ttf";
  page.bold_font = "/fonts/DejaVuSans-Bold.ttf";
  page.log_to_console = c.log;
  if (c.autoplay) {
    game.player = std::make_unique<Autoplayer>(c.seed ? *c.seed + 1 : plat::Random::tick_ms());
    game.player->ask_hint = c.human == "expert";
    game.player->follow_hint = c.human == "expert";
    game.player->play_classic = c.human == "classic";
    page.before_frame = [] { return game.player->act(*game.app); };
  }
  page.playable = [] { return playable_cards(*game.app); };
  page.after_frame = [](bool hiding) {
    if (hiding) game.app->prefs().commit_frame();
    if (!game.sync) return;
    if (hiding) game.sync->now();
    else game.sync->after_commit();
  };
  app.load(scenes::kMainMenu);
  plat::web::run_page(app, std::move(page));
}

int main() {
  game.choices = read_options();
  plat::web::mount_store("spade_start");
  return 0;
}
