// Saves deal after deal into the store the way the game does, until it is killed; after each save
// has been committed it writes the deal's number to the report pipe. A save that fails for a while
// (a full disk, a lock) is tried again until it is made. Given a last deal, it waits
// after saving that one.
// Usage: store_crash_writer STORE REPORT_FD FIRST_DEAL [LAST_DEAL]
#include <unistd.h>

#include <cstdlib>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/store/sqlite_prefs.h"
#include "store_crash/saved_deals.h"

int main(int argc, char** argv) {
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
