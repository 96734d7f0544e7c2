/*
 * Joins the store's lock to the browser's through the page's script. BrowserLock passes requests
 * out to JavaScript, and the script's answers come back through the two exported functions to the
 * PageStoreLock that is current.
 */
#include "platform/web/store/page_store_lock.h"

#include <emscripten.h>

namespace plat::web {
namespace {

PageStoreLock* current = nullptr;

EM_JS(void, lock_take_if_free, (), { Module.spadeStoreLock.takeIfFree(); });
EM_JS(void, lock_take_when_free, (), { Module.spadeStoreLock.takeWhenFree(); });
EM_JS(void, lock_let_go, (), { Module.spadeStoreLock.letGo(); });
EM_JS(void, lock_ask_holder, (), { Module.spadeStoreLock.askHolder(); });

}  // namespace

void BrowserLock::take_if_free() { lock_take_if_free(); }
void BrowserLock::take_when_free() { lock_take_when_free(); }
void BrowserLock::let_go() { lock_let_go(); }
void BrowserLock::ask_holder_to_let_go() { lock_ask_holder(); }

PageStoreLock::PageStoreLock(StoreLock::Hooks hooks) : lock_(port_, std::move(hooks)) { current = this; }

PageStoreLock::~PageStoreLock() {
  // If a newer lock has already become current, destroying the older one leaves it in place.
  if (current == this) current = nullptr;
}

void PageStoreLock::taken(bool got) {
  // An answer may arrive after the lock is gone; it is then dropped.
  if (!current) return;
  current->lock_.on_taken(got);
  // Runs after lock_ has handled the answer, so the hook acts on the outcome.
  if (current->after_answer) current->after_answer();
}

void PageStoreLock::asked_to_let_go() {
  if (!current) return;
  current->lock_.on_asked_to_let_go();
  if (current->after_answer) current->after_answer();
}

}  // namespace plat::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void spade_store_lock_taken(int got) { plat::web::PageStoreLock::taken(got != 0); }
EMSCRIPTEN_KEEPALIVE void spade_store_lock_asked() { plat::web::PageStoreLock::asked_to_let_go(); }
}
