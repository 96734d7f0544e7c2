// A decision makes no allocation at all: the samples and playouts live in fixed arrays on the stack.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "expert/search.h"
#include "positions.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the matching release; GCC cannot see that
// when it inlines the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

TEST(ExpertSeat, DecidesWithoutAllocating) {
  const auto r = expert_test::seeded_deal(8, 1);
  expert::SeatKnowledge call_knowledge = expert_test::cut(r, 1, 3, 0);
  call_knowledge.calls = {};
  const auto card_knowledge = expert_test::cut(r, 1, rules::index_of(r.tricks[2][1].seat), 9);
  expert::Budget budget;
  budget.samples = 20;
  budget.call_samples = 20;
  const long before = allocations.load();
  const auto call = expert::decide_call(call_knowledge, budget, 1);
  const auto card = expert::decide_card(card_knowledge, budget, 2);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GE(call.call, 1);
  EXPECT_GT(card.samples, 0);
}

}  // namespace
