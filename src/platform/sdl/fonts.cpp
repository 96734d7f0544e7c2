/*
 * Turns text into alpha coverage with SDL_ttf, from finding the font files to the finished pixels.
 * system_fonts() picks the files once, load() maps or reads their bytes, get() opens a face from
 * those bytes when text first needs it, and the two render methods pass white text through
 * coverage_of(). Open faces keep reading from the bytes in data_, so they must be closed before
 * these go or are replaced.
 */
#include "platform/sdl/fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#ifdef __unix__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/core/log.h"

namespace plat::sdl {

Fonts::File::~File() {
#ifdef __unix__
  if (mapped) munmap(mapped, size);
#endif
}

bool Fonts::File::open(const std::string& path) {
#ifdef __unix__
  if (mapped) munmap(mapped, size);
  // Forgotten at once, so that a failed open below does not leave the destructor to unmap the
  // range twice.
  mapped = nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    // mmap refuses a length of zero, and a mapping outlives the closing of its descriptor.
    void* m = fstat(fd, &st) == 0 && st.st_size > 0
                  ? mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
    ::close(fd);
    if (m != MAP_FAILED) {
      mapped = m;
      bytes = static_cast<const char*>(m);
      size = static_cast<std::size_t>(st.st_size);
      return true;
    }
  }
#endif
  // On Unix this is reached when mapping fails. The stream opens at its end, so tellg() gives the
  // length, or -1 on failure.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff length = in.tellg();
  if (length <= 0) return false;
  read.resize(static_cast<std::size_t>(length));
  in.seekg(0);
  if (!in.read(read.data(), length)) return false;
  bytes = read.data();
  size = read.size();
  return true;
}

Fonts::~Fonts() {
  // Faces go first: closing them needs SDL_ttf still up and their bytes still there, and data_ is
  // destroyed after this body.
  clear();
  if (ttf_) TTF_Quit();
}

namespace {

constexpr const char* kFaceNames[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// Why a file cannot serve as a face; empty when it can. A face that opens but measures no
// text (a cut-off file, say) is no use either. The file is mapped, not read: only the pages the
// check touches are loaded.
std::string unusable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(path, ec)) return "missing";
  if (!fs::is_regular_file(path, ec)) return "not a file";
  if (fs::file_size(path, ec) == 0) return "empty";
  Fonts::File file;
  if (!file.open(path)) return "unreadable";
  SDL_RWops* rw = SDL_RWFromConstMem(file.bytes, static_cast<int>(file.size));
  // Needs TTF_Init() to have run. The 1 hands rw to SDL_ttf to free.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
  int w = 0, h = 0;
  const bool measures = font && TTF_SizeUTF8(font, "Play", &w, &h) == 0 && w > 0 && h > 0;
  if (font) TTF_CloseFont(font);
  return measures ? "" : "not a font";
}

std::string joined(const std::vector<std::string>& folders) {
  std::string all;
  for (const std::string& f : folders) all += (all.empty() ? "" : ", ") + f;
  return all;
}

}  // namespace

std::vector<std::string> font_folders() {
  // Debian's and Ubuntu's, Fedora's, Arch's.
  std::vector<std::string> folders = {SPADE_FONT_DIR "/", "/usr/share/fonts/truetype/dejavu/",
                                      "/usr/share/fonts/dejavu-sans-fonts/", "/usr/share/fonts/TTF/"};
  // The built-in folder may equal a later one, and the first place in the order must win. With
  // /usr/share/fonts/TTF/ built in, the last entry goes and three remain.
  std::vector<std::string> unique;
  for (const std::string& f : folders)
    if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
  return unique;
}

FontChoice choose_fonts(const std::vector<std::string>& folders) {
  FontChoice choice;
  if (TTF_Init() != 0) {
    choice.note = std::string("no usable font: ") + TTF_GetError();
    return choice;
  }
  std::string found[2], first_failure[2];
  for (int face = 0; face < 2; ++face) {
    for (const std::string& folder : folders) {
      const std::string path = folder + kFaceNames[face];
      const std::string why = unusable(path);
      if (why.empty()) {
        found[face] = path;
        break;
      }
      // Keeps the first failure alone, so an empty one means that the first folder served.
      if (first_failure[face].empty()) first_failure[face] = path + " is " + why;
    }
  }
  // SDL_ttf counts its inits, so this ends the check's own use and leaves a loaded Fonts working.
  TTF_Quit();
  if (found[0].empty() && found[1].empty()) {
    choice.note = "no usable font: neither " + std::string(kFaceNames[0]) + " nor " + kFaceNames[1] + " in " +
                  joined(folders) + " (install fonts-dejavu-core)";
    return choice;
  }
  for (int face = 0; face < 2; ++face) {
    if (first_failure[face].empty()) continue;  // found where the game looks first
    std::string said = first_failure[face];
    if (found[face].empty()) {
      // One face was found, or the function would have returned above. With no bold file anywhere,
      // bold text takes the regular one, and the note ends with its path.
      found[face] = found[1 - face];
      said += ", and no other in " + joined(folders);
    }
    choice.note += (choice.note.empty() ? "" : "; ") + said + ": using " + found[face];
  }
  choice.files = {found[0], found[1]};
  return choice;
}

