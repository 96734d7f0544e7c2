#pragma once
// The preference store on disk: one SQLite file, the prefs table and the match history beside it,
// one transaction per frame.
//
// Whose file it is decides what may happen to it. Ours (SQLite's header with our application id)
// is used; ours but damaged is moved aside, byte for byte, and a fresh store started; an empty
// file or an SQLite file without tables or id is set up; any other file is never touched. Whatever
// else stops a save (a read-only file or folder, a full disk, a lock, a newer version) leaves the
// file as it is, and the status says so.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/prefs.h"
#include "platform/store/store_history.h"

// Kept opaque so that nothing outside this folder sees SQLite.
struct sqlite3;
struct sqlite3_stmt;

namespace plat {
class Log;
}

namespace plat::store {

class PrivateCopy;
struct OpenedStore;

// The game's own store path (in the user's data folder) is ours: a file there that is no SQLite
// file at all is our store damaged. A path given by the player may hold anyone's file.
enum class StorePlace { given, default_place };

class SqlitePrefBackend : public plat::PrefBackend {
 public:
  // Opens the store at path, creating it when missing. The log hears of every file moved aside or
  // left unused, with the reason. Never waits long: a store locked at the start is left unused.
  static OpenedStore open_store(const std::string& path, const plat::Log* log, StorePlace place = StorePlace::given);
  // The store alone; null when none is in use.
  static std::shared_ptr<SqlitePrefBackend> open(const std::string& path, const plat::Log* log);

  SqlitePrefBackend(const SqlitePrefBackend&) = delete;
  SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;
  ~SqlitePrefBackend() override;

  // Hands the store's matches to on_match one at a time, oldest first, without changing the file:
  // a store left with a journal to roll back is read from a recovered copy of its own. False, with
  // the reason in *why, when there is no readable store of ours there; an older store has no match.
  static bool each_match_in_file(const std::string& path, const std::function<bool(const plat::MatchRecord&)>& on_match,
                                 std::string* why);
  // The whole history so read.
  static std::optional<plat::MatchHistory> read_history_file(const std::string& path, std::string* why);

  // Rows that do not read as an int or a float are left out.
  std::map<std::string, plat::PrefValue> load_all() override;
  bool commit(const plat::PrefChanges& changes) override;
  bool commit_with_history(const plat::PrefChanges& changes, const plat::HistoryWrites& history) override;
  plat::MatchHistory load_history() override;
  plat::MatchSummaries load_summaries() override;
  int last_match_id() override;
  std::string failure_reason() const override { return failure_; }
  plat::StoreTrouble failure_kind() const override { return failure_kind_; }
  bool start_afresh() override;
  bool keeps_history() const override { return !c_.history_off; }

  // Told, in the player's words, when a store found damaged during the run is moved aside.
  void set_notice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

  // How the store was opened, for its constructor.
  struct Connection {
    sqlite3* db = nullptr;
    std::string path;
    std::shared_ptr<PrivateCopy> copy;  // the file SQLite reads, when it may not read the store itself
    int version = 0;                    // the store's as found; below ours, brought up with the next save
    bool read_only = false;
    bool history_off = false;           // a history of another shape: deals are not recorded
  };
  explicit SqlitePrefBackend(Connection connection, const plat::Log* log);

 private:
  bool fail();
  bool refuse(plat::StoreTrouble kind, const std::string& why);
  bool bring_up_to_date();
  bool write_prefs(const plat::PrefChanges& changes);
  bool has_history() const;
  void note_read(int rc, const std::string& what);
  bool remake();

  Connection c_;
  sqlite3_stmt* write_row_ = nullptr;
  HistoryStatements history_{};
  const plat::Log* log_;
  std::string failure_;
  plat::StoreTrouble failure_kind_ = plat::StoreTrouble::none;
  bool damaged_ = false;  // a read found damage: the next save starts afresh
  plat::StoreStatus missing_;  // why no store could be made in place of a damaged one
  std::function<void(const std::string&)> notice_;
};

struct OpenedStore {
  std::shared_ptr<SqlitePrefBackend> store;  // null when no store is in use
  plat::StoreStatus status;
  std::string moved_to;  // where a damaged store went
};

}  // namespace plat::store
