#pragma once
// Where the renderer's text comes from: a backend's font engine turns a string into coverage, a
// byte a pixel. The glyph masks the card art stamps are made from the same, and cached here.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/ui.h"
#include "platform/soft/canvas.h"

namespace plat::soft {

// How much of each pixel a rendered text covers, row after row.
struct TextCoverage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> a;
};

class Fonts {
 public:
  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  virtual ~Fonts() = default;

  virtual bool ready() const = 0;
  // One line of text in the regular or bold face at a pixel size: as wide as its advance and as
  // tall as the face's line. Empty without fonts.
  virtual TextCoverage render(const std::string& utf8, bool bold, int px) = 0;
  // Lines parted by '\n', each aligned within the widest.
  virtual TextCoverage render_lines(const std::string& utf8, bool bold, int px, plat::Align align) = 0;

  // The coverage of a rendered string; empty without fonts.
  Mask mask(const std::string& utf8, bool bold, int px);
  // A string's coverage drawn so that its ink is about ink_height pixels tall.
  Mask ink_mask(const std::string& utf8, bool bold, float ink_height);
  // Lets go of what was made for the sizes shown so far.
  virtual void clear() { masks_.clear(); }

 private:
  static Mask as_mask(const TextCoverage& c);
  std::map<std::pair<std::string, bool>, float> ink_ratio_;
  std::map<std::tuple<std::string, bool, int>, TextCoverage> masks_;  // the 52 faces share a few glyphs
};

// No faces at all: the art paints its suits as plain shapes, and no text shows.
class NoFonts final : public Fonts {
 public:
  bool ready() const override { return false; }
  TextCoverage render(const std::string&, bool, int) override { return {}; }
  TextCoverage render_lines(const std::string&, bool, int, plat::Align) override { return {}; }
};

}  // namespace plat::soft
