#include <algorithm>
#include <cmath>

#include "platform/core/app.h"
#include "match/utils.h"

void Utils::store_int(int val, const std::string& namex) { app().prefs().set_int(namex, val); }

int Utils::get_stored_int(const std::string& namex) const { return app().prefs().get_int(namex); }

void Utils::store_int_list(const std::vector<int>& x, const std::string& namex) {
  for (std::size_t i = 0; i < x.size(); ++i) store_int(x[i], namex + std::to_string(i));
}

std::vector<int> Utils::get_stored_list_int(const std::string& namex, int nox) const {
  std::vector<int> out;
  for (int i = 0; i < nox; ++i) out.push_back(get_stored_int(namex + std::to_string(i)));
  return out;
}

float Utils::get_stored_float_in_range(const std::string& namex) const {
  const float v = app().prefs().get_float(namex);
  if (v >= 0.0f && v <= 1.0f) return v;
  const float sound = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  app().log().write("stored " + namex + "=" + std::to_string(v) + " is outside 0..1; using " + std::to_string(sound));
  return sound;
}
