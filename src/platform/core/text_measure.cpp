#include "platform/core/text_measure.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {

namespace {

// Advances in thousandths of the size, from the space to the tilde.
constexpr std::uint16_t kRegular[95] = {
    318, 401, 460, 838, 637, 951, 780, 275, 391, 391, 500, 838, 318, 361, 318, 337, 637, 637, 637, 637,
    637, 637, 637, 637, 637, 637, 337, 337, 838, 838, 838, 531, 1000, 685, 687, 699, 771, 632, 576, 775,
    752, 295, 295, 656, 558, 863, 749, 788, 604, 788, 695, 635, 611, 732, 685, 989, 686, 611, 686, 391,
    337, 391, 838, 500, 500, 613, 635, 550, 635, 616, 353, 635, 634, 278, 278, 580, 278, 975, 634, 612,
    635, 635, 412, 521, 393, 634, 592, 818, 592, 592, 525, 637, 337, 637, 838};
constexpr std::uint16_t kBold[95] = {
    349, 457, 521, 838, 696, 1002, 873, 307, 458, 458, 523, 838, 380, 416, 380, 366, 696, 696, 696, 696,
    696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 581, 1000, 774, 763, 734, 831, 684, 684, 821,
    837, 373, 373, 775, 638, 996, 837, 851, 733, 851, 771, 721, 683, 813, 774, 1104, 771, 725, 726, 458,
    366, 458, 838, 500, 500, 675, 716, 593, 716, 679, 436, 716, 712, 343, 343, 666, 343, 1042, 712, 688,
    716, 716, 494, 596, 479, 712, 652, 924, 646, 652, 583, 712, 366, 712, 838};
// What a small size adds to each glyph: its advance is drawn in whole pixels.
constexpr float kRounding = 0.04f;
constexpr std::string_view kEllipsis = "\u2026";

// The next code point of the text, from `at` on, which it moves past it.
char32_t next_code(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char first = byte(at++);
  const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
  char32_t code = more == 0 ? first : first & (0x3F >> more);
  for (int i = 0; i < more && at < s.size(); ++i) code = (code << 6) | (byte(at++) & 0x3F);
  return code;
}

// Thousandths of the size.
float advance(char32_t code, bool bold) {
  if (code >= 32 && code < 127) return (bold ? kBold : kRegular)[code - 32];
  switch (code) {
    case U'\u00D7': return 838;   // ×
    case U'\u2013': return 500;   // –
    case U'\u2022': return bold ? 640 : 590;  // •
    case U'\u2019': return bold ? 380 : 318;  // ’
    case U'\u2026': return 1000;  // …
    case U'\u2660': case U'\u2663': case U'\u2665': case U'\u2666': return 897;  // the suits
    default: return 1000;  // a glyph not listed counts wide
  }
}

float line_width(std::string_view line, float size, bool bold) {
  float sum = 0;
  for (std::size_t at = 0; at < line.size();) sum += advance(next_code(line, at), bold) / 1000.0f + kRounding;
  return sum * size;
}

std::vector<std::string_view> split(std::string_view s, char at) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t to = s.find(at, from);
    parts.push_back(s.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// The words of each given line, put into lines no wider than `width`; a word wider than that
// stands alone.
std::vector<std::string> wrap(std::string_view words, float size, float width, bool bold) {
  std::vector<std::string> lines;
  for (std::string_view given : split(words, '\n')) {
    std::string line;
    for (std::string_view word : split(given, ' ')) {
      if (word.empty()) continue;
      const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (line.empty() || line_width(longer, size, bold) <= width) {
        line = longer;
      } else {
        lines.push_back(line);
        line = std::string(word);
      }
    }
    lines.push_back(line);
  }
  return lines;
}

// The line, cut at a code point and ended with "…" where it is wider than `width` or must show
// that more follows.
std::string cut(std::string line, float size, float width, bool bold, bool more_follows) {
  if (!more_follows && line_width(line, size, bold) <= width) return line;
  while (!line.empty() && line_width(line + std::string(kEllipsis), size, bold) > width) {
    std::size_t end = line.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    line.erase(end);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + std::string(kEllipsis);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

}  // namespace

float text_width(std::string_view utf8, float size, bool bold) {
  float widest = 0;
  for (std::string_view line : split(utf8, '\n')) widest = std::max(widest, line_width(line, size, bold));
  return widest;
}

float text_height(std::string_view utf8, float size) {
  return static_cast<float>(split(utf8, '\n').size()) * kLineHeight * size;
}

FittedText fit_text(std::string_view words, float size, float smallest, float width, float height, bool bold) {
  // Down in steps of a twentieth, and the smallest last.
  for (float s = size; s > smallest; s *= 0.95f) {
    const std::vector<std::string> lines = wrap(words, s, width, bold);
    const bool fits = std::all_of(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return line_width(l, s, bold) <= width; });
    if (fits && static_cast<float>(lines.size()) * kLineHeight * s <= height) return {joined(lines), s};
  }
  std::vector<std::string> lines = wrap(words, smallest, width, bold);
  const std::size_t room = std::max<std::size_t>(1, static_cast<std::size_t>(height / (kLineHeight * smallest)));
  const bool more = lines.size() > room;
  if (more) lines.resize(room);
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i] = cut(lines[i], smallest, width, bold, more && i + 1 == lines.size());
  return {joined(lines), smallest};
}

}  // namespace plat
