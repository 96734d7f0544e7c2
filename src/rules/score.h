#pragma once
// The points one seat earns for one deal.

namespace rules {

// Ten per called trick and one per extra trick when the call is made; minus ten per called trick when
// it fails, or, with the negative-score option on, when the seat takes more than allowance extra tricks.
constexpr int deal_score(int call, int taken, bool neg_on, int allowance) {
  const bool failed = taken < call;
  const bool overshot = neg_on && taken > call + allowance;
  if (failed || overshot) return -10 * call;
  return 10 * call + (taken - call);
}

}  // namespace rules
