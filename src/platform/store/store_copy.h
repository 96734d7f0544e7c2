#pragma once
// Copies of a store file and its companions, and the move of a damaged store out of the way.
// SQLite writes while it opens and reads (it rolls back a hot journal, replays a write-ahead log,
// rewrites the header), so only a copy taken first can show what a damaged store really held, and
// a store that must not be written is read from a copy of its own.
#include <string>
#include <vector>

namespace plat::store {

// The files SQLite may keep beside a store: "<store><suffix>".
inline constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// The check copy: the store and each companion that exists, copied to "<path>.checking" and
// "<path>.checking<suffix>". Each copy is a file made new (never through a link or over a file
// planted there) that only the user can read.
class StoreCopy {
 public:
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

// Moves a store that SQLite has not changed, and its companions, to the first free
// "<path>.damaged-N" by renaming them. Returns the new name, or empty with *error set.
std::string rename_aside(const std::string& path, std::string* error);

// A copy of a store and its companions in a folder of this process's own, for reading a store that
// must not be written: SQLite recovers the copy, never the store. Removed when done.
class PrivateCopy {
 public:
  explicit PrivateCopy(const std::string& path);
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;
  ~PrivateCopy();
  // The copy of the store file; empty when it could not be made, with the reason in error().
  const std::string& path() const { return copy_; }
  const std::string& error() const { return error_; }

 private:
  std::string folder_, copy_, error_;
};

}  // namespace plat::store