const FontChoice& system_fonts() {
  static const FontChoice choice = choose_fonts(font_folders());
  return choice;
}

bool Fonts::load(const plat::Log* log) {
  const FontChoice& choice = system_fonts();
  if (!choice.note.empty() && log) log->write(choice.note);
  if (!choice.usable()) {
    if (log) log->write("text is off");
    return false;
  }
  return load(choice.files, log);
}

bool Fonts::load(const FontFiles& files, const plat::Log* log) {
  // One TTF_Init() however often load runs, to match the single TTF_Quit() in the destructor.
  if (!ttf_) {
    if (TTF_Init() != 0) {
      if (log) log->write(std::string("text is off: ") + TTF_GetError());
      return false;
    }
    ttf_ = true;
  }
  // This replaces the bytes of an earlier load, so clear() must come before a second one.
  if (!data_[0].open(files.regular) || !data_[1].open(files.bold)) {
    if (log) log->write("text is off: cannot read " + files.regular + " or " + files.bold);
    return false;
  }
  ready_ = true;
  return true;
}

TTF_Font* Fonts::get(bool bold, int px) {
  if (!ready_ || px < 1) return nullptr;
  // One face a file, set to each size as it is asked for: an open face holds its own copy of the
  // font's layout tables, and what is made at a size is cached by the caller, so sizes change
  // only now and then.
  Open& open = open_[bold ? 1 : 0];
  if (!open.font) {
    const File& file = data_[bold ? 1 : 0];
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes, static_cast<int>(file.size));
    open.font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!open.font) return nullptr;
    TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
    open.px = px;
  }
  // With the regular face at 20, asking for 32 resizes it and returns the same pointer, so a font
  // held from the earlier call changes too. The size is noted after success, so a failed change is
  // tried again next time.
  if (open.px != px) {
    if (TTF_SetFontSize(open.font, px) != 0) return nullptr;
    open.px = px;
  }
  return open.font;
}

namespace {

// The coverage of text SDL_ttf made white: its alpha.
soft::TextCoverage coverage_of(SDL_Surface* s) {
  soft::TextCoverage c;
  // Takes over s and frees it, also when the conversion fails; a null s gives empty coverage.
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (!rgba) return c;
  c.w = rgba->w;
  c.h = rgba->h;
  c.a.resize(static_cast<std::size_t>(c.w) * c.h);
  for (int y = 0; y < c.h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    // Source rows may be padded, hence the pitch, while the coverage is packed. RGBA32 puts alpha
    // fourth in memory: with w 10, the pixel at x 2, y 1 reads byte 11 of its row and lands at
    // index 12.
    for (int x = 0; x < c.w; ++x) c.a[static_cast<std::size_t>(y) * c.w + x] = row[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  return c;
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

}  // namespace

soft::TextCoverage Fonts::render(const std::string& utf8, bool bold, int px) {
  TTF_Font* font = get(bold, px);
  if (!font || utf8.empty()) return {};
  return coverage_of(TTF_RenderUTF8_Blended(font, utf8.c_str(), kWhite));
}

soft::TextCoverage Fonts::render_lines(const std::string& utf8, bool bold, int px, plat::Align align) {
  TTF_Font* font = get(bold, px);
  if (!font || utf8.empty()) return {};
  TTF_SetFontWrappedAlign(font, align == plat::Align::left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == plat::Align::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
  // A wrap width of 0 breaks lines at newlines only.
  return coverage_of(TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), kWhite, 0));
}

void Fonts::clear() {
  // Resetting each entry keeps a second clear(), as from the destructor, from closing a face
  // twice. The bytes and ready_ stay, so the next get() opens the face again.
  for (Open& open : open_) {
    if (open.font) TTF_CloseFont(open.font);
    open = {};
  }
  soft::Fonts::clear();
}

}  // namespace plat::sdl
