#pragma once
// What a start of the game under the monkey tells its supervisor through the pipe between them,
// written on one end and read back on the other: the stored match as one line, and control names.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "prefs/keys.h"

// The stored match as one line: NOG, then each seat's list of scores.
std::string match_state(int deals, const std::array<std::vector<int>, 4>& lists);

// The same line as a store holds it, each key's whole number read by `get`.
template <class Get>
std::string stored_state(Get get) {
  const int n = std::max(0, get(pref::kNoOfGames.name));
  std::array<std::vector<int>, 4> lists;
  for (std::size_t k = 0; k < 4; ++k)
    for (int i = 0; i < n; ++i) lists[k].push_back(get(pref::entry_name(*pref::kScoreLists[k], i)));
  return match_state(n, lists);
}

// Names with commas between them, as add_names reads them back.
std::string joined(const std::set<std::string>& names);
void add_names(std::set<std::string>& to, const std::string& text);
