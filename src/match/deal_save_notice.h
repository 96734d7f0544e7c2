#pragma once
// The table's word on the deals' saves: when a deal's save fails, the line to show (which trouble,
// and whether it is tried again), and when it clears: once a save reaches the store. The table's
// message line shows it through `show` and takes it away through `clear`.
#include <functional>
#include <string>

#include "platform/core/object.h"

class DealSaveNotice : public plat::Component {
 public:
  std::function<void(const std::string& line)> show;
  std::function<void()> clear;

  void start() override;
  void update() override;
  // What the table says now; empty when all is saved.
  const std::string& line() const { return line_; }

 private:
  int seen_failures_ = 0;
  std::string line_;
};
