#pragma once
// The preference store: ints and floats by string key. A missing key reads 0 / 0.0, and so does
// a key that holds the other type (with a log line, as it can only come from a damaged store).
// Writes made during a frame are held and committed together at the end of the frame,
// so a saved match is never half-written.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/match_history.h"
#include "platform/core/store_status.h"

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
  // What stopped the last commit(); a backend that cannot tell calls it an I/O error.
  virtual StoreTrouble failure_kind() const { return StoreTrouble::io_error; }
  // After a commit found the store damaged: moves it aside and starts an empty store in its
  // place. False when that cannot be done.
  virtual bool start_afresh() { return false; }
  // The figures of every match, oldest first.
  virtual MatchSummaries load_summaries() { return summarize(load_history()); }
  // False while the store holds a history it cannot add to: deals are then not recorded.
  virtual bool keeps_history() const { return true; }
  // True for values kept in memory in place of a store that cannot be used: its commits never
  // tell whether the store saves.
  virtual bool stands_in() const { return false; }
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
  bool stands_in() const override { return stand_in; }
  std::map<std::string, PrefValue> values;
  bool stand_in = false;
  MatchHistory history;
  int commits = 0;
};

class Log;
class Trace;

class Prefs {
 public:
  // status: what the store's open found. Without a backend (or with one that stands in for the
  // store) the values last for the run alone and the status stays as given; with one, every
  // commit tells it anew.
  Prefs(std::shared_ptr<PrefBackend> backend, Log* log = nullptr, StoreStatus status = {});

  int get_int(const std::string& key) const;
  float get_float(const std::string& key) const;
  // None when the key is missing or holds the other type.
  std::optional<int> find_int(const std::string& key) const;
  std::optional<float> find_float(const std::string& key) const;
  bool has(const std::string& key) const;
  void set_int(const std::string& key, int value);
  void set_float(const std::string& key, float value);

  // Writes the pending changes in one transaction, now.
  void commit_frame();
  // The app's end of a frame at game time now: the frame's changes are committed; a save kept
  // after a failure (and nothing new) waits for its next try.
  void end_frame(double now);
  bool has_pending() const { return !pending_.empty() || !pending_history_.empty(); }
  bool commit_wanted(double now) const { return has_pending() && (fresh_ || now >= retry_at_); }
  // Game time of the next try of a kept save; infinity when none waits.
  double next_try() const;

  // Why saves do not reach the store just now; ok() while they do.
  const StoreStatus& status() const { return status_; }
  // A deal's save has not reached the store: kept to be tried again, or given up on a read-only store.
  bool deals_unsaved() const { return !pending_history_.empty() || deals_lost_ || (deals_unwritten_ && !lasting_.ok()); }
  // Where a commit reaches lasting storage only later (the page's store, in memory until the page
  // writes it to the browser's storage): what the last such write found, none once one succeeds.
  // While commits succeed it is the status; a deal committed since the last write that succeeded
  // counts as a failed deal's save.
  void set_lasting_trouble(StoreStatus trouble);
  // Counts the commits that failed with a deal's save in them.
  int failed_deal_saves() const { return failed_deal_saves_; }
  // Changes with the status and with every failed deal's save: the next frame runs to show it.
  int reports() const { return reports_; }
  // Told of every change of the status and of every failed deal's save (deal_failed).
  using StatusWatch = std::function<void(const StoreStatus& status, bool deal_failed)>;
  void set_status_watch(StatusWatch watch) { status_watch_ = std::move(watch); }

  // A deal's save into the match history, committed with this frame's changes.
  void add_history(HistoryWrite write);
  // The history as committed, with this frame's writes not yet in it.
  MatchHistory history() const { return backend_->load_history(); }
  MatchSummaries summaries() const { return backend_->load_summaries(); }
  bool history_kept() const { return backend_->keeps_history(); }
  // One past the highest match id in the history, this frame's writes included.
  int next_match_id() const;
  // When the match in play began, until its first deal takes it into the history.
  void set_match_start(std::optional<std::int64_t> utc) { match_start_ = utc; }
  std::optional<std::int64_t> match_start() const { return match_start_; }
  PrefBackend& backend() { return *backend_; }
  // Another store takes this one's place, as when the page's store passes between tabs: its values
  // are read and nothing pending for the old one goes to it. A null store keeps the values as they
  // are, in memory alone, so the game goes on but writes nowhere.
  void use_store(std::shared_ptr<PrefBackend> backend, StoreStatus status = {});
  // Where a read reports a damaged or out-of-range value; none when nothing listens.
  Log* log() const { return log_; }
  // Each commit then reports the keys and values it writes.
  void set_trace(Trace* trace) { trace_ = trace; }

 private:
  template <class T>
  std::optional<T> find(const std::string& key) const;
  void set(const std::string& key, PrefValue value);
  bool attempt(const PrefChanges& changes);
  bool start_afresh();
  void saved();
  void not_saved();
  void report(StoreStatus status, bool deal_failed);
  std::shared_ptr<PrefBackend> backend_;
  Log* log_;
  Trace* trace_ = nullptr;
  std::map<std::string, PrefValue> values_;
  PrefChanges pending_;
  HistoryWrites pending_history_;
  std::optional<std::int64_t> match_start_;
  int failed_commits_ = 0;  // in a row; the log hears of the first and of the recovery only
  bool store_in_use_ = true;  // false: the values live in memory and the status stays as opened
  StoreStatus status_;
  StatusWatch status_watch_;
  bool fresh_ = false;      // changes made since the last try
  double now_ = 0;          // game time of the last frame's end
  double retry_at_ = 0;
  bool deals_lost_ = false;
  StoreStatus lasting_;           // what the last write to lasting storage found
  bool deals_unwritten_ = false;  // a deal committed since the last write to lasting storage
  int failed_deal_saves_ = 0;
  int reports_ = 0;
};

}  // namespace plat
