#pragma once
// Where the game's two faces are found: the system's DejaVu Sans, which the game does not ship.
// Plain names, so that a program can check them before it opens a window (fonts.cpp).
#include <string>
#include <vector>

namespace plat::sdl {

// The files of the two faces the game draws its text with.
struct FontFiles {
  std::string regular, bold;
};

// Where the faces were found, and what the player is to be told about it.
struct FontChoice {
  FontFiles files;   // empty when no face could be used
  std::string note;  // one line, when a face was not where the game looks first; else empty
  bool usable() const { return !files.regular.empty(); }
};

// The folders the faces are looked for in: the one the game was built for first, then where the
// usual systems keep DejaVu. Each ends with a slash.
std::vector<std::string> font_folders();

// For each face, the first folder in which it opens as a font; a face found nowhere is drawn with
// the other one. Neither found: no files, and the note says where it looked.
FontChoice choose_fonts(const std::vector<std::string>& folders);

// choose_fonts(font_folders()), worked out once.
const FontChoice& system_fonts();

}  // namespace plat::sdl
