#pragma once
// What holds the table: while anything holds it, the trick loop asks no seat for its next card
// (what is under way finishes). Each holder names itself, so one closing never lets go of
// another's hold, and holding twice under one name is still one hold.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

class PlayHold {
 public:
  void hold(std::string_view reason) {
    if (!held_by(reason)) reasons_.emplace_back(reason);
  }
  void release(std::string_view reason) { std::erase(reasons_, reason); }
  bool held() const { return !reasons_.empty(); }
  bool held_by(std::string_view reason) const {
    return std::find(reasons_.begin(), reasons_.end(), reason) != reasons_.end();
  }

 private:
  std::vector<std::string> reasons_;
};
