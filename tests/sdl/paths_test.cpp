// Where the desktop game looks for its assets and keeps its preferences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/paths.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

void make_assets(const fs::path& dir) {
  fs::create_directories(dir / "sounds");
  std::ofstream(dir / "sounds" / "tap.wav") << "sound";
}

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
  EXPECT_EQ(plat::sdl::find_assets_from(beside.string() + "/"), (beside / "assets").string() + "/");

  const fs::path prefix = scratch("installed");
  fs::create_directories(prefix / "bin");
  make_assets(prefix / "share" / "spadetricks");
  EXPECT_EQ(plat::sdl::find_assets_from((prefix / "bin").string() + "/"),
            (prefix / "share" / "spadetricks").string() + "/");
}

TEST_F(Paths, AFolderWithoutTheSoundsIsNotTakenForTheAssets) {
  const fs::path dir = scratch("nosounds");
  fs::create_directories(dir / "bin" / "assets" / "fonts");
  std::ofstream(dir / "bin" / "assets" / "fonts" / "DejaVuSans.ttf") << "font";
  EXPECT_EQ(plat::sdl::find_assets_from((dir / "bin").string() + "/"), "");
}

TEST_F(Paths, ThePreferenceFileLiesInTheUsersDataFolderWhichIsMadeForIt) {
  const fs::path data = scratch("data");
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  const std::string path = plat::sdl::pref_path("", "spadetricks");
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(path, (data / "spadetricks" / "prefs.sqlite").string());
  EXPECT_TRUE(fs::is_directory(data / "spadetricks"));
}

}  // namespace
