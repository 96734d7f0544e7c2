// Paints the desktop icon with the game's own art at each size the icon theme asks for:
//   make_icons <output folder> SIZE...
// writes <output>/<SIZE>x<SIZE>/apps/spadetricks.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/fonts.h"
#include "platform/soft/art.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR SIZE...\n");
    return 2;
  }
  plat::Log log;
  log.to_stderr();
  plat::sdl::Fonts fonts;
  if (!fonts.load(&log)) return 1;
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "make_icons: bad size %s\n", argv[i]);
      return 2;
    }
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
    std::filesystem::create_directories(dir);
    plat::soft::Surface icon = plat::soft::paint_icon(size, fonts);
    SDL_Surface* view = icon ? SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels(), size, size, 32, icon.pitch() * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888)
                             : nullptr;
    const std::string file = (dir / "spadetricks.png").string();
    if (!view || IMG_SavePNG(view, file.c_str()) != 0) {
      std::fprintf(stderr, "make_icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
      return 1;
    }
    SDL_FreeSurface(view);
  }
  return 0;
}
