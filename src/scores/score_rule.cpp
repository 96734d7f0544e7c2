/*
 * Turns a call, the tricks taken and the over-trick allowance into one seat's points.
 */
#include "scores/score_rule.h"

namespace scores {

// Call 3 with allowance 1 under neg_on: taking 4 gives 31, taking 5 gives -30.
int deal_score(int call, int taken, bool neg_on, int allowance) {
  const bool failed = taken < call;
  const bool overshot = neg_on && taken > call + allowance;
  if (failed || overshot) return -10 * call;
  return 10 * call + (taken - call);
}

}  // namespace scores
