#pragma once
// Places for a store that tests need the system's help to make: a disk that fills up, a player who
// is not root (whom file permissions bind), another program holding the store's lock.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace support {

// A small memory file system mounted at a fresh folder while it lives. Mounting needs root: where
// it cannot be had, mounted() is false and why() says why.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return path_; }

  // Fills what space is left with a file of its own; empty() gives it back.
  void fill();
  void empty();

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string why_;
};

// The player's ids when the tests run as root: root ignores file permissions, a player does not.
constexpr uid_t kPlayerId = 65534;

// Runs body in a child process as the player; the result is its exit code, or -1.
int as_player(const std::function<int()>& body);

// The command-line prefix that runs a program as the player ("" when not root).
std::string as_player_prefix();

// Gives the player a folder and everything in it.
void give_to_player(const std::filesystem::path& folder);

// Another process holding an SQLite lock on a store until it is destroyed: "EXCLUSIVE" keeps
// everyone out, "IMMEDIATE" lets others read but not write.
class LockHolder {
 public:
  LockHolder(const std::string& store, const char* kind);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

// Leaves a hot journal beside a store of ours: a process that changed its pages mid-transaction
// and died. The store's last committed values stay as they were.
bool leave_hot_journal(const std::string& store);

}  // namespace support
