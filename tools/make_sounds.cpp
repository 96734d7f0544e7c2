// Writes the game's twelve sound effects as 44.1 kHz 16-bit mono WAV files, synthesised (sounds.cpp)
// so that the build needs no recorded audio. Usage: make_sounds <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sounds.h"

namespace {

using Samples = std::vector<double>;

// Both lengths in the header come from s.size(), so the file is written straight through with no
// going back to patch them.
bool write_wav(const std::filesystem::path& path, const Samples& s) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // WAV numbers are little-endian; sending the low byte first gives that order whatever the host's
  // own.
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
  };
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(s.size() * 2);
  out.write("RIFF", 4);
  // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk's
  // head, then the samples.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  const auto rate = static_cast<std::uint32_t>(sounds::sample_rate());
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  // Without the clamp, a value past full scale would wrap when narrowed to 16 bits. 1.0 becomes
  // 32767 and -1.0 becomes -32767.
  for (double v : s) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <output folder>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // Passing ec stops a filesystem error from throwing; a folder that is still missing makes
  // write_wav fail below.
  std::filesystem::create_directories(dir, ec);
  for (const std::string& name : sounds::names()) {
    const auto path = dir / (name + ".wav");
    if (!write_wav(path, sounds::synthesise(name))) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
