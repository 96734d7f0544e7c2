/*
 * Works out two places on disk: the preferences file, from environment variables, and the assets
 * folder, from the program's own location. pref_path builds on data_home and can have make_folders
 * create the folder first; find_assets passes SDL's base path to find_assets_from. Either way, an
 * empty string means failure.
 */
#include "platform/sdl/paths.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace plat::sdl {

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

// Makes each missing folder of path, readable by the user alone. Empty when path is a folder then.
std::string make_folders(const std::filesystem::path& path) {
  std::filesystem::path so_far;
  for (const auto& part : path) {
    so_far /= part;
    // EEXIST is expected for the leading parts, such as "/" and "/home", so it does not stop the
    // walk.
    if (::mkdir(so_far.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  struct stat info {};
  // mkdir also gives EEXIST for a plain file, so only this check tells whether the path ended up a
  // folder.
  if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
  return S_ISDIR(info.st_mode) ? std::string() : std::string("a file has that name");
}

}  // namespace

std::string data_home(const char* xdg_data_home, const char* home) {
  if (absolute(xdg_data_home)) return xdg_data_home;
  if (absolute(home)) return (std::filesystem::path(home) / ".local" / "share").string();
  return {};
}

std::string data_home() { return data_home(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string pref_path(const std::string& app, bool make, std::string* why) {
  const std::string base = data_home();
  // *why stays untouched here; only a failed make_folders sets it.
  if (base.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(base) / app;
  if (make) {
    if (const std::string problem = make_folders(folder); !problem.empty()) {
      if (why) *why = "the folder " + folder.string() + " cannot be made (" + problem + ")";
      return {};
    }
  }
  return (folder / "prefs.sqlite").string();
}

std::string find_assets_from(const std::string& base) {
  namespace fs = std::filesystem;
  const char* candidates[] = {"assets/", "../share/spadetricks/", "../assets/", "../../assets/"};
  // The first match wins, so the order matters.
  for (const char* c : candidates) {
    const fs::path dir = fs::path(base) / c;
    std::error_code ec;
    // The sounds are what the game ships; a folder without them is someone else's.
    if (!fs::is_regular_file(dir / "sounds" / "tap.wav", ec)) continue;
    std::string found = fs::weakly_canonical(dir, ec).string();
    if (found.empty() || found.back() != '/') found += '/';
    return found;
  }
  return {};
}

std::string find_assets() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string found = find_assets_from(base);
  // SDL2 leaves freeing this string to the caller; found holds its own text.
  SDL_free(base);
  return found;
}

}  // namespace plat::sdl
