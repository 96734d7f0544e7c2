#include "platform/store/store_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

bool write_all(int fd, const char* data, ssize_t size) {
  for (ssize_t done = 0; done < size;) {
    const ssize_t put = ::write(fd, data + done, static_cast<std::size_t>(size - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    done += put;
  }
  return true;
}

// Copies from into a file made new at to, which only the user can read. Empty when it worked,
// else the reason.
std::string copy_file(const std::string& from, const std::string& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) return failed("cannot read", from);
  // Never through a link nor into a file that someone else made there first.
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return failed("cannot make", to);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed("cannot read", from);
    if (got == 0) break;
    if (!write_all(out.get(), buffer, got)) return failed("cannot write", to);
  }
  if (!out.close()) return failed("cannot write", to);
  return {};
}

std::string sync(const std::string& name, int flags) {
  Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | flags));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) return failed("cannot sync", name);
  return {};
}

std::string sync_folder_of(const std::string& name) {
  const fs::path folder = fs::path(name).parent_path();
  return sync(folder.empty() ? "." : folder.string(), O_DIRECTORY);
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

// The first "<path>.damaged-N" free for the store and all its companions; empty when none is left.
std::string free_damaged_name(const std::string& path) {
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".damaged-" + std::to_string(n);
    bool taken = exists(target);
    for (const char* suffix : kCompanionSuffixes) taken = taken || exists(target + suffix);
    if (!taken) return target;
  }
  return {};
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
    // A copy that could not be made new is someone else's file: it is not ours to remove.
    if (!error_.empty() && error_.rfind("cannot make", 0) == 0) return;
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
  const std::string target = free_damaged_name(path_);
  if (target.empty()) {
    *error = "no free name left";
    return {};
  }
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
  if (std::string why = sync_folder_of(target); !why.empty()) {
    *error = why;
    return {};
  }
  // What SQLite left of the store is no longer wanted: a fresh store takes its place. Only files
  // go; anything else under those names was never part of the store.
  std::error_code ec;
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

std::string rename_aside(const std::string& path, std::string* error) {
  const std::string target = free_damaged_name(path);
  if (target.empty()) {
    *error = "no free name left";
    return {};
  }
  // The companions first: cut short after the store, the move would leave its journal for a fresh
  // store to find.
  for (const char* suffix : kCompanionSuffixes) {
    if (is_file(path + suffix) && std::rename((path + suffix).c_str(), (target + suffix).c_str()) != 0) {
      *error = failed("cannot rename", path + suffix);
      return {};
    }
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    *error = failed("cannot rename", path);
    return {};
  }
  if (std::string why = sync_folder_of(target); !why.empty()) {
    *error = why;
    return {};
  }
  return target;
}

PrivateCopy::PrivateCopy(const std::string& path) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (fs::path(tmp && *tmp == '/' ? tmp : "/tmp") / "spadetricks-store-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error_ = failed("cannot make a folder in", fs::path(pattern).parent_path().string());
    return;
  }
  folder_ = pattern;
  const std::string copy = folder_ + "/store";
  error_ = copy_file(path, copy);
  for (const char* suffix : kCompanionSuffixes) {
    if (error_.empty() && is_file(path + suffix)) error_ = copy_file(path + suffix, copy + suffix);
  }
  if (error_.empty()) copy_ = copy;
}

PrivateCopy::~PrivateCopy() {
  if (folder_.empty()) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

}  // namespace plat::store
