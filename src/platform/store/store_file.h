#pragma once
// What lies at a store's path, told from the file system and the file's first hundred bytes alone:
// nothing here opens the file with SQLite, which may change it, nor waits on a pipe or a device.
#include <cstdint>
#include <string>

namespace plat::store {

// "SPDT" in the file header: tells our store apart from any other SQLite file.
constexpr std::uint32_t kApplicationId = 0x53504454;

// The fields of SQLite's file header that tell whose file it is and whether it is whole.
struct Header {
  bool sqlite = false;  // starts with SQLite's magic string
  std::uint32_t page_size = 0;
  int write_version = 0, read_version = 0;  // 1 rollback journal, 2 write-ahead log
  bool fractions_ok = false;                // the payload fractions SQLite requires
  std::uint32_t change_counter = 0, page_count = 0, valid_for = 0;
  std::uint32_t schema_format = 0, text_encoding = 0;
  std::uint32_t user_version = 0, application_id = 0;
};

Header parse_header(const std::string& first_bytes);

struct FileLook {
  enum Kind {
    missing,     // nothing there
    not_a_file,  // a folder, a pipe, a device, a socket
    unreadable,  // a file that cannot be opened for reading
    empty,       // a file of no bytes
    sqlite,      // an SQLite file, whoever's
    other,       // a file of some other kind (or of too few bytes for a header)
  } kind = missing;
  std::string why;  // unreadable: the system's reason
  Header header;
  std::int64_t size = 0;
  bool companions = false;  // a journal, log or log index lies beside it
  bool writable = false;    // the file and its folder can be written
};

FileLook look_at(const std::string& path);

// Whether the header is of a whole SQLite file that is ours: the size it claims is there, its
// fields are ones SQLite can read. Empty when it is, else what is wrong.
std::string header_problem(const FileLook& look);

// The folder a path lies in ("." for a bare name).
std::string folder_of(const std::string& path);

}  // namespace plat::store
