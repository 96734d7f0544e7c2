#pragma once
// The making of a new store, shared by the open and by a store started afresh during the run.
#include <string>

#include "platform/core/store_status.h"
#include "platform/store/sqlite_prefs.h"

namespace plat::store {

struct Made {
  SqlitePrefBackend::Connection connection;  // no db when none could be made
  plat::StoreStatus status;
};

// A new store at path, where no file is. Its tables are made at once when they can be, else by
// its first save (the status says why not yet).
Made make_store(const std::string& path, const plat::Log* log);

}  // namespace plat::store
