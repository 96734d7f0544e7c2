// Saves deal after deal into the store the way the game does, until it is killed; after each save
// has been committed it writes the deal's number to the report pipe. A save that fails for a while
// (a full disk, a lock) is tried again until it is made. Given a last deal, it waits
// after saving that one. With --die-where-it-grows it kills itself at the first write that would
// make the store's file longer: in the save that first adds a page, after its journal and the
// header that counts the new page are written, before the page is.
// Usage: store_crash_writer [--die-where-it-grows] STORE REPORT_FD FIRST_DEAL [LAST_DEAL]
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"
#include "store_crash/saved_deals.h"

namespace {

// The system's own file layer, but for the store's writes.
sqlite3_vfs* g_system = nullptr;
const sqlite3_io_methods* g_system_file = nullptr;
sqlite3_io_methods g_dying_file;
sqlite3_vfs g_dying;

int write_or_die(sqlite3_file* file, const void* data, int n, sqlite3_int64 at) {
  sqlite3_int64 size = 0;
  if (g_system_file->xFileSize(file, &size) == SQLITE_OK && at + n > size) raise(SIGKILL);
  return g_system_file->xWrite(file, data, n, at);
}

// The file stays the system's: only its write is ours.
int open_dying(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  const int rc = g_system->xOpen(g_system, name, file, flags, out_flags);
  if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_MAIN_DB) || !file->pMethods) return rc;
  g_system_file = file->pMethods;
  g_dying_file = *file->pMethods;
  g_dying_file.xWrite = write_or_die;
  file->pMethods = &g_dying_file;
  return rc;
}

void die_where_it_grows() {
  g_system = sqlite3_vfs_find(nullptr);
  g_dying = *g_system;
  g_dying.zName = "die-where-it-grows";
  g_dying.pNext = nullptr;
  g_dying.xOpen = open_dying;
  sqlite3_vfs_register(&g_dying, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--die-where-it-grows") == 0) {
    die_where_it_grows();
    --argc;
    ++argv;
  }
  if (argc != 4 && argc != 5) return 2;
  plat::Log log;
  log.to_stderr();
  auto store = plat::store::SqlitePrefBackend::open(argv[1], &log);
  if (!store) return 3;
  plat::Prefs prefs(store, &log);
  const int report = std::atoi(argv[2]);
  const int last = argc == 5 ? std::atoi(argv[4]) : 0;
  for (int d = std::atoi(argv[3]);; ++d) {
    if (last > 0 && d > last) {
      for (;;) pause();
    }
    for (const auto& [key, value] : store_crash::deal_frame(d)) prefs.set_int(key, std::get<int>(value));
    prefs.add_history(store_crash::history_write(d));
    // A full disk or another program's lock passes: the save is kept and tried again, as the game does.
    for (prefs.commit_frame(); prefs.has_pending(); prefs.commit_frame()) {
      if (!plat::tried_again(prefs.status().trouble)) return 4;
      usleep(2000);
    }
    if (write(report, &d, sizeof d) != static_cast<ssize_t>(sizeof d)) return 5;
  }
}
