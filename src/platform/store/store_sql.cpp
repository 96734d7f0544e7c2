#include "platform/store/store_sql.h"

#include <cerrno>

namespace plat::store {

StoreTrouble trouble_of(int rc, int errno_value) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreTrouble::locked;
    case SQLITE_FULL:
      return StoreTrouble::disk_full;
    case SQLITE_READONLY:
      return StoreTrouble::read_only;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return StoreTrouble::damaged;
    default:
      break;
  }
  // A journal that cannot be made comes as an I/O error or a failed open; the system says why.
  if (errno_value == ENOSPC || errno_value == EDQUOT) return StoreTrouble::disk_full;
  if (errno_value == EROFS || errno_value == EACCES || errno_value == EPERM) return StoreTrouble::read_only;
  return StoreTrouble::io_error;
}

}  // namespace plat::store
