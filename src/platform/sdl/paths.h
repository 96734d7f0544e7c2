#pragma once
// Where the desktop game keeps its preferences and finds its assets.
#include <string>

namespace plat::sdl {

// The user's data folder by the base directory rules: XDG_DATA_HOME when it is an absolute path,
// else HOME's ".local/share" when HOME is one; a relative or empty value is ignored. Empty when
// neither gives one.
std::string data_home(const char* xdg_data_home, const char* home);
std::string data_home();

// The game's own store file in that folder, "<data home>/<app>/prefs.sqlite". With make, the
// game's folder is made when missing (readable by the user alone). Empty when there is no data
// folder, or when the game's folder cannot be made (the reason in *why).
std::string pref_path(const std::string& app, bool make = true, std::string* why = nullptr);

// The assets folder, found from the running program's own location: "assets/" beside it, an
// installed copy's "../share/spadetricks/", or, in a build tree, "assets/" one or two
// folders up. Ends with a slash; empty when none holds the sounds.
std::string find_assets();

// Same search from a given folder (ending with a slash), for tests.
std::string find_assets_from(const std::string& base);

}  // namespace plat::sdl
