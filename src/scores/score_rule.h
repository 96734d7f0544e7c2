#pragma once
// The points one seat earns for one deal.

namespace scores {

// Ten per called trick and one per extra trick when the call is made; minus ten per called trick when
// it fails, or, with the negative-score option on, when the seat takes more than allowance extra tricks.
int deal_score(int call, int taken, bool neg_on, int allowance);

}  // namespace scores
