/*
 * Turns the browser's storage errors into store statuses by their name, and opens the page's store
 * only when no read failure is passed in.
 */
#include "platform/store/browser_storage.h"

#include "platform/core/log.h"

namespace plat::store {

using plat::StoreStatus;
using plat::StoreTrouble;

namespace {
// An error without a name leaves the reason bare; one named "AbortError" adds " (AbortError)" to
// it.
std::string named(const std::string& reason, const BrowserError& error) {
  return error.name.empty() ? reason : reason + " (" + error.name + ")";
}
// The browser keeps nothing for the page: none at all, or none allowed by its settings.
bool no_storage(const BrowserError& error) { return error.name == "NoStorage" || error.name == "SecurityError"; }
bool full(const BrowserError& error) { return error.name == "QuotaExceededError"; }
}  // namespace

StoreStatus read_trouble(const BrowserError& error) {
  if (no_storage(error)) return {StoreTrouble::no_folder, {}};
  if (full(error)) return {StoreTrouble::disk_full, {}};
  return {StoreTrouble::io_error, named("the browser's storage could not be read", error)};
}

// Unlike a read, a write gives "NoStorage" and "SecurityError" no case of their own: both end as
// io_error, with the name in the detail.
StoreStatus write_trouble(const BrowserError& error) {
  if (full(error)) return {StoreTrouble::disk_full, {}};
  return {StoreTrouble::io_error, named("the browser's storage failed", error)};
}

OpenedStore open_page_store(const std::string& path, const std::optional<BrowserError>& read_failure,
                            const plat::Log* log) {
  if (read_failure) {
    if (log)
      log->write("store: the browser's storage could not be read (" + read_failure->name + ": " +
                 read_failure->message + "); no store in use");
    // The null store carries the reason it is missing, whether or not a log was given.
    return {nullptr, read_trouble(*read_failure), {}};
  }
  return SqlitePrefBackend::open_store(path, log, StorePlace::default_place);
}

}  // namespace plat::store
