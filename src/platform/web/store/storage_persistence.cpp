#include "platform/web/store/storage_persistence.h"

#include <emscripten.h>

#include <cstdlib>

namespace plat::web {
namespace {

EM_JS(void, storage_look, (), { Module.spadeStorage.look(); });
EM_JS(void, storage_ask, (), { Module.spadeStorage.ask(); });
EM_JS(int, storage_granted, (), { return Module.spadeStorage.granted() ? 1 : 0; });
EM_JS(int, storage_answered, (), { return Module.spadeStorage.answered() ? 1 : 0; });
EM_JS(char*, storage_failure, (), {
  var f = Module.spadeStorage.failure();
  return f ? allocateUTF8(f) : 0;
});

}  // namespace

StoragePersistence::StoragePersistence(Log* log) : log_(log) { storage_look(); }

bool StoragePersistence::granted(const std::string&) {
  log_failure();
  if (storage_granted() != 0) return true;
  // The permission sequence looks every frame until it is granted, and a page draws a frame only
  // while something moves: once the browser has answered the ask, its answer stands.
  if (storage_answered() != 0) {
    if (!refusal_logged_ && log_) log_->write("permission: the browser keeps the store without lasting storage");
    refusal_logged_ = true;
    return true;
  }
  storage_look();
  return false;
}

void StoragePersistence::request(const std::string&) { storage_ask(); }

void StoragePersistence::log_failure() {
  char* failure = storage_failure();
  if (!failure) return;
  if (log_) log_->write(std::string("permission: lasting storage: ") + failure);
  std::free(failure);
}

}  // namespace plat::web
