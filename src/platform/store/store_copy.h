#pragma once
// A byte-for-byte copy of a store file and its companions, taken before SQLite opens the file.
// SQLite writes while it opens and reads (it rolls back a hot journal, replays a write-ahead log,
// rewrites the header), so only a copy taken first can show what a damaged store really held.
#include <string>
#include <vector>

namespace plat::store {

// The files SQLite may keep beside a store: "<store><suffix>".
inline constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

class StoreCopy {
 public:
  // Copies path and each companion that exists to "<path>.checking" and "<path>.checking<suffix>".
  // Copies nothing when there is no file at path; when a copy cannot be made, move_aside says why.
  explicit StoreCopy(const std::string& path);
  StoreCopy(const StoreCopy&) = delete;
  StoreCopy& operator=(const StoreCopy&) = delete;
  // Copies that were not moved aside are removed.
  ~StoreCopy();

  // Gives the copies the first free name "<path>.damaged-N" (a companion "<path>.damaged-N<suffix>",
  // so that SQLite finds it there too), syncs them to disk and only then removes the store file and
  // its companions. Returns the copy's new name, or empty with *error set.
  std::string move_aside(std::string* error);

 private:
  std::string path_;
  std::vector<std::string> suffixes_;  // "" for the store file itself, then the companions copied
  std::string error_;  // why the copy could not be made
  bool kept_ = false;
};

}  // namespace plat::store
