// The software copies a frame is made of, on a 1280x720 raster: a card (120x170, soft transparent
// corners) blended pixel for pixel, tinted, stretched, turned and laid on its side, opaque art
// copied, a box blended.
// Each reports s_per_pixel over the pixels it covers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/soft/blit.h"

namespace {

using plat::soft::Bitmap;
using plat::soft::Paint;
using plat::soft::Raster;

constexpr int kCardW = 120, kCardH = 170, kCorner = 9;

// A white card with a grey rim and a red centre, its corners rounded with an anti-aliased edge.
std::vector<std::uint32_t> card_pixels() {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(kCardW) * kCardH);
  for (int y = 0; y < kCardH; ++y) {
    for (int x = 0; x < kCardW; ++x) {
      const float cx = x < kCorner ? kCorner - (x + 0.5f) : x >= kCardW - kCorner ? (x + 0.5f) - (kCardW - kCorner) : 0;
      const float cy = y < kCorner ? kCorner - (y + 0.5f) : y >= kCardH - kCorner ? (y + 0.5f) - (kCardH - kCorner) : 0;
      float cover = kCorner + 0.5f - __builtin_sqrtf(cx * cx + cy * cy);
      cover = cover < 0 ? 0 : cover > 1 ? 1 : cover;
      const auto a = static_cast<std::uint32_t>(cover * 255 + 0.5f);
      const bool rim = x < 2 || y < 2 || x >= kCardW - 2 || y >= kCardH - 2;
      const bool centre = x > 40 && x < 80 && y > 60 && y < 110;
      const std::uint32_t rgb = rim ? 0x808080u : centre ? 0xD02020u : 0xFFFFFFu;
      px[static_cast<std::size_t>(y) * kCardW + x] = a << 24 | rgb;
    }
  }
  return px;
}

struct Scene {
  std::vector<std::uint32_t> screen = std::vector<std::uint32_t>(1280 * 720, 0xFF1E6B3Au);
  std::vector<std::uint32_t> card = card_pixels();
  std::vector<std::uint32_t> felt = std::vector<std::uint32_t>(kCardW * kCardH, 0xFF2A7F4Cu);
  std::vector<std::uint32_t> glass = std::vector<std::uint32_t>(kCardW * kCardH, 0x80F0E0D0u);
  Raster raster;
  Bitmap art, opaque, soft;
  Scene() {
    raster.pixels = screen.data();
    raster.pitch = raster.width = 1280;
    raster.height = 720;
    raster.set_clip(nullptr);
    art = Bitmap{card.data(), kCardW, kCardW, kCardH, false};
    opaque = Bitmap{felt.data(), kCardW, kCardW, kCardH, true};
    soft = Bitmap{glass.data(), kCardW, kCardW, kCardH, false};
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

// Runs `draw` on the scene and reports the time per pixel over the `pixels` it covers.
template <class Draw>
void measure(benchmark::State& state, double pixels, Draw draw) {
  Scene& s = scene();
  for (auto _ : state) {
    draw(s);
    benchmark::ClobberMemory();
  }
  state.counters["s_per_pixel"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

constexpr double kCardArea = kCardW * kCardH;
const plat::soft::FRect kAtCard{300, 200, kCardW, kCardH};

void UnscaledBlend(benchmark::State& state) {
  measure(state, kCardArea,
          [](Scene& s) { plat::soft::blit(s.raster, s.art, plat::soft::FRect{300.2f, 200.7f, kCardW, kCardH}, Paint{}); });
}
BENCHMARK(UnscaledBlend);

void UnscaledTinted(benchmark::State& state) {
  measure(state, kCardArea,
          [](Scene& s) { plat::soft::blit(s.raster, s.art, kAtCard, Paint{200, 200, 255, 180, true}); });
}
BENCHMARK(UnscaledTinted);

// Half-transparent everywhere: every pixel takes the blend's sums.
void UnscaledSoft(benchmark::State& state) {
  measure(state, kCardArea, [](Scene& s) { plat::soft::blit(s.raster, s.soft, kAtCard, Paint{}); });
}
BENCHMARK(UnscaledSoft);

void OpaqueCopy(benchmark::State& state) {
  measure(state, kCardArea, [](Scene& s) { plat::soft::blit(s.raster, s.opaque, kAtCard, Paint{}); });
}
BENCHMARK(OpaqueCopy);

void ScaledBlend(benchmark::State& state) {
  static const plat::soft::FRect dst{300.3f, 200.6f, kCardW * 1.3f, kCardH * 1.3f};
  measure(state, static_cast<double>(dst.w) * dst.h, [](Scene& s) { plat::soft::blit(s.raster, s.art, dst, Paint{}); });
}
BENCHMARK(ScaledBlend);

void Turned37(benchmark::State& state) {
  measure(state, kCardArea, [](Scene& s) {
    plat::soft::blit_turned(s.raster, s.art, kAtCard, 37.0, plat::soft::FPoint{kCardW / 2.0f, kCardH / 2.0f}, false, false,
                           Paint{});
  });
}
BENCHMARK(Turned37);

// A card on its side, as at the seats left and right.
void Turned90(benchmark::State& state) {
  measure(state, kCardArea, [](Scene& s) {
    plat::soft::blit_turned(s.raster, s.art, kAtCard, 90.0, plat::soft::FPoint{kCardW / 2.0f, kCardH / 2.0f}, false, false,
                           Paint{});
  });
}
BENCHMARK(Turned90);

void FillBlend(benchmark::State& state) {
  measure(state, 400.0 * 300.0,
          [](Scene& s) { plat::soft::fill(s.raster, plat::soft::Rect{200, 100, 400, 300}, 0, 0, 0, 128, true); });
}
BENCHMARK(FillBlend);

}  // namespace

BENCHMARK_MAIN();
