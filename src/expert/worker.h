#pragma once
// The expert seat's thinking off the frame loop: one background thread that decides one request at a
// time. The seat asks, then polls its ticket each frame while its throw delay runs; a newer request
// stops the older one, so a seat never waits for an answer nobody wants.
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include "expert/knowledge.h"
#include "expert/search.h"

namespace expert {

// Where a request stands. Dropped: stopped by a newer request, its ticket or the worker's end; it
// has no answer. An empty ticket (made by default or moved from) reads Dropped.
enum class Progress : std::uint8_t { Waiting, Thinking, Ready, Dropped };

namespace detail {

// One request, shared by its ticket and the worker thread: whichever lets go last frees it.
struct Job {
  enum class Kind : std::uint8_t { Card, Call };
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
  // Written by the thread before progress turns Ready or Dropped, read only after.
  CardDecision card;
  CallDecision call;
  int samples = 0;
};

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

  Progress progress() const { return job_ ? job_->progress.load(std::memory_order_acquire) : Progress::Dropped; }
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

  // Deals the search played, once it is ready or dropped: for a dropped one, how far it got.
  int samples() const {
    assert((ready() || dropped()) && "the search has finished");
    return job_ ? job_->samples : 0;
  }

  // Stops the search after its current sample; the answer, unless already in, is dropped.
  void cancel() {
    if (job_) job_->stop.store(true, std::memory_order_relaxed);
  }

  // Blocks until the request is answered or dropped: for tools and tests, never for the frame loop.
  void wait() const {
    if (!job_) return;
    for (Progress p = progress(); p == Progress::Waiting || p == Progress::Thinking; p = progress()) {
      job_->progress.wait(p, std::memory_order_acquire);
    }
  }

 private:
  friend class Worker;
  explicit Ticket(std::shared_ptr<detail::Job> job) : job_(std::move(job)) {}
  std::shared_ptr<detail::Job> job_;
};

using CardTicket = Ticket<CardDecision>;
using CallTicket = Ticket<CallDecision>;

// Decides the same as decide_card and decide_call for the same knowledge, budget and seed (the
// budget's stop is replaced by the request's own). The thread starts with the first request and
// sleeps between requests; destroying the worker stops the search in hand and joins the thread.
class Worker {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();

  CardTicket ask_card(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed);
  CallTicket ask_call(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed);

 private:
  std::shared_ptr<detail::Job> submit(detail::Job::Kind kind, const SeatKnowledge& k, const Budget& budget,
                                      std::uint64_t seed);
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<detail::Job> pending_;  // asked, not yet taken by the thread
  std::shared_ptr<detail::Job> newest_;   // the last request, waiting or running
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace expert
