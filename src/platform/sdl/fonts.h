#pragma once
// The two DejaVu faces, found in the system's font folder, held in memory and opened at each
// pixel size they are asked for.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sdl/canvas.h"
#include "platform/sdl/font_files.h"

namespace plat {
class Log;
}

namespace plat::sdl {

class Fonts {
 public:
  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts();

  // Reads the system's faces (system_fonts()); false (and a log line) without them.
  bool load(const plat::Log* log);
  bool load(const FontFiles& files, const plat::Log* log);
  bool ready() const { return ready_; }

  // A face at a pixel size, good until the next call; null without fonts.
  TTF_Font* get(bool bold, int px);
  // The coverage of a rendered string; empty without fonts.
  Mask mask(const std::string& utf8, bool bold, int px);
  // A string's coverage drawn so that its ink is about ink_height pixels tall.
  Mask ink_mask(const std::string& utf8, bool bold, float ink_height);
  void clear();

  // A font file, mapped where the system can (FreeType then reads only the pages it needs, and
  // they stay the file's), else read whole.
  struct File {
    std::vector<char> read;
    const char* bytes = nullptr;
    std::size_t size = 0;
    void* mapped = nullptr;
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();
    bool open(const std::string& path);
  };

 private:
  File data_[2];
  struct Open {
    TTF_Font* font = nullptr;
    int px = 0;
  };
  Open open_[2];  // regular, bold
  std::map<std::pair<std::string, bool>, float> ink_ratio_;
  // A rendered string's coverage as it came, a byte a pixel; a Mask is made of it when asked for.
  struct Coverage {
    int w = 0, h = 0;
    std::vector<std::uint8_t> a;
  };
  Coverage render(const std::string& utf8, bool bold, int px);
  static Mask as_mask(const Coverage& c);
  std::map<std::tuple<std::string, bool, int>, Coverage> masks_;  // the 52 faces share a few glyphs
  bool ready_ = false;
  bool ttf_ = false;
};

}  // namespace plat::sdl
