#pragma once
// The monkey's supervisor: it starts the program (one start under the monkey each,
// desktop_monkey.h) again and again on one store, now and then killing it outright to see the
// store survive, and sums up what the starts told it.
#include <cstdint>
#include <string>
#include <vector>

// What the store may hold once the program is gone, from what the program said as it ran: the
// match it last stored ("stored N;scores;..."), the deal it was saving after that ("saving ..."),
// or an empty match once a dialog that may clear it showed ("clearable").
struct StoreWitness {
  std::string stored, saving;
  bool clearable = false;

  void hear(const std::string& line);
  bool allows(const std::string& found) const;
};

struct DesktopMonkeyPlan {
  std::uint64_t seed = 0;
  double minutes = 5;
  std::string store;               // the store file; a fresh one in a temporary folder when empty
  std::vector<std::string> extra;  // passed on to every start (--log, --size)
};

// Runs starts of `program` (this program) until the minutes pass; the last line it prints sums
// the run up. 0 when every invariant held, 1 on a violation, 3 on a stall.
int supervise_desktop_monkey(const std::string& program, const DesktopMonkeyPlan& plan);
