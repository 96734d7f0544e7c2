// Where the desktop game looks for its assets and keeps its preferences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/paths.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of its statement, so the file is complete on disk
// before a test starts its search.
void make_assets(const fs::path& dir) {
  fs::create_directories(dir / "sounds");
  std::ofstream(dir / "sounds" / "tap.wav") << "sound";
}

// GoogleTest builds a new fixture object for each test, so each has a scratch folder of its own
// and no test finds assets another one made.
class Paths : public ::testing::Test {
 protected:
  fs::path scratch(const std::string& name) {
    fs::create_directories(dir_ / name);
    return dir_ / name;
  }

  support::ScratchDir dir_{"spadetricks-paths-test"};
};

TEST_F(Paths, TheBuildTreesAssetsAreFoundFromTheRunningProgram) {
  const std::string found = plat::sdl::find_assets();
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.back(), '/');
  EXPECT_TRUE(fs::is_regular_file(fs::path(found) / "sounds" / "game-win.wav"));
}

TEST_F(Paths, AssetsBesideTheProgramOrInAnInstalledShareFolderAreFound) {
  const fs::path beside = scratch("beside");
  make_assets(beside / "assets");
  // Both the folder given and the one returned end in a slash, while a filesystem path joined from
  // names does not, hence the slash added on each side.
  EXPECT_EQ(plat::sdl::find_assets_from(beside.string() + "/"), (beside / "assets").string() + "/");

  const fs::path prefix = scratch("installed");
  fs::create_directories(prefix / "bin");
  make_assets(prefix / "share" / "spadetricks");
  EXPECT_EQ(plat::sdl::find_assets_from((prefix / "bin").string() + "/"),
            (prefix / "share" / "spadetricks").string() + "/");
}

// The folder stands where assets beside the program would be found and even holds a font; only the
// sounds are lacking, and the answer is an empty string.
TEST_F(Paths, AFolderWithoutTheSoundsIsNotTakenForTheAssets) {
  const fs::path dir = scratch("nosounds");
  fs::create_directories(dir / "bin" / "assets" / "fonts");
  std::ofstream(dir / "bin" / "assets" / "fonts" / "DejaVuSans.ttf") << "font";
  EXPECT_EQ(plat::sdl::find_assets_from((dir / "bin").string() + "/"), "");
}

// Sets an environment variable while it lives (unsets it for null), and puts back what was there.
class EnvSetting {
 public:
  EnvSetting(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvSetting() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps over a later setting.
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty optional means the variable was unset, which differs from one set to an empty string.
  std::optional<std::string> old_;
};

TEST_F(Paths, ThePreferenceFileLiesInTheUsersDataFolderWhichIsMadeForIt) {
  const fs::path data = scratch("data");
  const EnvSetting xdg("XDG_DATA_HOME", data.c_str());
  const std::string path = plat::sdl::pref_path("spadetricks");
  EXPECT_EQ(path, (data / "spadetricks" / "prefs.sqlite").string());
  EXPECT_TRUE(fs::is_directory(data / "spadetricks"));
  // The mask leaves the nine permission bits, which must be 0700; a folder made plainly under the
  // common umask of 022 would have 0755.
  EXPECT_EQ(fs::status(data / "spadetricks").permissions() & fs::perms::all, fs::perms::owner_all)
      << "the game's folder is the user's alone";
}

TEST_F(Paths, ARelativeOrEmptyDataHomeIsIgnoredAsTheBaseDirectoryRulesSay) {
  const struct {
    const char* xdg;
    const char* home;
    const char* found;
  } cases[] = {
      {"/data", "/home/p", "/data"},
      {"", "/home/p", "/home/p/.local/share"},
      {"data", "/home/p", "/home/p/.local/share"},
      {"./data", "/home/p", "/home/p/.local/share"},
      {nullptr, "/home/p", "/home/p/.local/share"},
      {nullptr, "", ""},
      {nullptr, "home/p", ""},
      {"", nullptr, ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    // The null checks are needed because a null pointer cannot be appended to a std::string.
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(plat::sdl::data_home(c.xdg, c.home), c.found);
  }
}

TEST_F(Paths, WithoutAUsableHomeThereIsNoStorePathAndNothingIsMade) {
  const fs::path here = scratch("working");
  const fs::path before = fs::current_path();
  // The working folder is an empty one for the call, so a folder wrongly made from a relative path
  // would show up in it.
  fs::current_path(here);
  std::string path;
  {
    // The relative data home is passed over and the empty HOME offers no fallback. The inner block
    // ends both settings before the checks.
    const EnvSetting xdg("XDG_DATA_HOME", "relative");
    const EnvSetting home("HOME", "");
    path = plat::sdl::pref_path("spadetricks");
  }
  // The working folder belongs to the whole process, so it is put back before the checks and
  // before the scratch folder goes away.
  fs::current_path(before);
  EXPECT_EQ(path, "");
  EXPECT_TRUE(fs::is_empty(here)) << "nothing is made under the working folder";
}

}  // namespace
