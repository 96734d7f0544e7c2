#pragma once
// The page's text: the two DejaVu faces through stb_truetype. Its glyphs differ from the desktop's
// FreeType ones by a pixel or so in width; the page has pictures of its own.
#include <string>
#include <vector>

#include "platform/soft/fonts.h"

namespace plat::web {

class StbFonts final : public soft::Fonts {
 public:
  StbFonts();
  ~StbFonts() override;
  // The two faces' files; false when either cannot be read as a font.
  bool load(const std::string& regular, const std::string& bold);
  bool ready() const override { return ready_; }
  soft::TextCoverage render(const std::string& utf8, bool bold, int px) override;
  soft::TextCoverage render_lines(const std::string& utf8, bool bold, int px, plat::Align align) override;

 private:
  struct Face;
  Face& face(bool bold) { return *faces_[bold ? 1 : 0]; }
  Face* faces_[2];
  bool ready_ = false;
};

// The code points of a UTF-8 string; a byte that starts no character stands for itself.
std::vector<char32_t> code_points(const std::string& utf8);

}  // namespace plat::web
