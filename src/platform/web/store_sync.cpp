/*
 * Sums the sizes and times of the store's files into one number and starts a sync to IndexedDB
 * when that number differs from the last one synced.
 */
#include "platform/web/store_sync.h"

#include <emscripten.h>
#include <sys/stat.h>

namespace plat::web {
namespace {

EM_JS(void, sync_to_idb, (), { Module.spadePage.syncStore(); });
EM_JS(void, mount_idb, (const char* folder, const char* ready), {
  Module.spadePage.mountStore(UTF8ToString(folder), UTF8ToString(ready));
});

}  // namespace

long long StoreSync::stamp() const {
  long long sum = 0;
  for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
    struct stat st {};
    // An absent file adds nothing, so a journal that comes or goes moves the sum too; with no
    // files it is 0, which still differs from the initial -1.
    if (stat((path_ + suffix).c_str(), &st) == 0)
      sum += static_cast<long long>(st.st_size) * 1000003 + st.st_mtim.tv_sec * 1000 + st.st_mtim.tv_nsec / 1000000;
  }
  return sum;
}

void StoreSync::after_commit() {
  const long long s = stamp();
  if (s == synced_) return;
  synced_ = s;
  sync_to_idb();
}

void StoreSync::now() {
  synced_ = stamp();
  sync_to_idb();
}

void mount_store(const char* ready) { mount_idb(StoreSync::kFolder, ready); }

}  // namespace plat::web
