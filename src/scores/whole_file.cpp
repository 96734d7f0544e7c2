/*
 * Writes a file under a temporary name and puts it in the target's place by a rename. The
 * constructor opens the descriptor, write() may then be called repeatedly, and finish() comes once
 * at the end. The first error is kept and makes later calls return false, so a caller may check
 * finish() alone. An empty temp_ marks writing in place, where nothing is renamed or removed.
 */
#include "scores/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The mode a file made by an ordinary open would get.
mode_t new_file_mode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

WholeFile::WholeFile(const std::string& path) : target_(path) {
  std::error_code ec;
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) failed("cannot write", path);
    return;
  }
  // Replacing a link would leave the file it leads to as it was.
  if (exists) target_ = fs::canonical(path, ec).string();
  if (ec) target_ = path;
  const fs::path at(target_);
  // In the target's own directory, since a rename cannot cross file systems.
  temp_ = (at.parent_path() / ("." + at.filename().string() + ".XXXXXX")).string();
  // mkstemp fills in the X's and creates the file with mode 0600, hence the fchmod below.
  fd_ = ::mkstemp(temp_.data());
  if (fd_ < 0) {
    failed("cannot write", path);
    temp_.clear();
    return;
  }
  ::fchmod(fd_, exists ? (info.st_mode & 07777) : new_file_mode());
}

WholeFile::~WholeFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool WholeFile::failed(const std::string& what, const std::string& name) {
  // Reads errno, so it must come before any call that could change it.
  if (error_.empty()) error_ = what + " " + name + " (" + std::strerror(errno) + ")";
  return false;
}

bool WholeFile::write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return failed("cannot write", target_);
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool WholeFile::finish() {
  if (fd_ < 0 || !error_.empty()) return false;
  if (temp_.empty()) {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || failed("cannot write", target_);
  }
  if (::fsync(fd_) != 0) return failed("cannot write", target_);
  const int fd = fd_;
  // Forgotten before the close, so that the destructor does not close it a second time.
  fd_ = -1;
  if (::close(fd) != 0) return failed("cannot write", target_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return failed("cannot replace", target_);
  // The name no longer exists after the rename; cleared, it gives the destructor nothing to
  // unlink.
  temp_.clear();
  return true;
}
