/*
 * Keeps every value in memory, loaded once from the backend, and gathers a frame's writes until
 * commit_frame() sends them. Reads see a new value at once; the backend gets it at the commit.
 * Value changes and history writes go out in one call and stay queued together when it fails, so
 * the next call sends them again with whatever has been added since.
 */
#include "platform/core/prefs.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace plat {

Prefs::Prefs(std::shared_ptr<PrefBackend> backend, Log* log) : backend_(std::move(backend)), log_(log) {
  // Without a store the game still runs; it just forgets everything when it quits.
  if (!backend_) backend_ = std::make_shared<MemoryPrefBackend>();
  values_ = backend_->load_all();
}

namespace {
// The argument's value is ignored; its type picks the overload.
constexpr const char* type_name(int) { return "an int"; }
constexpr const char* type_name(float) { return "a float"; }
}  // namespace

template <class T>
std::optional<T> Prefs::find(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // A key of the other type is not converted: an int 3 read as a float counts as missing.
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
  // One entry per key: setting a key to 1 and then 2 before the commit leaves a single change that
  // holds 2.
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
  // Key a set to 3 along with deal 2 of match 5 gives "commit a=3 history=5.2".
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
  // Queued writes count too: with 4 committed and 5 still pending the answer is 6. An empty
  // history gives 1.
  int last = backend_->last_match_id();
  for (const HistoryWrite& w : pending_history_) last = std::max(last, w.match_id);
  return last + 1;
}

void Prefs::commit_frame() {
  if (!has_pending()) return;
  const bool saved =
      pending_history_.empty() ? backend_->commit(pending_) : backend_->commit_with_history(pending_, pending_history_);
  if (trace_) trace_->write(commit_line(pending_, pending_history_) + (saved ? "" : " failed"));
  if (!saved) {
    // A store that keeps failing would otherwise fill the log at the frame rate.
    if (failed_commits_++ == 0 && log_) {
      std::string line = "prefs: could not save " + std::to_string(pending_.size()) + " changes";
      if (const std::string reason = backend_->failure_reason(); !reason.empty()) line += " (" + reason + ")";
      log_->write(line + "; keeping them to retry at the end of every frame");
    }
    // Nothing is cleared here, so later set() calls update the same pending list and the retry
    // carries the newest values.
    return;
  }
  if (failed_commits_ > 0 && log_) {
    log_->write("prefs: saved after " + std::to_string(failed_commits_) + " failed attempts");
  }
  // Starting again from zero lets the next run of failures log its first one.
  failed_commits_ = 0;
  pending_.clear();
  pending_history_.clear();
}

}  // namespace plat
