#pragma once
// How much room a text takes, in the units of its size (the size is the height of a line's
// glyphs): the game decides from it where a text fits, before anything is drawn. The widths are
// those of the faces it draws with (DejaVu Sans and Sans Bold), taken a little wide so that at
// every pixel size the drawn text is no wider; a line break starts a new line.
#include <string>
#include <string_view>

namespace plat {

// From one line to the next, and the height of a one-line text, for a size of 1.
inline constexpr float kLineHeight = 1.25f;

// The width of the widest line.
float text_width(std::string_view utf8, float size, bool bold);
// The height of all the lines.
float text_height(std::string_view utf8, float size);

// A text made to fit a box: its words broken into lines no wider than the box (a line break in
// the words always breaks), at the largest size from `size` down to `smallest` whose lines fit the
// box's height too. Where even the smallest does not fit, it keeps the lines that fit (one at
// least) and ends the last with "…", cutting a word too long for a line the same way.
struct FittedText {
  std::string text;
  float size = 0;
};
FittedText fit_text(std::string_view words, float size, float smallest, float width, float height, bool bold);

}  // namespace plat
