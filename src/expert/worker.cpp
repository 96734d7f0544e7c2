#include "expert/worker.h"

#include <condition_variable>
#include <mutex>
#include <thread>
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

// The release store pairs with the acquire load in Ticket::progress(), so a reader that sees Ready
// also sees the decision and samples written before it.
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

namespace detail {

// The thread writes the job itself.
void look(Job&) {}

void stop(Job& job) { job.stop.store(true, std::memory_order_relaxed); }

void wait(Job& job) {
  for (Progress p = job.progress.load(std::memory_order_acquire); p == Progress::Waiting || p == Progress::Thinking;
       p = job.progress.load(std::memory_order_acquire)) {
    job.progress.wait(p, std::memory_order_acquire);
  }
}

}  // namespace detail

// One background thread, started with the first request.
struct Worker::Place {
  void run();

  std::mutex mutex;
  std::condition_variable wake;
  std::shared_ptr<detail::Job> pending;  // asked, not yet taken by the thread
  std::shared_ptr<detail::Job> newest;   // the last request, waiting or running
  bool quit = false;
  std::thread thread;
};

Worker::Worker() : place_(std::make_unique<Place>()) {}

Worker::~Worker() {
  Place& p = *place_;
  {
    std::lock_guard lock(p.mutex);
    p.quit = true;
    if (p.newest) p.newest->stop.store(true, std::memory_order_relaxed);
    if (p.pending) settle(*p.pending, Progress::Dropped);
    p.pending.reset();
  }
  p.wake.notify_one();
  if (p.thread.joinable()) p.thread.join();
}

std::shared_ptr<detail::Job> Worker::submit(detail::Job::Kind kind, const SeatKnowledge& k, const Budget& budget,
                                            std::uint64_t seed) {
  auto job = std::make_shared<detail::Job>(kind, k, budget, seed);
<<<<<<< HEAD
  Place& p = *place_;
=======
  if (kSearchWithinFrame) {
    if (newest_) newest_->stop.store(true, std::memory_order_relaxed);
    newest_ = job;
    decide(*job);
    return job;
  }
>>>>>>> 869a18f73bb63e04d0ab9b2ce9b78d395dd5e6ec
  {
    std::lock_guard lock(p.mutex);
    if (p.newest) p.newest->stop.store(true, std::memory_order_relaxed);
    // Never started, so it played nothing.
    if (p.pending) settle(*p.pending, Progress::Dropped);
    p.pending = job;
    p.newest = job;
    if (!p.thread.joinable()) p.thread = std::thread(&Place::run, &p);
  }
  p.wake.notify_one();
  return job;
}

void Worker::Place::run() {
  for (;;) {
    std::shared_ptr<detail::Job> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return quit || pending; });
      if (quit) return;
      job = std::move(pending);
    }
    if (job->stop.load(std::memory_order_relaxed)) {
      settle(*job, Progress::Dropped);
      continue;
    }
    decide(*job);
  }
}

}  // namespace expert
