#include "platform/web/store/storage_persistence.h"

#include <emscripten.h>

#include <cstdlib>

namespace plat::web {
namespace {

EM_JS(void, storage_look, (), { Module.spadeStorage.look(); });
EM_JS(void, storage_ask, (), { Module.spadeStorage.ask(); });
EM_JS(int, storage_granted, (), { return Module.spadeStorage.granted() ? 1 : 0; });
EM_JS(char*, storage_failure, (), {
  var f = Module.spadeStorage.failure();
  return f ? allocateUTF8(f) : 0;
});

}  // namespace

StoragePersistence::StoragePersistence(Log* log) : log_(log) { storage_look(); }

bool StoragePersistence::granted(const std::string&) {
  log_failure();
  const bool known = storage_granted() != 0;
  if (!known) storage_look();
  return known;
}

void StoragePersistence::request(const std::string&) { storage_ask(); }

void StoragePersistence::log_failure() {
  char* failure = storage_failure();
  if (!failure) return;
  if (log_) log_->write(std::string("permission: lasting storage: ") + failure);
  std::free(failure);
}

}  // namespace plat::web
