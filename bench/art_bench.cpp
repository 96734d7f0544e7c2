// The art the desktop paints for itself, one picture per iteration, at the sizes the main menu and
// the table show at 1280x720 (about 70 pixels a world unit).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/fonts.h"
#include "platform/soft/art.h"
#include "platform/sdl/paths.h"

namespace {

constexpr float kUnit = 70;

plat::sdl::Fonts& fonts() {
  static plat::sdl::Fonts* f = [] {
    auto* made = new plat::sdl::Fonts;
    if (!made->load(nullptr)) {
      std::fprintf(stderr, "art_bench: no fonts\n");
      std::exit(1);
    }
    return made;
  }();
  return *f;
}

void shape(benchmark::State& state, const char* name, int w, int h) {
  for (auto _ : state) {
    plat::soft::Art a = plat::soft::paint_shape(name, w, h, kUnit);
    benchmark::DoNotOptimize(a.body.pixels());
  }
}

void picture(benchmark::State& state, const std::string& name, int w, int h) {
  plat::sdl::Fonts& f = fonts();
  // The glyph masks the fonts keep are made once, as in the game.
  plat::soft::Art warm = plat::soft::paint_picture(name, w, h, kUnit, f);
  for (auto _ : state) {
    plat::soft::Art a = plat::soft::paint_picture(name, w, h, kUnit, f);
    benchmark::DoNotOptimize(a.body.pixels());
  }
}

void Panel(benchmark::State& state) { shape(state, "panel", 600, 400); }
void Button(benchmark::State& state) { shape(state, "button", 230, 40); }
void Face(benchmark::State& state) { picture(state, "face:7", 98, 136); }      // the nine of clubs
void CourtFace(benchmark::State& state) { picture(state, "face:50", 98, 136); }  // the king of spades
void Back(benchmark::State& state) { picture(state, "back", 98, 136); }

// A face at a new size every time, as a card thrown to the trick shrinks: nothing kept helps.
void FaceEachSize(benchmark::State& state) {
  plat::sdl::Fonts& f = fonts();
  int step = 0;
  for (auto _ : state) {
    const int w = 90 + step % 32;
    ++step;
    plat::soft::Art a = plat::soft::paint_picture("face:7", w, w * 136 / 98, kUnit, f);
    benchmark::DoNotOptimize(a.body.pixels());
  }
}

void Cloth(benchmark::State& state) {
  constexpr int kW = 1280, kH = 720;
  std::vector<std::uint32_t> px(kW * kH);
  for (auto _ : state) {
    plat::soft::paint_felt(px.data(), kW * 4, kW, kH);
    benchmark::DoNotOptimize(px.data());
  }
}

void ClothPart(benchmark::State& state) {
  constexpr int kW = 200, kH = 150;
  std::vector<std::uint32_t> px(kW * kH);
  for (auto _ : state) {
    // Off the steps of the shading and across the marked line.
    plat::soft::paint_felt_part(px.data(), kW * 4, 1280, 720, 203, 77, kW, kH);
    benchmark::DoNotOptimize(px.data());
  }
}

BENCHMARK(Panel)->Unit(benchmark::kMicrosecond);
BENCHMARK(Button)->Unit(benchmark::kMicrosecond);
BENCHMARK(Face)->Unit(benchmark::kMicrosecond);
BENCHMARK(FaceEachSize)->Unit(benchmark::kMicrosecond);
BENCHMARK(CourtFace)->Unit(benchmark::kMicrosecond);
BENCHMARK(Back)->Unit(benchmark::kMicrosecond);
BENCHMARK(Cloth)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClothPart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
