#pragma once
// The store in a web page: its files live in the page's memory and reach the browser's storage
// (IndexedDB) only when the page writes them there. What the browser's storage answers becomes the
// same StoreStatus the desktop's file system gives, so the player reads the same lines.
#include <optional>
#include <string>

#include "platform/core/store_status.h"
#include "platform/store/sqlite_prefs.h"

namespace plat::store {

// An error of the browser's storage as the page saw it: a DOMException's name and message. The
// page's glue names it "NoStorage" where the browser has no IndexedDB at all.
struct BrowserError {
  std::string name;
  std::string message;
};

// The store's files could not be read from the browser's storage.
plat::StoreStatus read_trouble(const BrowserError& error);
// The store's files, committed in the page, could not be written to the browser's storage.
plat::StoreStatus write_trouble(const BrowserError& error);

// Opens the page's store once its files were read from the browser's storage. After a failed read
// no store is opened: a store made afresh in the page would be written over the player's own at
// the first write. The page's path is the game's own, so an unreadable file there is our store
// damaged, moved aside as on the desktop.
OpenedStore open_page_store(const std::string& path, const std::optional<BrowserError>& read_failure,
                            const plat::Log* log);

}  // namespace plat::store
