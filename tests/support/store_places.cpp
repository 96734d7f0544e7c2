/*
 * Makes the awkward conditions a store can meet: a disk that fills up, a user without root's
 * rights, a lock held by another process and a transaction cut off halfway. The last three fork a
 * child where they need one, and the child leaves by _exit, so it neither runs the parent's exit
 * handlers nor flushes its copy of the parent's buffered output.
 */
#include "support/store_places.h"

#include <fcntl.h>
#include <grp.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace support {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(std::size_t bytes) {
  std::string pattern = (fs::temp_directory_path() / "spadetricks-disk-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    why_ = std::string("no folder to mount on: ") + std::strerror(errno);
    return;
  }
  // Set before the mount is tried, so the destructor removes the folder even when the mount fails.
  path_ = pattern;
#ifdef __EMSCRIPTEN__
  (void)bytes;
  why_ = "a small disk needs a tmpfs mount, which the web build cannot make";
#else
  // Mode 0777 lets a process that has given up root write on a disk root mounted.
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
  if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why_ = std::string("a small disk needs a tmpfs mount, which this process may not make (") + std::strerror(errno) + ")";
    return;
  }
  mounted_ = true;
#endif
}

SmallDisk::~SmallDisk() {
#ifndef __EMSCRIPTEN__
  // The unmount comes before the folder's removal, since a mount point cannot be removed;
  // MNT_DETACH lets it go through while a file there is still open.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
#endif
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

void SmallDisk::fill() {
  const int fd = ::open((path_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  // Whatever a page's worth will not take, a byte may.
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

void SmallDisk::empty() {
  std::error_code ec;
  fs::remove(path_ / ".filler", ec);
}

int as_player(const std::function<int()>& body) {
  // The body runs in a child, so what it changes in memory is lost to the caller. Only the low
  // eight bits of its result come back: 256 would arrive as 0.
  const pid_t pid = fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      // The user id goes last: once it is given up, the process may no longer change its groups.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayerId) != 0 || ::setuid(kPlayerId) != 0) _exit(125);
    }
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string as_player_prefix() {
  if (::geteuid() != 0) return {};
  const std::string id = std::to_string(kPlayerId);
  return "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups ";
}

void give_to_player(const fs::path& folder) {
  if (::geteuid() != 0) return;
  std::error_code ec;
  // A file left as root's only makes the case it belongs to fail, which says why.
  if (::chown(folder.c_str(), kPlayerId, kPlayerId) != 0) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    // lchown changes a symbolic link itself, not the file it points to.
    if (::lchown(entry.path().c_str(), kPlayerId, kPlayerId) != 0) return;
  }
}

LockHolder::LockHolder(const std::string& store, const char* kind) {
  int ready[2], release[2];
  if (pipe(ready) != 0) return;
  if (pipe(release) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // The child must drop its own copy of the writing end, or its read below would not end when
    // the parent closes the other.
    close(release[1]);
    sqlite3* db = nullptr;
    const std::string begin = std::string("BEGIN ") + kind;
    const bool held = sqlite3_open(store.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                      // A read takes the lock an IMMEDIATE transaction only promises.
                      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char answer = held ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    char go = 0;
    // Waits for the parent to close its end, which reads as 0 bytes; the exit then gives up the
    // lock.
    if (read(release[0], &go, 1) < 0) _exit(3);
    _exit(0);
  }
  // With this copy closed, a child that dies before answering ends the read below instead of
  // hanging it.
  close(ready[1]);
  close(release[0]);
  release_ = release[1];
  char answer = 0;
  holding_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
}

LockHolder::~LockHolder() {
  // Closing comes before waiting: the child exits only once this end is closed, so the other order
  // would wait for good.
  if (release_ >= 0) close(release_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool leave_hot_journal(const std::string& store) {
  const pid_t pid = fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open(store.c_str(), &db) != SQLITE_OK) _exit(2);
    // A cache of a few pages spills the transaction's pages into the file before it commits.
    sqlite3_exec(db, "PRAGMA cache_size = 2", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
    for (int i = 0; i < 2000; ++i) {
      const std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('SPILL" + std::to_string(i) + "', " +
                              std::to_string(i) + ", NULL)";
      if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) _exit(4);
    }
    _exit(0);  // dies mid-transaction, as a killed writer
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  std::error_code ec;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::file_size(store + "-journal", ec) > 0;
}

}  // namespace support
