// Where the game finds its two faces: the folder it was built for first, then the system's other
// DejaVu folders, and the other face when one is found nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/font_files.h"
#include "platform/sdl/fonts.h"
#include "platform/core/text_measure.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// These tests check how the game settles on a regular and a bold face and how well it reckons text
// sizes. The choice tests build folders of sound or spoiled face files, hand them to choose_fonts
// in search order, and compare the chosen paths and the note with what each arrangement should
// give. The chosen files are then loaded and drawn with, so a path that merely looks right is not
// enough. The last test compares the reckoned text sizes with what SDL_ttf measures for the loaded
// faces.
const char* const kRegular = "DejaVuSans.ttf";
const char* const kBold = "DejaVuSans-Bold.ttf";

// What a face's file in the first folder is made of.
enum class Made { kGood, kMissing, kEmpty, kRandomBytes, kCutOff, kFolder };

// Sound and cut-off files are made from the system's own faces, so these two kinds need
// system_fonts() to have found real files. The folder is created in every case, even for kMissing,
// which leaves it without this face.
void make_face(const fs::path& dir, const char* name, Made made) {
  fs::create_directories(dir);
  const fs::path path = dir / name;
  const std::string real = std::string(name) == kRegular ? plat::sdl::system_fonts().files.regular
                                                         : plat::sdl::system_fonts().files.bold;
  switch (made) {
    case Made::kGood: fs::copy_file(real, path); break;
    case Made::kMissing: break;
    // Opening the stream for writing is what creates the file; nothing is written, so it stays at
    // zero bytes.
    case Made::kEmpty: std::ofstream(path).flush(); break;
    case Made::kRandomBytes: {
      // The fixed seed gives the same 50000 bytes on every run, so a failure can be repeated.
      std::mt19937 random(7);
      std::ofstream out(path, std::ios::binary);
      for (int i = 0; i < 50000; ++i) out.put(static_cast<char>(random()));
      break;
    }
    case Made::kCutOff: {
      std::ifstream in(real, std::ios::binary);
      // The first 2000 bytes are genuine, so the file begins like a real face but breaks off
      // early. The cases expect it to be reported as not a font, just like random bytes.
      std::string head(2000, '\0');
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      std::ofstream(path, std::ios::binary) << head;
      break;
    }
    // A folder bearing the face's name: the path exists, yet there is no file to open.
    case Made::kFolder: fs::create_directories(path); break;
  }
}

TEST(FontChoice, TheSystemsFacesAreFoundWhereTheGameWasBuiltToLook) {
  const plat::sdl::FontChoice& fonts = plat::sdl::system_fonts();
  ASSERT_TRUE(fonts.usable()) << fonts.note;
  EXPECT_EQ(fonts.note, "");
  // Folder and name are simply joined, so the entries of font_folders() must end in a slash.
  EXPECT_EQ(fonts.files.regular, plat::sdl::font_folders().front() + kRegular);
  EXPECT_EQ(fonts.files.bold, plat::sdl::font_folders().front() + kBold);
}

