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
#include "platform/store/browser_storage.h"
#include "platform/store/sqlite_prefs.h"
#include "platform/web/device_habits.h"
#include "platform/web/page.h"
#include "platform/web/store/page_store_lock.h"
#include "platform/web/store/storage_persistence.h"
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
  std::unique_ptr<plat::web::StoreSync> sync;  // while this tab holds the store
  std::unique_ptr<plat::App> app;
  std::unique_ptr<Autoplayer> player;
  std::unique_ptr<plat::web::PageStoreLock> lock;
  std::shared_ptr<plat::web::StoragePersistence> storage;
  bool read_once = false;     // the page's start read IndexedDB already
  bool lock_changed = false;  // the store's lock moved since the last frame
};
Game game;

const char* kStore = "/store/spadetricks.db";

extern "C" void spade_wake();

// The page draws only while something moves: a move of the store's lock asks for a frame.
void lock_moved() {
  game.lock_changed = true;
  spade_wake();
}

// ?pref=KEY=VALUE, written into the store in use (again once the store is opened).
void apply_address_prefs() {
  for (const pref::Assignment& a : game.choices.prefs) pref::write(game.app->prefs(), a);
}

// What the last read of IndexedDB met, if it failed.
EM_JS(char*, read_error_line, (), {
  var e = Module.spadePage.readError();
  return e ? allocateUTF8(e.name + "\n" + e.message) : 0;
});
EM_JS(void, read_store_then_open, (), { Module.spadePage.readStore(function () { Module._spade_store_read(); }); });
EM_JS(void, write_store_then_let_go, (), { Module.spadePage.syncStore(function () { Module._spade_store_let_go(); }); });

std::optional<plat::store::BrowserError> read_failure() {
  char* raw = read_error_line();
  if (!raw) return std::nullopt;
  const std::string line = raw;
  std::free(raw);
  const std::size_t nl = line.find('\n');
  return plat::store::BrowserError{line.substr(0, nl), nl == std::string::npos ? "" : line.substr(nl + 1)};
}

// The store is this tab's: opened as IndexedDB holds it, and the game starts again from the menu.
void open_store() {
  plat::App& app = *game.app;
  plat::store::OpenedStore opened = plat::store::open_page_store(kStore, read_failure(), &app.log());
  const bool in_use = opened.store != nullptr;
  app.prefs().use_store(std::move(opened.store), opened.status);
  game.sync = in_use ? std::make_unique<plat::web::StoreSync>(kStore) : nullptr;
  apply_address_prefs();
  app.load(scenes::kMainMenu);
  lock_moved();
}

plat::StoreLock::Hooks lock_hooks() {
  return {
      [] {
        // Another tab may have written the store since this page read it.
        if (!game.read_once) read_store_then_open();
        else open_store();
        game.read_once = false;
      },
      [] {
        plat::Prefs& prefs = game.app->prefs();
        prefs.commit_frame();
        // From here on this tab writes nowhere; the store's file is closed with it.
        prefs.use_store(nullptr);
        game.sync.reset();
        write_store_then_let_go();
      }};
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void spade_store_read() { open_store(); }
extern "C" EMSCRIPTEN_KEEPALIVE void spade_store_let_go() {
  if (!game.lock) return;
  game.lock->lock().saved();
  lock_moved();
}
// A write of the store's files to IndexedDB has ended: its outcome is what the player is told.
extern "C" EMSCRIPTEN_KEEPALIVE void spade_store_written(int ok, const char* name, const char* message) {
  if (!game.app) return;
  game.app->prefs().set_lasting_trouble(ok ? plat::StoreStatus{} : plat::store::write_trouble({name, message}));
}

// Called once IndexedDB's files are in the page's file system.
extern "C" EMSCRIPTEN_KEEPALIVE void spade_start() {
  PageChoices& c = game.choices;
  plat::AppConfig config;
  // An autoplayed page plays with a store of its own, in memory: the player's stays as it was. Any
  // other opens the store once the lock between the game's tabs says it is this tab's.
  if (!c.autoplay) {
    game.lock = std::make_unique<plat::web::PageStoreLock>(lock_hooks());
    game.lock->after_answer = lock_moved;
    game.read_once = true;
  }
  config.audio = std::make_shared<plat::web::WebAudio>(sounds::synthesise, sounds::sample_rate());
  config.services = plat::Services::offline();
  game.storage = std::make_shared<plat::web::StoragePersistence>();
  config.services.permissions = game.storage;
  plat::web::add_device_habits(config.services);
  config.seed = c.seed;
  game.app = std::make_unique<plat::App>(std::move(config));
  plat::App& app = *game.app;
  game.storage->set_log(&app.log());
  scenes::register_all(app, game.lock ? &game.lock->lock() : nullptr);
  apply_address_prefs();

  plat::web::PageOptions page;
  page.regular_font = "/fonts/DejaVuSans.ttf";
  page.bold_font = "/fonts/DejaVuSans-Bold.ttf";
  page.log_to_console = c.log;
  if (c.autoplay) {
    game.player = std::make_unique<Autoplayer>(c.seed ? *c.seed + 1 : plat::Random::tick_ms());
    game.player->ask_hint = c.human == "expert";
    game.player->follow_hint = c.human == "expert";
    game.player->play_classic = c.human == "classic";
  }
  page.before_frame = [] {
    const bool lock = std::exchange(game.lock_changed, false);
    return (game.player && game.player->act(*game.app)) || lock;
  };
  page.playable = [] { return playable_cards(*game.app); };
  page.after_frame = [](bool hiding) {
    if (hiding) game.app->prefs().commit_frame();
    if (!game.sync) return;
    if (hiding) game.sync->now();
    else game.sync->after_commit();
  };
  app.load(scenes::kMainMenu);
  if (game.lock) game.lock->lock().start();
  plat::web::run_page(app, std::move(page));
}

int main() {
  game.choices = read_options();
  plat::web::mount_store("spade_start");
  return 0;
}
