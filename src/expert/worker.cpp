#include "expert/worker.h"

#include <utility>

namespace expert {
namespace {

// A build without threads (the page on a static host) decides in the frame that asks, until the
// search there gets a worker of its own: the seat then finds its ticket ready at its next look.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kSearchWithinFrame = true;
#else
constexpr bool kSearchWithinFrame = false;
#endif

void settle(detail::Job& job, Progress p) {
  job.progress.store(p, std::memory_order_release);
  job.progress.notify_all();
}

void decide(detail::Job& job) {
  settle(job, Progress::Thinking);
  if (job.kind == detail::Job::Kind::Card) {
    job.card = decide_card(job.knowledge, job.budget, job.seed);
    job.samples = job.card.samples;
  } else {
    job.call = decide_call(job.knowledge, job.budget, job.seed);
    job.samples = job.call.samples;
  }
  settle(job, job.stop.load(std::memory_order_relaxed) ? Progress::Dropped : Progress::Ready);
}

}  // namespace

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    if (newest_) newest_->stop.store(true, std::memory_order_relaxed);
    if (pending_) settle(*pending_, Progress::Dropped);
    pending_.reset();
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

CardTicket Worker::ask_card(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed) {
  return CardTicket(submit(detail::Job::Kind::Card, k, budget, seed));
}

CallTicket Worker::ask_call(const SeatKnowledge& k, const Budget& budget, std::uint64_t seed) {
  return CallTicket(submit(detail::Job::Kind::Call, k, budget, seed));
}

std::shared_ptr<detail::Job> Worker::submit(detail::Job::Kind kind, const SeatKnowledge& k, const Budget& budget,
                                            std::uint64_t seed) {
  auto job = std::make_shared<detail::Job>(kind, k, budget, seed);
  if (kSearchWithinFrame) {
    if (newest_) newest_->stop.store(true, std::memory_order_relaxed);
    newest_ = job;
    decide(*job);
    return job;
  }
  {
    std::lock_guard lock(mutex_);
    if (newest_) newest_->stop.store(true, std::memory_order_relaxed);
    // Never started, so it played nothing.
    if (pending_) settle(*pending_, Progress::Dropped);
    pending_ = job;
    newest_ = job;
    if (!thread_.joinable()) thread_ = std::thread(&Worker::run, this);
  }
  wake_.notify_one();
  return job;
}

void Worker::run() {
  for (;;) {
    std::shared_ptr<detail::Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      job = std::move(pending_);
    }
    if (job->stop.load(std::memory_order_relaxed)) {
      settle(*job, Progress::Dropped);
      continue;
    }
    decide(*job);
  }
}

}  // namespace expert
