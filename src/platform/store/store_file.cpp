#include "platform/store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/store/store_copy.h"

namespace plat::store {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero: 16 bytes
constexpr std::size_t kHeaderSize = 100;

std::uint32_t be32(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

std::uint32_t be16(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1]));
}

bool exists(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

// The first bytes of a regular file, read without following it anywhere it might block.
bool read_start(const std::string& path, std::string* bytes, std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  bytes->assign(kHeaderSize, '\0');
  ssize_t got = 0;
  while ((got = ::pread(fd, bytes->data(), kHeaderSize, 0)) < 0 && errno == EINTR) {
  }
  const int error = errno;
  ::close(fd);
  if (got < 0) {
    *why = std::strerror(error);
    return false;
  }
  bytes->resize(static_cast<std::size_t>(got));
  return true;
}

}  // namespace

Header parse_header(const std::string& b) {
  Header h;
  if (b.size() < kHeaderSize || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) return h;
  h.sqlite = true;
  const std::uint32_t size = be16(b, 16);
  h.page_size = size == 1 ? 65536 : size;
  h.write_version = static_cast<unsigned char>(b[18]);
  h.read_version = static_cast<unsigned char>(b[19]);
  h.fractions_ok = b[21] == 64 && b[22] == 32 && b[23] == 32;
  h.change_counter = be32(b, 24);
  h.page_count = be32(b, 28);
  h.schema_format = be32(b, 44);
  h.text_encoding = be32(b, 56);
  h.user_version = be32(b, 60);
  h.application_id = be32(b, 68);
  h.valid_for = be32(b, 92);
  return h;
}

std::string header_problem(const FileLook& look) {
  const Header& h = look.header;
  const std::int64_t size = look.size;
  const bool power_of_two = h.page_size >= 512 && h.page_size <= 65536 && (h.page_size & (h.page_size - 1)) == 0;
  if (!power_of_two) return "its header names a page size of " + std::to_string(h.page_size);
  if (h.read_version < 1 || h.read_version > 2 || h.write_version < 1 || h.write_version > 2) {
    return "its header names a file format this game cannot read";
  }
  // A file that has held a table names its schema's format (1 to 4) and its text encoding (1 to 3).
  if (!h.fractions_ok || h.schema_format > 4 || h.text_encoding > 3) return "its header is damaged";
  if (size < static_cast<std::int64_t>(h.page_size)) return "it is shorter than one page";
  // The page count is only kept by SQLite versions that mark it valid for this change. A last page
  // cut short counts as a page, as SQLite counts it. A save cut short where the file grows leaves
  // the new count over the old pages, and beside them the journal that puts the count back at the
  // first read: with a journal there, the count is not held against the file.
  const std::int64_t pages = (size + h.page_size - 1) / h.page_size;
  if (!look.companions && h.page_count > 0 && h.valid_for == h.change_counter && pages < h.page_count) {
    return "it holds " + std::to_string(pages) + " of the " + std::to_string(h.page_count) + " pages its header claims";
  }
  return {};
}

std::string folder_of(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

FileLook look_at(const std::string& path) {
  FileLook look;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A link that leads nowhere is still something at the path, and not a store.
    look.kind = exists(path) ? FileLook::not_a_file : FileLook::missing;
    if (look.kind == FileLook::missing && errno != ENOENT) {
      look.kind = FileLook::unreadable;
      look.why = std::strerror(errno);
    }
    return look;
  }
  if (!S_ISREG(info.st_mode)) {
    look.kind = FileLook::not_a_file;
    return look;
  }
  look.size = info.st_size;
  for (const char* suffix : kCompanionSuffixes) look.companions = look.companions || exists(path + suffix);
  look.writable = ::access(path.c_str(), W_OK) == 0 && ::access(folder_of(path).c_str(), W_OK) == 0;
  std::string bytes;
  if (!read_start(path, &bytes, &look.why)) {
    look.kind = FileLook::unreadable;
    return look;
  }
  look.header = parse_header(bytes);
  look.kind = bytes.empty() ? FileLook::empty : look.header.sqlite ? FileLook::sqlite : FileLook::other;
  return look;
}

}  // namespace plat::store
