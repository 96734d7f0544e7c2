#pragma once
// A folder of a test's own under the system's temporary folder, removed with everything in it when
// the test is done; its name is unique, so two test runs at once never share one.
#include <filesystem>
#include <string>

namespace support {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "spadetricks-test");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole of a file, byte for byte; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace support
