#include "platform/sdl/paths.h"

#include <SDL.h>

#include <filesystem>

namespace plat::sdl {

std::string pref_path(const std::string& org, const std::string& app) {
  char* dir = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!dir) return {};
  std::string path = std::string(dir) + "prefs.sqlite";
  SDL_free(dir);
  return path;
}

std::string find_assets_from(const std::string& base) {
  namespace fs = std::filesystem;
  const char* candidates[] = {"assets/", "../share/spadetricks/", "../assets/", "../../assets/"};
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
  SDL_free(base);
  return found;
}

}  // namespace plat::sdl
