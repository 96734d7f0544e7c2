// The worker of a page, which has no threads: the search runs in a Web Worker of its own module
// (search_module.cpp), reached through the page's glue (platform/web/expert_channel.js). A request
// and its decision cross as bytes; the answer is taken in when the ticket is looked at, so nothing
// waits for it. A dropped request still searching ends that Web Worker, and the next request starts
// a fresh one.
#include <array>
#include <utility>

#include "expert/wire.h"
#include "expert/worker.h"

extern "C" {
// A channel is one Web Worker at a time, started with the first request sent; 0 is none.
int spade_expert_open();
void spade_expert_close(int channel);
void spade_expert_send(int channel, std::uint32_t id, const std::uint8_t* bytes, int size);
void spade_expert_drop(int channel, std::uint32_t id);
// The answer's size once it is copied out, or one of the states below.
int spade_expert_take(int channel, std::uint32_t id, std::uint8_t* out, int capacity);
// Blocks until the channel hears from its worker, or a while has passed: under node only.
void spade_expert_wait(int channel);
}

namespace expert {
namespace {

// What spade_expert_take answers before the decision is in; any other number below 0 says the worker
// failed on it, or knows no such request.
constexpr int kNotBegun = -1;
constexpr int kBegun = -2;

void settle(detail::Job& job, Progress p) {
  job.progress.store(p, std::memory_order_release);
  job.channel = 0;
}

bool read_decision(detail::Job& job, std::span<const std::uint8_t> bytes) {
  if (job.kind == detail::Job::Kind::Card) {
    const std::optional<CardDecision> d = wire::read_card_decision(bytes);
    if (!d) return false;
    job.card = *d;
    job.samples = d->samples;
  } else {
    const std::optional<CallDecision> d = wire::read_call_decision(bytes);
    if (!d) return false;
    job.call = *d;
    job.samples = d->samples;
  }
  return true;
}

}  // namespace

namespace detail {

void look(Job& job) {
  if (job.channel == 0) return;
  std::array<std::uint8_t, wire::kMaxDecision> bytes;
  const int got = spade_expert_take(job.channel, job.id, bytes.data(), static_cast<int>(bytes.size()));
  if (got == kNotBegun) return;
  if (got == kBegun) {
    job.progress.store(Progress::Thinking, std::memory_order_release);
    return;
  }
  const bool read = got >= 0 && read_decision(job, std::span(bytes).first(static_cast<std::size_t>(got)));
  settle(job, read ? Progress::Ready : Progress::Dropped);
}

void stop(Job& job) {
  if (job.channel == 0) return;
  spade_expert_drop(job.channel, job.id);
  settle(job, Progress::Dropped);
}

void wait(Job& job) {
  for (look(job); job.channel != 0; look(job)) spade_expert_wait(job.channel);
}

}  // namespace detail

struct Worker::Place {
  int channel = 0;
  std::uint32_t last_id = 0;
  std::shared_ptr<detail::Job> newest;  // the only request that may still be out
};

Worker::Worker() : place_(std::make_unique<Place>()) {}

Worker::~Worker() {
  if (place_->channel == 0) return;
  spade_expert_close(place_->channel);
  if (place_->newest && place_->newest->channel != 0) settle(*place_->newest, Progress::Dropped);
}

std::shared_ptr<detail::Job> Worker::submit(detail::Job::Kind kind, const SeatKnowledge& k, const Budget& budget,
                                            std::uint64_t seed) {
  Place& p = *place_;
  if (p.newest) detail::stop(*p.newest);
  if (p.channel == 0) p.channel = spade_expert_open();
  auto job = std::make_shared<detail::Job>(kind, k, budget, seed);
  job->id = ++p.last_id;
  job->channel = p.channel;
  const wire::Bytes bytes = wire::write_request({kind, k, budget, seed});
  spade_expert_send(p.channel, job->id, bytes.data(), static_cast<int>(bytes.size()));
  p.newest = job;
  return job;
}

}  // namespace expert
