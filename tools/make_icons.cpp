// Paints the icons with the game's own art: the desktop's at each size the icon theme asks for,
//   make_icons <output folder> SIZE...       writes <output>/<SIZE>x<SIZE>/apps/spadetricks.png;
// or the web app's,
//   make_icons --web <output folder>         writes icon-192.png, icon-512.png and icon-maskable-512.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/fonts.h"
#include "platform/soft/art.h"

namespace {

bool save(const plat::soft::Surface& icon, const std::string& file) {
  SDL_Surface* view = icon ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels()), icon.width(),
                                                                icon.height(), 32, icon.pitch() * 4,
                                                                SDL_PIXELFORMAT_ARGB8888)
                           : nullptr;
  const bool ok = view && IMG_SavePNG(view, file.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "make_icons: cannot write %s: %s\n", file.c_str(), SDL_GetError());
  if (view) SDL_FreeSurface(view);
  return ok;
}

// The icon laid on the table's green to the edges, within the middle circle of 80% that a
// maskable icon keeps whatever shape the system cuts it to.
plat::soft::Surface maskable(int size, plat::soft::Fonts& fonts) {
  const int inner = size * 66 / 100, at = (size - inner) / 2;
  const plat::soft::Surface card = plat::soft::paint_icon(inner, fonts);
  plat::soft::Surface out(size, size);
  if (!out || !card) return {};
  constexpr std::uint32_t kGreen = 0xFF1E6B3Au;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) out.row(y)[x] = kGreen;
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const std::uint32_t p = card.row(y)[x], a = p >> 24;
      std::uint32_t& d = out.row(y + at)[x + at];
      std::uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((((p >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
      d = mixed;
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons OUT_DIR SIZE... | make_icons --web OUT_DIR\n");
    return 2;
  }
  plat::Log log;
  log.to_stderr();
  plat::sdl::Fonts fonts;
  if (!fonts.load(&log)) return 1;
  if (std::string(argv[1]) == "--web") {
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    const bool ok = save(plat::soft::paint_icon(192, fonts), (dir / "icon-192.png").string()) &&
                    save(plat::soft::paint_icon(512, fonts), (dir / "icon-512.png").string()) &&
                    save(maskable(512, fonts), (dir / "icon-maskable-512.png").string());
    return ok ? 0 : 1;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "make_icons: bad size %s\n", argv[i]);
      return 2;
    }
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
    std::filesystem::create_directories(dir);
    if (!save(plat::soft::paint_icon(size, fonts), (dir / "spadetricks.png").string())) return 1;
  }
  return 0;
}
