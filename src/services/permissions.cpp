/*
 * Requests the storage permission and checks once per frame until it is granted.
 */
#include <array>

#include "platform/core/app.h"
#include "match/utils.h"

plat::Sequence Utils::AskForPermissions() {
  static const std::array<std::string, 1> permissions = {"android.permission.WRITE_EXTERNAL_STORAGE"};
  std::array<bool, 1> granted{};
  std::array<bool, 1> asked{};
  std::size_t current = 0;
  plat::Permissions& platform = *app().services().permissions;
  while (current < permissions.size()) {
    granted[current] = platform.granted(permissions[current]);
    // asked limits this to one request per permission; later passes only read the grant again, and
    // current advances only once it is given.
    if (!granted[current] && !asked[current]) {
      platform.request(permissions[current]);
      asked[current] = true;
    }
    if (granted[current]) ++current;
    co_await plat::end_of_frame();
  }
}
