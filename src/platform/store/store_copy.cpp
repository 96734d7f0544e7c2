/*
 * Copies a store file and its companions to temporary names beside it, then either gives those
 * copies a lasting name or deletes them. The constructor does the copying and records each name it
 * attempts in suffixes_, the list that both move_aside and the destructor work from. A failed copy
 * is held in error_ until move_aside reports it. move_aside renames, syncs and only then deletes,
 * so a failure in the first two steps leaves the originals where they were.
 */
#include "platform/store/store_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace plat::store {

namespace {

namespace fs = std::filesystem;

std::string checking_name(const std::string& path, const std::string& suffix) { return path + ".checking" + suffix; }

// Reads errno, so call it straight after the call that failed. In a return statement the text is
// built before an Fd destructor can run close and change errno.
std::string failed(const std::string& what, const std::string& name) { return what + " " + name + ": " + std::strerror(errno); }

// Sole owner of a descriptor; a second owner would close the same number twice. A negative value
// means there is nothing to close, so a failed open can be held too.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing is where a delayed write error shows.
  bool close() {
    const int fd = fd_;
    // Cleared first so that the destructor does not close the number again, when it may already
    // belong to another open file.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Copies from over to, with from's permissions. Empty when it worked, else the reason.
std::string copy_file(const std::string& from, const std::string& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || fstat(in.get(), &info) != 0) return failed("cannot read", from);
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 0777));
  if (out.get() < 0) return failed("cannot make", to);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed("cannot read", from);
    if (got == 0) break;
    // write may take fewer bytes than asked: if 40000 of 65536 go out, the next call starts at
    // buffer + 40000 with 25536 left.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out.get(), buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return failed("cannot write", to);
      done += put;
    }
  }
  if (!out.close()) return failed("cannot write", to);
  return {};
}

std::string sync(const std::string& name, int flags) {
  Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | flags));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) return failed("cannot sync", name);
  return {};
}

bool is_file(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(fs::status(name, ec));
}

// Does not follow links, so a dangling link still counts as a name in use.
bool exists(const std::string& name) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(name, ec));
}

}  // namespace

StoreCopy::StoreCopy(const std::string& path) : path_(path) {
  std::error_code ec;
  // Left by a check that was cut short; never taken for part of this copy.
  fs::remove(checking_name(path_, ""), ec);
  for (const char* suffix : kCompanionSuffixes) fs::remove(checking_name(path_, suffix), ec);

  if (!is_file(path_)) return;
  std::vector<std::string> wanted = {""};
  for (const char* suffix : kCompanionSuffixes) {
    if (is_file(path_ + suffix)) wanted.emplace_back(suffix);
  }
  for (const std::string& suffix : wanted) {
    error_ = copy_file(path_ + suffix, checking_name(path_, suffix));
    // Recorded even when the copy failed, so that the destructor also removes a partial file.
    suffixes_.push_back(suffix);
    if (!error_.empty()) return;
  }
}

StoreCopy::~StoreCopy() {
  if (kept_) return;
  std::error_code ec;
  for (const std::string& suffix : suffixes_) fs::remove(checking_name(path_, suffix), ec);
}

std::string StoreCopy::move_aside(std::string* error) {
  if (!error_.empty() || suffixes_.empty()) {
    *error = error_.empty() ? "it was gone before it could be copied" : error_;
    return {};
  }
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path_ + ".damaged-" + std::to_string(n);
    bool taken = exists(target);
    // A leftover "x.damaged-1-wal" rules out 1 even when "x.damaged-1" is free: rename would
    // replace it, or SQLite would pair it with the wrong store.
    for (const char* suffix : kCompanionSuffixes) taken = taken || exists(target + suffix);
    if (taken) continue;

    for (const std::string& suffix : suffixes_) {
      if (std::rename(checking_name(path_, suffix).c_str(), (target + suffix).c_str()) != 0) {
        *error = failed("cannot rename", checking_name(path_, suffix));
        return {};
      }
    }
    kept_ = true;
    for (const std::string& suffix : suffixes_) {
      if (std::string why = sync(target + suffix, 0); !why.empty()) {
        *error = why;
        return {};
      }
    }
    // Syncing the folder makes the new names themselves durable. A bare file name has an empty
    // parent, hence ".".
    const fs::path folder = fs::path(target).parent_path();
    if (std::string why = sync(folder.empty() ? "." : folder.string(), O_DIRECTORY); !why.empty()) {
      *error = why;
      return {};
    }
    // What SQLite left of the store is no longer wanted: a fresh store takes its place. Only files
    // go; anything else under those names was never part of the store.
    std::error_code ec;
    // A file that is already gone sets no error here; a real error stops the removals below, and
    // the copy stays under target.
    fs::remove(path_, ec);
    for (const char* suffix : kCompanionSuffixes) {
      if (!ec && is_file(path_ + suffix)) fs::remove(path_ + suffix, ec);
    }
    if (ec) {
      *error = "cannot remove it after copying: " + ec.message();
      return {};
    }
    return target;
  }
  *error = "no free name left";
  return {};
}

}  // namespace plat::store
