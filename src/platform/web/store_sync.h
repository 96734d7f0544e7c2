#pragma once
// The store's files in the page live in memory over the browser's IndexedDB (emscripten's IDBFS):
// what a commit wrote reaches IndexedDB only with a sync. The one place that decides when: after a
// frame whose commit changed the files, and when the page is hidden; one sync at a time, and one
// more after it when the files changed meanwhile.
#include <string>

namespace plat::web {

class StoreSync {
 public:
  // The folder IDBFS is mounted on, and the store file's path in it.
  static constexpr const char* kFolder = "/store";
  explicit StoreSync(std::string store_path) : path_(std::move(store_path)) {}
  // After a frame's commit: a sync when the store's files changed since the last.
  void after_commit();
  // The page is going: a sync whether or not anything seems changed.
  void now();

 private:
  long long stamp() const;  // the store's files' sizes and times, summed
  std::string path_;
  long long synced_ = -1;
};

// Mounts the folder and reads what IndexedDB holds into it, then calls `ready` (a C function the
// page exports, by name).
void mount_store(const char* ready);

}  // namespace plat::web
