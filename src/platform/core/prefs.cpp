/*
 * Keeps the game's ints and floats in memory, where reads are answered, and passes each frame's
 * writes to a backend as one commit. A setter changes values_ and queues the same change in
 * pending_; end_frame() lets commit_frame() send the queue together with any history writes. That
 * ends in saved(), in not_saved(), or with the queue kept for a later try. Outcomes go through
 * report(), which calls the status watch only for a changed status or a failed deal's save.
 */
#include "platform/core/prefs.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace plat {

namespace {
// Without a store the game still runs; it just forgets everything when it quits.
std::shared_ptr<PrefBackend> in_memory(std::map<std::string, PrefValue> values = {}) {
  auto memory = std::make_shared<MemoryPrefBackend>();
  // Makes stands_in() true, so that commits to this backend, which always succeed, are not taken
  // for saves to the store.
  memory->stand_in = true;
  memory->values = std::move(values);
  return memory;
}
}  // namespace

Prefs::Prefs(std::shared_ptr<PrefBackend> backend, Log* log, StoreStatus status)
    : backend_(backend ? std::move(backend) : in_memory()), log_(log), status_(std::move(status)) {
  store_in_use_ = !backend_->stands_in();
  values_ = backend_->load_all();
}

void Prefs::use_store(std::shared_ptr<PrefBackend> backend, StoreStatus status) {
  // With a null backend the current values are copied into memory before load_all() below replaces
  // values_, so they come straight back. They include changes not yet committed, because set()
  // writes values_ at once.
  backend_ = backend ? std::move(backend) : in_memory(values_);
  store_in_use_ = !backend_->stands_in();
  values_ = backend_->load_all();
  pending_.clear();
  pending_history_.clear();
  failed_commits_ = 0;
  fresh_ = false;
  deals_lost_ = false;
  lasting_ = {};
  deals_unwritten_ = false;
  report(std::move(status), false);
}

namespace {
// A kept save is tried again this often: a store that is busy or full is seldom so for a moment only.
constexpr double kRetrySeconds = 1.0;
}  // namespace

namespace {
constexpr const char* type_name(int) { return "an int"; }
constexpr const char* type_name(float) { return "a float"; }
}  // namespace

template <class T>
std::optional<T> Prefs::find(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  if (log_) {
    const std::string held = std::visit([](auto v) { return std::to_string(v) + " is " + type_name(v); }, it->second);
    log_->write("stored " + key + "=" + held + ", not " + type_name(T{}) + "; read as missing");
  }
  return std::nullopt;
}

std::optional<int> Prefs::find_int(const std::string& key) const { return find<int>(key); }

std::optional<float> Prefs::find_float(const std::string& key) const { return find<float>(key); }

int Prefs::get_int(const std::string& key) const { return find_int(key).value_or(0); }

float Prefs::get_float(const std::string& key) const { return find_float(key).value_or(0.0f); }

bool Prefs::has(const std::string& key) const { return values_.contains(key); }

void Prefs::set_int(const std::string& key, int value) { set(key, value); }

void Prefs::set_float(const std::string& key, float value) { set(key, value); }

void Prefs::set(const std::string& key, PrefValue value) {
  values_[key] = value;
  fresh_ = true;
  // A key has one entry at most, holding its latest value: setting it to 1 and then 2 within a
  // frame commits only 2.
  const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& change) { return change.first == key; });
  if (it != pending_.end()) {
    it->second = value;
  } else {
    pending_.emplace_back(key, value);
  }
}

namespace {
// Sorted by key: the order of the writes within a frame is not what the store keeps.
std::string commit_line(const PrefChanges& changes, const HistoryWrites& history) {
  PrefChanges sorted = changes;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string line = "commit";
  for (const auto& [key, value] : sorted) {
    line += " " + key + "=";
    if (const int* i = std::get_if<int>(&value)) line += std::to_string(*i);
    else line += exact(std::get<float>(value)) + "f";
  }
  for (const HistoryWrite& w : history) {
    line += " history=" + std::to_string(w.match_id) + "." + std::to_string(w.deal.deal);
    if (w.position) line += " position=" + std::to_string(*w.position);
  }
  return line;
}
}  // namespace

int Prefs::next_match_id() const {
  // Writes still pending count too: with 7 committed and 8 pending the next id is 9, and with no
  // history at all it is 1.
  int last = backend_->last_match_id();
  for (const HistoryWrite& w : pending_history_) last = std::max(last, w.match_id);
  return last + 1;
}