TEST(FontChoice, AFaceThatCannotBeUsedIsTakenFromTheNextFolderAndTheNoteSaysWhy) {
  // In the second row, for example, the regular face is missing from "first", so it comes from
  // "second" while the sound bold face stays with "first": each face is looked for on its own.
  const struct {
    Made regular, bold;
    bool second_folder;            // a good pair in a second folder
    const char* regular_from;      // "first", "second", or the other face's "bold"
    const char* bold_from;
    std::vector<std::string> said;  // in the note, in this order; none: no note
  } cases[] = {
      {Made::kGood, Made::kGood, true, "first", "first", {}},
      {Made::kMissing, Made::kGood, true, "second", "first", {"first/DejaVuSans.ttf is missing: using ", "second/"}},
      {Made::kEmpty, Made::kGood, true, "second", "first", {"DejaVuSans.ttf is empty: using "}},
      {Made::kRandomBytes, Made::kGood, true, "second", "first", {"DejaVuSans.ttf is not a font: using "}},
      {Made::kCutOff, Made::kGood, true, "second", "first", {"DejaVuSans.ttf is not a font: using "}},
      {Made::kFolder, Made::kGood, true, "second", "first", {"DejaVuSans.ttf is not a file: using "}},
      {Made::kGood, Made::kRandomBytes, true, "first", "second", {"DejaVuSans-Bold.ttf is not a font: using ", "second/"}},
      {Made::kMissing, Made::kMissing, true, "second", "second",
       {"DejaVuSans.ttf is missing: using ", "; ", "DejaVuSans-Bold.ttf is missing: using "}},
      // Nowhere else: the bold face stands in for the regular one, and the other way round.
      {Made::kRandomBytes, Made::kGood, false, "bold", "first", {"DejaVuSans.ttf is not a font, and no other in ", ": using ", "first/DejaVuSans-Bold.ttf"}},
      {Made::kGood, Made::kMissing, false, "first", "regular", {"DejaVuSans-Bold.ttf is missing, and no other in ", ": using ", "first/DejaVuSans.ttf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.regular_from) + " " + c.bold_from + " " + (c.said.empty() ? "" : c.said.front()));
    const support::ScratchDir dir("spadetricks-fonts-test");
    make_face(dir / "first", kRegular, c.regular);
    make_face(dir / "first", kBold, c.bold);
    std::vector<std::string> folders = {(dir / "first").string() + "/"};
    // Rows without a second folder must not name "second" as a source, because path_of would then
    // read folders[1] past the end of the list.
    if (c.second_folder) {
      make_face(dir / "second", kRegular, Made::kGood);
      make_face(dir / "second", kBold, Made::kGood);
      folders.push_back((dir / "second").string() + "/");
    }
    // "bold" and "regular" ignore the face's own name: with regular_from "bold", the regular path
    // expected is first/DejaVuSans-Bold.ttf.
    const auto path_of = [&](const std::string& from, const char* own) {
      if (from == "bold") return folders[0] + kBold;
      if (from == "regular") return folders[0] + kRegular;
      return (from == "first" ? folders[0] : folders[1]) + own;
    };
    const plat::sdl::FontChoice choice = plat::sdl::choose_fonts(folders);
    ASSERT_TRUE(choice.usable()) << choice.note;
    EXPECT_EQ(choice.files.regular, path_of(c.regular_from, kRegular));
    EXPECT_EQ(choice.files.bold, path_of(c.bold_from, kBold));
    if (c.said.empty()) {
      EXPECT_EQ(choice.note, "");
    }
    // Each search starts where the previous part was found, so the parts must appear in the listed
    // order. Starting again from 0 would let them come in any order.
    std::size_t at = 0;
    for (const std::string& part : c.said) {
      at = choice.note.find(part, at);
      ASSERT_NE(at, std::string::npos) << "'" << part << "' in: " << choice.note;
    }
    EXPECT_EQ(choice.note.find('\n'), std::string::npos) << "one line";
    // What was chosen draws text.
    plat::sdl::Fonts fonts;
    ASSERT_TRUE(fonts.load(choice.files, nullptr));
    EXPECT_GT(fonts.mask("Play", true, 20).w, 0);
    EXPECT_GT(fonts.mask("Play", false, 20).w, 0);
  }
}

TEST(FontChoice, WithNoUsableFaceAnywhereNothingIsChosenAndTheNoteSaysWhereItLooked) {
  const support::ScratchDir dir("spadetricks-fonts-test");
  make_face(dir / "a", kRegular, Made::kRandomBytes);
  make_face(dir / "a", kBold, Made::kEmpty);
  // This leaves "b" as an existing folder with no faces in it, while "none" below is never
  // created; the search has to cope with both.
  make_face(dir / "b", kRegular, Made::kMissing);
  const std::vector<std::string> folders = {(dir / "a").string() + "/", (dir / "b").string() + "/",
                                            (dir / "none").string() + "/"};
  const plat::sdl::FontChoice choice = plat::sdl::choose_fonts(folders);
  EXPECT_FALSE(choice.usable());
  EXPECT_EQ(choice.files.bold, "");
  // Searching backwards from position 0 can only match at the very start, so this checks what the
  // note begins with.
  EXPECT_EQ(choice.note.rfind("no usable font: ", 0), 0u) << choice.note;
  for (const std::string& folder : folders) EXPECT_NE(choice.note.find(folder), std::string::npos) << choice.note;
  EXPECT_NE(choice.note.find("fonts-dejavu-core"), std::string::npos) << choice.note;
  EXPECT_EQ(choice.note.find('\n'), std::string::npos) << "one line";
  plat::sdl::Fonts fonts;
  // The empty paths of a failed choice make load return false, and text measured afterwards has no
  // width instead of crashing.
  EXPECT_FALSE(fonts.load(choice.files, nullptr));
  EXPECT_EQ(fonts.mask("Play", false, 20).w, 0);
}

}  // namespace

namespace {

// What the game reckons a text takes before drawing it is never less than what the faces draw, at
// the pixel sizes of the table's texts in windows from 800×600 to 1920×1080, and not much more.
TEST(TextMeasure, NoTextDrawsWiderOrTallerThanReckoned) {
  plat::sdl::Fonts fonts;
  ASSERT_TRUE(fonts.load(nullptr));
  const char* const texts[] = {
      "Hint: Call 4: a little under your likely tricks: falling short costs more",
      "32.9 points on average over the hands the others may hold; calling 3: 31.1",
      "Hint: 9\u2660: makes your call in 62 % of the hands the others may hold; 8\u2666 48 %",
      "This deal is not saved yet: disk I/O error (SQLITE_IOERR_WRITE). Trying again.",
      "Tap or press Enter to go on", "(call/taken)", "tricks called / tricks taken \u00D7", "Total: -120",
      "WWWWWWWWWW mmmmmmmm iiiiiiiii \u2026 \u2013 \u2022", "Game No:12", "Your Position:1st"};
  // Both weights at ten sizes with eleven texts make 220 combinations, so the trace below names
  // the one that failed.
  for (const bool bold : {false, true})
    for (const int px : {9, 10, 12, 13, 14, 16, 20, 22, 25, 33}) {
      TTF_Font* font = fonts.get(bold, px);
      ASSERT_NE(font, nullptr);
      for (const char* text : texts) {
        SCOPED_TRACE(testing::Message() << text << " at " << px << " px" << (bold ? ", bold" : ""));
        int w = 0, h = 0;
        // SDL_ttf returns 0 on success and fills in the size in whole pixels without drawing
        // anything.
        ASSERT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0);
        const float reckoned = plat::text_width(text, static_cast<float>(px), bold);
        EXPECT_GE(reckoned, static_cast<float>(w));
        // A text 200 pixels wide may be reckoned at 200 to 222. The fixed 2 pixels matter for
        // short texts, where a tenth of the width is hardly a pixel.
        EXPECT_LE(reckoned, 1.1f * static_cast<float>(w) + 2);
        // A reckoned height of 18.4 passes for a measured 19 but not for 20.
        EXPECT_GE(plat::text_height(text, static_cast<float>(px)) + 1, static_cast<float>(h));  // rounded up to pixels
      }
    }
}

}  // namespace
