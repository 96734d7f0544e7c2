/*
 * Keeps whole numbers and lists of them in the app's preferences.
 */
#include "platform/core/app.h"
#include "match/utils.h"

void Utils::store_int(int val, const std::string& namex) { app().prefs().set_int(namex, val); }

int Utils::get_stored_int(const std::string& namex) const { return app().prefs().get_int(namex); }

// The list {10, -30} under "K" becomes K0 = 10 and K1 = -30. The length is not stored, so
// get_stored_list_int() needs it from its caller.
void Utils::store_int_list(const std::vector<int>& x, const std::string& namex) {
  for (std::size_t i = 0; i < x.size(); ++i) store_int(x[i], namex + std::to_string(i));
}

std::vector<int> Utils::get_stored_list_int(const std::string& namex, int nox) const {
  std::vector<int> out;
  for (int i = 0; i < nox; ++i) out.push_back(get_stored_int(namex + std::to_string(i)));
  return out;
}