void Prefs::add_history(HistoryWrite write) {
  pending_history_.push_back(std::move(write));
  fresh_ = true;
}

double Prefs::next_try() const {
  return has_pending() && !fresh_ ? retry_at_ : std::numeric_limits<double>::infinity();
}

void Prefs::end_frame(double now) {
  now_ = now;
  if (commit_wanted(now)) commit_frame();
}

void Prefs::commit_frame() {
  if (!has_pending()) return;
  // Cleared before the try, so that after a failure only a new change or the passing of retry_at_
  // makes commit_wanted() true again.
  fresh_ = false;
  // Nothing can be saved there: the values live on in memory for the run.
  if (store_in_use_ && status_.trouble == StoreTrouble::read_only) {
    if (trace_) trace_->write(commit_line(pending_, pending_history_) + " not saved");
    report(status_, !pending_history_.empty());
    return not_saved();
  }
  bool ok = attempt(pending_);
  if (!ok && backend_->failure_kind() == StoreTrouble::damaged) ok = start_afresh();
  // Has to come before saved() or not_saved(), which empty the pending lists.
  if (trace_) trace_->write(commit_line(pending_, pending_history_) + (ok ? "" : " failed"));
  if (ok) return saved();

  StoreTrouble kind = backend_->failure_kind();
  // Still damaged because the fresh start failed too: it counts as an I/O error from here on, both
  // in the status and in the choice to retry.
  if (kind == StoreTrouble::damaged) kind = StoreTrouble::io_error;
  const std::string reason = backend_->failure_reason();
  // A store that keeps failing would otherwise fill the log at every try.
  if (failed_commits_++ == 0 && log_) {
    std::string line = "prefs: could not save " + std::to_string(pending_.size()) + " changes";
    if (!reason.empty()) line += " (" + reason + ")";
    log_->write(line + (tried_again(kind) ? "; keeping them to try again" : "; they are kept for this run only"));
  }
  report({kind, kind == StoreTrouble::io_error ? reason : std::string()}, !pending_history_.empty());
  if (!tried_again(kind)) return not_saved();
  // Counted from the last end_frame(): a failure at 12.0 is tried again from 13.0, or sooner if a
  // new change arrives.
  retry_at_ = now_ + kRetrySeconds;
}

bool Prefs::attempt(const PrefChanges& changes) {
  return pending_history_.empty() ? backend_->commit(changes) : backend_->commit_with_history(changes, pending_history_);
}

// The store was damaged: a fresh one takes every value the game holds, not only this frame's.
bool Prefs::start_afresh() {
  if (!backend_->start_afresh()) return false;
  // values_ already contains the pending changes, so they need no merging; pending history goes
  // along through attempt().
  const PrefChanges all(values_.begin(), values_.end());
  return attempt(all);
}

void Prefs::saved() {
  if (failed_commits_ > 0 && log_) {
    log_->write("prefs: saved after " + std::to_string(failed_commits_) + " failed attempts");
  }
  failed_commits_ = 0;
  // Must be worked out before pending_history_ is cleared.
  deals_unwritten_ = deals_unwritten_ || !pending_history_.empty();
  pending_.clear();
  pending_history_.clear();
  // lasting_ starts out ok, so a successful commit clears an earlier failure unless lasting
  // storage itself last reported trouble.
  if (store_in_use_) report(lasting_, false);
}

void Prefs::set_lasting_trouble(StoreStatus trouble) {
  // Values kept in memory alone are written nowhere.
  if (!store_in_use_) return;
  lasting_ = std::move(trouble);
  const bool deal_failed = !lasting_.ok() && deals_unwritten_;
  if (lasting_.ok()) deals_unwritten_ = false;
  // A commit that failed says so itself until it succeeds.
  if (failed_commits_ == 0) report(lasting_, deal_failed);
}

// Drops the queue but not values_, so reads keep returning the unsaved values. deals_lost_, once
// set, stays so until use_store().
void Prefs::not_saved() {
  deals_lost_ = deals_lost_ || !pending_history_.empty();
  pending_.clear();
  pending_history_.clear();
}

void Prefs::report(StoreStatus status, bool deal_failed) {
  // Compared before the move overwrites status_. A failed deal's save counts even under an
  // unchanged status, so two in a row raise reports_ by two.
  const bool changed = status != status_;
  status_ = std::move(status);
  if (deal_failed) ++failed_deal_saves_;
  if (!changed && !deal_failed) return;
  ++reports_;
  if (status_watch_) status_watch_(status_, deal_failed);
}

}  // namespace plat
