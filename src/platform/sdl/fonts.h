#pragma once
// The two DejaVu faces, found in the system's font folder, held in memory and opened at each
// pixel size they are asked for.
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/sdl/font_files.h"
#include "platform/soft/fonts.h"

namespace plat {
class Log;
}

namespace plat::sdl {

// Text through SDL_ttf (FreeType), as the desktop has always drawn it.
class Fonts final : public soft::Fonts {
 public:
  Fonts() = default;
  ~Fonts() override;

  // Reads the system's faces (system_fonts()); false (and a log line) without them.
  bool load(const plat::Log* log);
  bool load(const FontFiles& files, const plat::Log* log);
  bool ready() const override { return ready_; }

  // A face at a pixel size, good until the next call; null without fonts.
  TTF_Font* get(bool bold, int px);
  soft::TextCoverage render(const std::string& utf8, bool bold, int px) override;
  soft::TextCoverage render_lines(const std::string& utf8, bool bold, int px, plat::Align align) override;
  void clear() override;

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
  bool ready_ = false;
  bool ttf_ = false;
};

}  // namespace plat::sdl
