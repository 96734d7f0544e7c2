#pragma once
// The preference store: ints and floats by string key. A missing key reads 0 / 0.0, and so does
// a key that holds the other type (with a log line, as it can only come from a damaged store).
// Writes made during a frame are held and committed together at the end of the frame,
// so a saved match is never half-written.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/match_history.h"

namespace plat {

using PrefValue = std::variant<int, float>;
using PrefChanges = std::vector<std::pair<std::string, PrefValue>>;

// Where the values live between runs. load_all() is called once when the store opens;
// commit() writes one frame's changes atomically and reports whether it succeeded.
class PrefBackend {
 public:
  virtual ~PrefBackend() = default;
  virtual std::map<std::string, PrefValue> load_all() = 0;
  virtual bool commit(const PrefChanges& changes) = 0;
  // The frame's history writes go in the same transaction as its changes. A backend that keeps
  // no history saves the changes alone.
  virtual bool commit_with_history(const PrefChanges& changes, const HistoryWrites& history) {
    (void)history;
    return commit(changes);
  }
  // The history as committed.
  virtual MatchHistory load_history() { return {}; }
  // The highest match id committed, 0 with none.
  virtual int last_match_id() {
    int last = 0;
    for (const MatchRecord& m : load_history()) last = std::max(last, m.id);
    return last;
  }
  // Why the last commit() failed, for the log line; empty when the backend cannot tell.
  virtual std::string failure_reason() const { return {}; }
};

// Keeps everything in memory; for tests and the simulator.
class MemoryPrefBackend : public PrefBackend {
 public:
  std::map<std::string, PrefValue> load_all() override { return values; }
  bool commit(const PrefChanges& changes) override { return commit_with_history(changes, {}); }
  bool commit_with_history(const PrefChanges& changes, const HistoryWrites& writes) override {
    for (const auto& [k, v] : changes) values[k] = v;
    for (const HistoryWrite& w : writes) add_to_history(history, w);
    ++commits;
    return true;
  }
  MatchHistory load_history() override { return history; }
  std::map<std::string, PrefValue> values;
  MatchHistory history;
  int commits = 0;
};

class Log;
class Trace;

class Prefs {
 public:
  Prefs(std::shared_ptr<PrefBackend> backend, Log* log = nullptr);

  int get_int(const std::string& key) const;
  float get_float(const std::string& key) const;
  // None when the key is missing or holds the other type.
  std::optional<int> find_int(const std::string& key) const;
  std::optional<float> find_float(const std::string& key) const;
  bool has(const std::string& key) const;
  void set_int(const std::string& key, int value);
  void set_float(const std::string& key, float value);

  // Writes the frame's pending changes in one transaction; called by the app at frame end.
  void commit_frame();
  bool has_pending() const { return !pending_.empty() || !pending_history_.empty(); }

  // A deal's save into the match history, committed with this frame's changes.
  void add_history(HistoryWrite write) { pending_history_.push_back(std::move(write)); }
  // The history as committed, with this frame's writes not yet in it.
  MatchHistory history() const { return backend_->load_history(); }
  // One past the highest match id in the history, this frame's writes included.
  int next_match_id() const;
  // When the match in play began, until its first deal takes it into the history.
  void set_match_start(std::optional<std::int64_t> utc) { match_start_ = utc; }
  std::optional<std::int64_t> match_start() const { return match_start_; }
  PrefBackend& backend() { return *backend_; }
  // Where a read reports a damaged or out-of-range value; none when nothing listens.
  Log* log() const { return log_; }
  // Each commit then reports the keys and values it writes.
  void set_trace(Trace* trace) { trace_ = trace; }

 private:
  template <class T>
  std::optional<T> find(const std::string& key) const;
  void set(const std::string& key, PrefValue value);
  std::shared_ptr<PrefBackend> backend_;
  Log* log_;
  Trace* trace_ = nullptr;
  std::map<std::string, PrefValue> values_;
  PrefChanges pending_;
  HistoryWrites pending_history_;
  std::optional<std::int64_t> match_start_;
  int failed_commits_ = 0;  // in a row; the log hears of the first and of the recovery only
};

}  // namespace plat
