#pragma once
// The expert seat's thinking off the frame loop: a worker that decides one request at a time, on a
// thread of its own at the desktop (worker.cpp) and in a Web Worker of the page's
// (web/page_worker.cpp). The seat asks, then polls its ticket each frame while its throw delay runs;
// a newer request stops the older one, so a seat never waits for an answer nobody wants.
#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "expert/knowledge.h"
#include "expert/search.h"
#include "expert/wire.h"

namespace expert {

// Where a request stands. Dropped: stopped by a newer request, its ticket or the worker's end; it
// has no answer. An empty ticket (made by default or moved from) reads Dropped.
enum class Progress : std::uint8_t { Waiting, Thinking, Ready, Dropped };

namespace detail {

// One request, shared by its ticket and the worker: whichever lets go last frees it.
struct Job {
  using Kind = wire::Kind;
  Job(Kind kind, const SeatKnowledge& k, const Budget& b, std::uint64_t seed)
      : kind(kind), knowledge(k), budget(b), seed(seed) {
    budget.stop = &stop;
  }

  const Kind kind;
  const SeatKnowledge knowledge;
  Budget budget;
  const std::uint64_t seed;
  std::atomic<bool> stop{false};
  std::atomic<Progress> progress{Progress::Waiting};
  // Written by the worker before progress turns Ready or Dropped, read only after.
  CardDecision card;
  CallDecision call;
  int samples = 0;
  // In the page: the request's number, and the channel to its worker while it is out there (0 once
  // it is settled).
  std::uint32_t id = 0;
  int channel = 0;
};

// What a ticket does, wherever the worker runs. look takes in an answer that has come in (the page's
// worker answers by message; a thread writes the job itself), stop drops the request unless it is
// answered, wait blocks until it is answered or dropped.
void look(Job& job);
void stop(Job& job);
void wait(Job& job);

}  // namespace detail

// A handle on one request. Destroying it (or moving another over it) stops the request.
template <class Decision>
class Ticket {
 public:
  Ticket() = default;
  Ticket(Ticket&&) noexcept = default;
  Ticket& operator=(Ticket&& other) noexcept {
    if (this != &other) {
      cancel();
      job_ = std::move(other.job_);
    }
    return *this;
  }
  ~Ticket() { cancel(); }

  Progress progress() const {
    if (!job_) return Progress::Dropped;
    detail::look(*job_);
    return job_->progress.load(std::memory_order_acquire);
  }
  bool ready() const { return progress() == Progress::Ready; }
  bool dropped() const { return progress() == Progress::Dropped; }

  const Decision& get() const {
    assert(ready() && "a decision is read once its ticket is ready");
    if constexpr (std::is_same_v<Decision, CardDecision>) {
      return job_->card;
    } else {
      return job_->call;
    }
  }

  // Deals the search played, once it is ready or dropped: for a dropped one, how far it got (none in
  // the page, whose worker is ended, not stopped between samples).
  int samples() const {
    assert((ready() || dropped()) && "the search has finished");
    return job_ ? job_->samples : 0;
  }

  // Stops the search after its current sample; the answer, unless already in, is dropped.
  void cancel() {
    if (job_) detail::stop(*job_);
  }

  // Blocks until the request is answered or dropped: for tools and tests, never for the frame loop
  // (nor in a browser, whose page may not block).
  void wait() const {
    if (job_) detail::wait(*job_);
  }

 private:
  friend class Worker;
  explicit Ticket(std::shared_ptr<detail::Job> job) : job_(std::move(job)) {}
  std::shared_ptr<detail::Job> job_;
};

using CardTicket = Ticket<CardDecision>;
using CallTicket = Ticket<CallDecision>;

// Decides the same as decide_card and decide_call for the same knowledge, budget and seed (the
// budget's stop is replaced by the request's own). The worker starts with the first request and
// sleeps between requests; destroying it stops the search in hand.
class Worker {
 public:
  Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();

  CardTicket ask_card(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed) {
    return CardTicket(submit(detail::Job::Kind::Card, k, budget, seed));
  }
  CallTicket ask_call(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed) {
    return CallTicket(submit(detail::Job::Kind::Call, k, budget, seed));
  }

 private:
  // Where the searches run: a thread, or the page's Web Worker.
  struct Place;
  std::shared_ptr<detail::Job> submit(detail::Job::Kind kind, const SeatKnowledge& k, const Budget& budget,
                                      std::uint64_t seed);
  std::unique_ptr<Place> place_;
};

}  // namespace expert
