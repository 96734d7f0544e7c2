/*
 * Makes a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace support {

ScratchDir::ScratchDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the unique name over the X's in pattern itself.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder like " + pattern);
  // Canonical, so that paths the code under test derives from it compare equal.
  path_ = std::filesystem::canonical(pattern);
}

ScratchDir::~ScratchDir() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace support
