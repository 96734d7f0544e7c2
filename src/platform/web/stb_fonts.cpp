/*
 * Turns UTF-8 text into coverage bitmaps with stb_truetype. load must succeed first; until then
 * both render calls return an empty result. render decodes a line into code points, measures it,
 * then rasterises each glyph and adds it to the line's bitmap. render_lines splits at newlines,
 * renders each line by itself and stacks the results under the chosen alignment.
 */
#include "platform/web/stb_fonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/web/stb_truetype.h"

namespace plat::web {

struct StbFonts::Face {
  // info points into these bytes, so they must stay unchanged for as long as info is used.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, gap = 0;  // in font units
};

namespace {

bool open_face(const std::string& path, std::vector<unsigned char>& bytes, stbtt_fontinfo& info) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that cannot be opened also ends here, since reading it yields no bytes.
  if (bytes.empty()) return false;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  return offset >= 0 && stbtt_InitFont(&info, bytes.data(), offset) != 0;
}

// Lays `from` (w × h) into `to` at (x, y), adding coverage; what falls outside is cut.
void add_coverage(soft::TextCoverage& to, const unsigned char* from, int w, int h, int x, int y) {
  for (int row = 0; row < h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= to.h) continue;
    for (int col = 0; col < w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= to.w) continue;
      std::uint8_t& d = to.a[static_cast<std::size_t>(ty) * to.w + tx];
      // Neighbouring glyphs may overlap, so the sum is capped: 200 + 100 gives 255 instead of
      // wrapping to 44.
      d = static_cast<std::uint8_t>(std::min(255, d + from[row * w + col]));
    }
  }
}

}  // namespace

std::vector<char32_t> code_points(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F is 3, and 3 << 6
    // | 29 gives E9.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    bool whole = i + extra < utf8.size();
    for (int k = 1; whole && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + k]);
      whole = (c & 0xC0) == 0x80;
      cp = cp << 6 | (c & 0x3F);
    }
    // A cut or broken sequence yields its lead byte alone and moves on by one byte, so what
    // follows is decoded afresh: C3 41 gives C3, then 41.
    if (!whole) {
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

StbFonts::StbFonts() : faces_{new Face, new Face} {}
StbFonts::~StbFonts() {
  delete faces_[0];
  delete faces_[1];
}

bool StbFonts::load(const std::string& regular, const std::string& bold) {
  // Cleared first, so a failed load leaves the fonts unready even if an earlier one succeeded.
  ready_ = false;
  for (int i = 0; i < 2; ++i) {
    Face& f = *faces_[i];
    if (!open_face(i == 0 ? regular : bold, f.bytes, f.info)) return false;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.gap);
  }
  ready_ = true;
  return true;
}

soft::TextCoverage StbFonts::render(const std::string& utf8, bool bold, int px) {
  soft::TextCoverage c;
  if (!ready_ || px < 1 || utf8.empty()) return c;
  Face& f = face(bold);
  const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(px));
  const std::vector<char32_t> text = code_points(utf8);
  std::vector<int> glyphs;
  for (char32_t cp : text) glyphs.push_back(stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp)));
  // The pen's places first, so the line is as wide as its advance.
  std::vector<float> pen(glyphs.size());
  float x = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    pen[i] = x;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyphs[i], &advance, &bearing);
    x += advance * scale;
    // Kerning belongs to a pair, so the last glyph adds none.
    if (i + 1 < glyphs.size()) x += stbtt_GetGlyphKernAdvance(&f.info, glyphs[i], glyphs[i + 1]) * scale;
  }
  c.w = std::max(1, static_cast<int>(std::ceil(x)));
  // Descent is negative below the baseline, so subtracting it adds height: ascent 1900, descent
  // -480 and scale 0.01 give ceil(23.8) = 24.
  c.h = std::max(1, static_cast<int>(std::ceil((f.ascent - f.descent) * scale)));
  c.a.assign(static_cast<std::size_t>(c.w) * c.h, 0);
  const int baseline = static_cast<int>(std::lround(f.ascent * scale));
  std::vector<unsigned char> glyph;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // The pen's fraction goes to the rasteriser and its whole part places the bitmap: a pen at
    // 12.4 draws with shift 0.4 from column 12.
    const float whole = std::floor(pen[i]), shift = pen[i] - whole;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBoxSubpixel(&f.info, glyphs[i], scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has no bitmap; its advance is already in the pen's places.
    if (w <= 0 || h <= 0) continue;
    glyph.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmapSubpixel(&f.info, glyph.data(), w, h, w, scale, scale, shift, 0, glyphs[i]);
    add_coverage(c, glyph.data(), w, h, static_cast<int>(whole) + x0, baseline + y0);
  }
  return c;
}

soft::TextCoverage StbFonts::render_lines(const std::string& utf8, bool bold, int px, plat::Align align) {
  if (!ready_ || px < 1) return {};
  std::vector<soft::TextCoverage> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = utf8.find('\n', start);
    const std::string line = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty line stays in the list with zero width, so it still takes up its height.
    lines.push_back(line.empty() ? soft::TextCoverage{} : render(line, bold, px));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  Face& f = face(bold);
  const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(px));
  const int skip = static_cast<int>(std::ceil((f.ascent - f.descent + f.gap) * scale));
  soft::TextCoverage all;
  for (const soft::TextCoverage& l : lines) all.w = std::max(all.w, l.w);
  if (all.w == 0) return {};
  // Every line but the last takes a full skip: three lines with skip 25 and glyph height 24 make
  // 74 rows.
  all.h = skip * static_cast<int>(lines.size() - 1) + static_cast<int>(std::ceil((f.ascent - f.descent) * scale));
  all.a.assign(static_cast<std::size_t>(all.w) * all.h, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const soft::TextCoverage& l = lines[i];
    if (l.w == 0) continue;
    // Centring rounds down, so an odd spare pixel falls on the right: a line of 37 in 100 starts
    // at 31, with 32 left over.
    const int x = align == plat::Align::left ? 0 : align == plat::Align::right ? all.w - l.w : (all.w - l.w) / 2;
    add_coverage(all, l.a.data(), l.w, l.h, x, static_cast<int>(i) * skip);
  }
  return all;
}

}  // namespace plat::web
