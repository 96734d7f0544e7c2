// A text made to fit a box: broken at spaces and at its own line breaks, made smaller only when it
// must, and cut with "…" only when even the smallest size does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/text_measure.h"

namespace {

// Counts line breaks and adds one, so an empty text still counts as one line.
int lines_of(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(FitText, WrapsShrinksAndCutsOnlyAsMuchAsTheBoxNeeds) {
  const std::string hint = "Call 4: a little under your likely tricks: falling short costs more\n"
                           "32.9 points on average over the hands the others may hold; calling 3: 31.1";
  const std::string message = "This deal is not saved yet: the disk is full (SQLITE_FULL: database or disk is full). Trying again.";
  // lines is the exact number expected, smaller means a size below the 0.32 asked for, and cut
  // means that the text holds an ellipsis.
  struct Case {
    const char* what;
    std::string words;
    float width, height;
    int lines;
    bool smaller, cut;
  };
  const Case cases[] = {
      {"room enough: as it stands", "Tap or press Enter to go on", 10, 0.5f, 1, false, false},
      {"its own breaks kept", hint, 16, 1.0f, 2, false, false},
      {"narrower: more lines at its size", hint, 10, 1.7f, 4, false, false},
      {"narrower and lower: smaller", hint, 12, 1.2f, 3, true, false},
      {"one line: smaller", message, 15, 0.4f, 1, true, false},
      {"one line, far too long: cut", message, 8, 0.4f, 1, true, true},
      {"a word longer than the line: cut", "Unsaved:SQLITE_IOERR_SHORT_READ_AND_MORE", 3, 0.4f, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 0.32 is the size wished for and 0.22 the smallest allowed. A cut text may therefore be
    // smaller too, as both cut cases are.
    const plat::FittedText f = plat::fit_text(c.words, 0.32f, 0.22f, c.width, c.height, true);
    EXPECT_EQ(lines_of(f.text), c.lines) << f.text;
    EXPECT_EQ(f.size < 0.32f, c.smaller);
    EXPECT_GE(f.size, 0.22f);
    EXPECT_LE(plat::text_width(f.text, f.size, true), c.width);
    // One line is allowed its full height even in a box lower than that, since a text cannot have
    // less than one line.
    EXPECT_LE(plat::text_height(f.text, f.size), std::max(c.height, plat::kLineHeight * f.size));
    EXPECT_EQ(f.text.find("\u2026") != std::string::npos, c.cut) << f.text;
    if (!c.cut) {  // every word kept, in order
      // A wrap puts a line break where a space was. With the breaks of both texts turned into
      // spaces, they are equal only if no word was lost, added or moved.
      std::string spaced = f.text, given = c.words;
      std::replace(spaced.begin(), spaced.end(), '\n', ' ');
      std::replace(given.begin(), given.end(), '\n', ' ');
      EXPECT_EQ(spaced, given);
    }
  }
}

}  // namespace
