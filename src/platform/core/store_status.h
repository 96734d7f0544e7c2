#pragma once
// What keeps the game's saves from reaching its store, if anything. The store's open and every
// commit report it; the menu and the table tell the player (shell/store_notice.h has the words).
#include <string>

namespace plat {

enum class StoreTrouble {
  none,       // saves reach the store
  read_only,  // the file or its folder cannot be written: read, never saved
  not_ours,   // the file is not this game's store: no store in use
  newer,      // written by a newer version of the game: no store in use
  disk_full,  // tried again
  locked,     // another program holds the store: tried again (at a start, no store in use)
  io_error,   // any other failure, told with its reason: tried again
  no_folder,  // nowhere to keep a store: no store in use
  damaged,    // a commit found the store damaged: the store is moved aside and started afresh
};

struct StoreStatus {
  StoreTrouble trouble = StoreTrouble::none;
  std::string detail;  // the file when not_ours, the reason when io_error
  bool ok() const { return trouble == StoreTrouble::none; }
  bool operator==(const StoreStatus&) const = default;
};

// The troubles that may pass by themselves: a save they stop is kept and tried again.
inline bool tried_again(StoreTrouble t) {
  return t == StoreTrouble::disk_full || t == StoreTrouble::locked || t == StoreTrouble::io_error;
}

}  // namespace plat
