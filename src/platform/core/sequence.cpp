/*
 * Drives a scene's coroutines: start() enters a sequence in a list ordered by id and runs it to
 * its first wait, then the run_ methods pick entries whose wait has come and hand them to
 * resume(). Resuming can start or kill other sequences and so change the list, so these passes
 * copy ids first and look each one up again before use. A wait is stored on the outermost sequence
 * of an awaiting chain, which is the one the list holds. The scheduler owns the coroutine frames
 * it lists and destroys each when it finishes or is killed.
 */
#include "platform/core/sequence.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/pace_watch.h"

namespace plat {

namespace detail {
// Only the outermost promise is given a scheduler by start(); in an awaited sequence that pointer
// stays null.
const SequenceClock& clock_of(Sequence::Handle h) { return h.promise().outermost().scheduler->clock(); }
}  // namespace detail

// The binary search relies on ids being in ascending order. The pointer it returns is good only
// until the list next grows or shrinks.
const Scheduler::Entry* Scheduler::entry(std::uint64_t id) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& e, std::uint64_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void Scheduler::erase(std::uint64_t id) {
  if (const Entry* e = entry(id)) entries_.erase(entries_.begin() + (e - entries_.data()));
}

std::uint64_t Scheduler::start(Sequence seq, Component* owner) {
  Sequence::Handle h = seq.release();
  if (!h) return 0;
  h.promise().scheduler = this;
  const std::uint64_t id = next_id_++;
  entries_.push_back(Entry{id, h, owner});
  resume(id);
  return alive(id) ? id : 0;
}

void Scheduler::resume(std::uint64_t id) {
  const Entry* e = entry(id);
  if (!e) return;
  // The sequence may start others, which moves the list: only the handle is kept.
  Sequence::Handle h = e->handle;
  const Component* owner = e->owner;
  PaceWatch* watch = pace_watch();
  if (watch && h.promise().wait.kind == WaitKind::seconds) watch->ended({this, id, false});
  h.promise().wait = Wait{};
  stack_.push_back(id);
  // When the wait was made inside an awaited sequence, that inner coroutine must continue, not the
  // outermost one. The leaf is then cleared, as the inner one may finish and be destroyed before
  // another wait sets it.
  Sequence::Handle at = h.promise().leaf ? h.promise().leaf : h;
  h.promise().leaf = {};
  at.resume();
  stack_.pop_back();
  if (watch && !h.done() && h.promise().wait.kind == WaitKind::seconds)
    watch->began({this, id, false}, h.promise().wait.due - clock_->now);
  // A kill() made while the sequence ran only left its id here; the frame can be destroyed now
  // that it is suspended.
  const bool killed = doomed_.erase(id) != 0;
  if (h.promise().failure) report_failure(h.promise().failure, owner);
  if (h.done() || killed) {
    // The entry goes before the frame, so a destructor of a local that calls kill() finds nothing
    // to destroy twice.
    erase(id);
    h.destroy();
  }
}

void Scheduler::report_failure(const std::exception_ptr& failure, const Component* owner) const {
  if (!log_) return;
  std::string why = "an exception of an unknown type";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& ex) {
    why = std::string("an exception: ") + ex.what();
  } catch (...) {
  }
  log_->write("sequence of " + (owner ? owner->object().name : std::string("no component")) + " ended by " + why);
}

namespace {
bool ready(const Wait& w, const SequenceClock& clock) {
  if (w.set_frame >= clock.frame) return false;
  switch (w.kind) {
    case WaitKind::next_frame: return true;
    // The margin absorbs rounding: ten steps of 0.1 sum to just under 1.0, yet a wait due at 1.0
    // is ready then.
    case WaitKind::seconds: return w.due <= clock.now + 1e-9;
    case WaitKind::until: return w.pred && w.pred();
    case WaitKind::async:
    case WaitKind::signal: return w.async && w.async->ready;
    // Fixed-step and end-of-frame waits are never ready here; run_kind() resumes them.
    default: return false;
  }
}
}  // namespace

// A predicate may be called twice in one pass, once when collecting and once just before resuming.
void Scheduler::run_due() {
  struct Due {
    double due;
    std::uint64_t id;
  };
  std::vector<Due> due;
  for (const Entry& e : entries_) {
    const Wait& w = e.handle.promise().wait;
    if (ready(w, *clock_)) due.push_back({w.due, e.id});
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
  for (const Due& d : due) {
    // An earlier resumption may have killed or re-armed this one.
    const Entry* e = entry(d.id);
    if (e && ready(e->handle.promise().wait, *clock_)) resume(d.id);
  }
}

// Taking the ids first gives each sequence at most one resumption per pass, even if it waits for
// the same kind again. The frame number is not checked, so a later pass in the same frame can
// resume it.
void Scheduler::run_kind(WaitKind kind) {
  std::vector<std::uint64_t> ids;
  for (const Entry& e : entries_)
    if (e.handle.promise().wait.kind == kind) ids.push_back(e.id);
  for (std::uint64_t id : ids) {
    const Entry* e = entry(id);
    // A sequence started in this very pass waits for the next one.
    if (e && e->handle.promise().wait.kind == kind) resume(id);
  }
}

void Scheduler::run_fixed_step() { run_kind(WaitKind::fixed_step); }
void Scheduler::run_end_of_frame() { run_kind(WaitKind::end_of_frame); }

void Scheduler::kill(std::uint64_t id) {
  if (std::find(stack_.begin(), stack_.end(), id) != stack_.end()) {
    doomed_.insert(id);  // it is executing: destroyed as soon as it suspends
    return;
  }
  const Entry* e = entry(id);
  if (!e) return;
  Sequence::Handle h = e->handle;
  erase(id);
  h.destroy();
}

void Scheduler::kill_owned_by(const Component* owner) {
  std::vector<std::uint64_t> ids;
  for (const Entry& e : entries_)
    if (e.owner == owner) ids.push_back(e.id);
  for (std::uint64_t id : ids) kill(id);
}

void Scheduler::kill_all() {
  std::vector<std::uint64_t> ids;
  for (const Entry& e : entries_) ids.push_back(e.id);
  for (std::uint64_t id : ids) kill(id);
}

// Infinity means nothing here needs a wake-up. With now at 10, a timed wait due at 12.5 gives
// 12.5, but an added predicate wait gives 10.
double Scheduler::next_due(double now) const {
  double best = std::numeric_limits<double>::infinity();
  for (const Entry& e : entries_) {
    const Wait& w = e.handle.promise().wait;
    // Only a frame that handles input gives a signal, and input wakes the loop anyway.
    if (w.kind == WaitKind::seconds) best = std::min(best, w.due);
    else if (w.kind != WaitKind::none && w.kind != WaitKind::signal) best = std::min(best, now);
  }
  return best;
}

bool Scheduler::has_frame_waits() const {
  for (const Entry& e : entries_) {
    WaitKind k = e.handle.promise().wait.kind;
    if (k != WaitKind::seconds && k != WaitKind::none && k != WaitKind::signal) return true;
  }
  return false;
}

// Gives one element per sequence, so a component running two appears twice.
std::vector<Component*> Scheduler::owners() const {
  std::vector<Component*> out;
  for (const Entry& e : entries_) out.push_back(e.owner);
  return out;
}

}  // namespace plat
