#pragma once
// Timed sequences: coroutines that pause for a time, a frame, a fixed step, a condition or an
// asynchronous answer. A sequence is owned by the component that started it and dies with it;
// a destroyed sequence never resumes, and its locals are destroyed, so cleanup goes in RAII guards.
// An exception that leaves a sequence ends that sequence alone; the log names its owner.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"

namespace plat {

class Component;
class Log;

enum class WaitKind { none, next_frame, seconds, end_of_frame, fixed_step, until, async, signal };

struct AsyncStateBase {
  bool ready = false;
};

struct Wait {
  Wait() = default;
  explicit Wait(WaitKind k) : kind(k) {}
  WaitKind kind = WaitKind::none;
  double due = 0;              // game time the wait was made or falls due
  std::int64_t set_frame = 0;  // a wait never resumes in the frame that made it
  std::function<bool()> pred;
  std::shared_ptr<AsyncStateBase> async;
};

class Scheduler;

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    Wait wait;
    Scheduler* scheduler = nullptr;
    std::exception_ptr failure;
    // Set while another sequence awaits this one: that sequence, and the outermost of the chain.
    Handle parent;
    promise_type* outer = nullptr;
    // In the outermost sequence: the one whose wait it holds, itself or one it awaits.
    Handle leaf;

    promise_type& outermost() { return outer ? *outer : *this; }
    Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      coro::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (const Handle parent = h.promise().parent) return parent;
        return coro::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // Kept for the scheduler: thrown on through resume() it would leave the frame half run.
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };

  // Awaited by another sequence, this one runs inside it as if its body stood there: at once, its
  // waits held by the outermost sequence, and its end going straight on in the one awaiting it. An
  // exception that leaves it goes on in the awaiting one.
  class Awaiter {
   public:
    explicit Awaiter(Handle child) : child_(child) {}
    Awaiter(Awaiter&& o) noexcept : child_(std::exchange(o.child_, {})) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter() {
      if (child_) child_.destroy();
    }
    bool await_ready() const noexcept { return !child_; }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child_.promise().parent = parent;
      child_.promise().outer = &parent.promise().outermost();
      return child_;
    }
    void await_resume() const {
      if (child_ && child_.promise().failure) std::rethrow_exception(child_.promise().failure);
    }

   private:
    Handle child_;
  };
  Awaiter operator co_await() && { return Awaiter{release()}; }

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The game time and frame number a scheduler's waits are measured against.
struct SequenceClock {
  double now = 0;
  std::int64_t frame = 0;
};

namespace detail {
const SequenceClock& clock_of(Sequence::Handle h);
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    const SequenceClock& clock = clock_of(h);
    wait.set_frame = clock.frame;
    wait.due += clock.now;  // `due` holds the wait's length until here
    Sequence::promise_type& outer = h.promise().outermost();
    outer.wait = std::move(wait);
    outer.leaf = h;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// A wait of 0 s (or less) resumes on the next frame.
inline detail::WaitAwaiter seconds(double t) {
  if (t <= 0) return {Wait{WaitKind::next_frame}};
  Wait w{WaitKind::seconds};
  w.due = t;
  return {std::move(w)};
}
inline detail::WaitAwaiter next_frame() { return {Wait{WaitKind::next_frame}}; }
inline detail::WaitAwaiter end_of_frame() { return {Wait{WaitKind::end_of_frame}}; }
inline detail::WaitAwaiter fixed_step() { return {Wait{WaitKind::fixed_step}}; }
inline detail::WaitAwaiter until(std::function<bool()> pred) {
  Wait w{WaitKind::until};
  w.pred = std::move(pred);
  return {std::move(w)};
}

// An answer that arrives later, from a service. `co_await answer` resumes the sequence on the
// frame after the answer is set; value() then holds it. A Signal is the same for an answer the
// game's own code gives while handling input: waiting for it keeps no frame busy, and one given
// already is not waited for at all, so a sequence that asks for two answers given in the same frame
// takes both in that frame.
template <class T, WaitKind Kind = WaitKind::async>
class BasicAsync {
 public:
  struct State : AsyncStateBase {
    T value{};
  };
  BasicAsync() : state_(std::make_shared<State>()) {}
  void complete(T value) {
    state_->value = std::move(value);
    state_->ready = true;
  }
  bool ready() const { return state_->ready; }
  const T& value() const { return state_->value; }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return Kind == WaitKind::signal && state->ready; }
    void await_suspend(Sequence::Handle h) {
      Wait w{Kind};
      w.set_frame = detail::clock_of(h).frame;
      w.due = detail::clock_of(h).now;
      w.async = state;
      Sequence::promise_type& outer = h.promise().outermost();
      outer.wait = std::move(w);
      outer.leaf = h;
    }
    const T& await_resume() const noexcept { return state->value; }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<State> state_;
};
template <class T>
using Async = BasicAsync<T>;
template <class T>
using Signal = BasicAsync<T, WaitKind::signal>;


// Runs the sequences of one scene. Sequences due in the same frame resume in a stable order:
// by due time, then by the order they were started.
class Scheduler {
 public:
  Scheduler(const SequenceClock* clock, const Log* log) : clock_(clock), log_(log) {}
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { kill_all(); }

  // Runs the sequence at once up to its first wait; returns its id (0 when it already finished).
  std::uint64_t start(Sequence seq, Component* owner);
  void run_due();
  void run_fixed_step();
  void run_end_of_frame();
  void kill_owned_by(const Component* owner);
  void kill(std::uint64_t id);
  void kill_all();

  std::size_t running() const { return entries_.size(); }
  bool alive(std::uint64_t id) const { return entry(id) != nullptr; }
  // Earliest game time at which a waiting sequence may resume; a frame-bound wait reports `now`.
  double next_due(double now) const;
  bool has_frame_waits() const;
  std::vector<Component*> owners() const;
  const SequenceClock& clock() const { return *clock_; }

 private:
  struct Entry {
    std::uint64_t id;
    Sequence::Handle handle;
    Component* owner = nullptr;
  };
  // Ids only grow, so appending keeps the list in id order; every frame walks it several times,
  // and a scene runs a handful of sequences at once.
  const Entry* entry(std::uint64_t id) const;
  Entry* entry(std::uint64_t id) { return const_cast<Entry*>(std::as_const(*this).entry(id)); }
  void erase(std::uint64_t id);
  void resume(std::uint64_t id);
  void run_kind(WaitKind kind);
  void report_failure(const std::exception_ptr& failure, const Component* owner) const;
  const SequenceClock* clock_;
  const Log* log_;
  std::vector<Entry> entries_;
  std::uint64_t next_id_ = 1;
  std::vector<std::uint64_t> stack_;  // sequences executing right now, innermost last
  std::set<std::uint64_t> doomed_;
};

}  // namespace plat
