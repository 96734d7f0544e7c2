#pragma once
// The table's word on the deals' saves: when a deal's save fails, the line to show and how long.
// A save that is tried again is told until it succeeds (held, then cleared); one that cannot be made
// at all (a read-only store) is told for a moment at each deal. The table's message line shows it
// through `show` and takes it away through `clear`.
#include <functional>
#include <string>

#include "platform/core/object.h"

class DealSaveNotice : public plat::Component {
 public:
  std::function<void(const std::string& line, bool until_cleared)> show;
  std::function<void(const std::string& line)> clear;

  void start() override;
  void update() override;
  // The line held now; empty when none is.
  const std::string& line() const { return held_; }

 private:
  void hold(const std::string& line);
  int seen_failures_ = 0;
  std::string held_;
};
