#pragma once
// A file that appears whole or not at all: written under a name of its own beside the target and
// renamed over it once complete, so that a failed write leaves no part of a file and an existing
// target as it was. A target that is no regular file (a pipe, a terminal) is written in place.
#include <string>
#include <string_view>

class WholeFile {
 public:
  explicit WholeFile(const std::string& path);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // Removes what was written unless finish() succeeded.
  ~WholeFile();

  bool write(std::string_view bytes);
  // Syncs the file and puts it in place. False, with the reason in error(), when any step failed.
  bool finish();
  const std::string& error() const { return error_; }

 private:
  bool failed(const std::string& what, const std::string& name);
  std::string target_;  // the file to replace, links followed
  std::string temp_;    // empty when writing in place
  int fd_ = -1;
  std::string error_;
};
