#pragma once
// Where the desktop game keeps its preferences and finds its assets.
#include <string>

namespace plat::sdl {

// The user's preference store file: the platform's per-user data folder for the game (created
// when missing) + "prefs.sqlite". Empty when the platform gives no such folder.
std::string pref_path(const std::string& org, const std::string& app);

// The assets folder, found from the running program's own location: "assets/" beside it, an
// installed copy's "../share/spadetricks/", or, in a build tree, "assets/" one or two
// folders up. Ends with a slash; empty when none holds the sounds.
std::string find_assets();

// Same search from a given folder (ending with a slash), for tests.
std::string find_assets_from(const std::string& base);

}  // namespace plat::sdl
