// BMP reading and writing at the size of an exported card (1000x600, 24 bits per pixel), the
// format Pillow writes for the same picture in the shared peer benchmark.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "codecs/bmp_codec.h"

namespace {

constexpr int kCardWidth = 1000;
constexpr int kCardHeight = 600;

// A gradient with a noisy band, so the bytes vary like a card with a photo on it.
quelda::Bitmap CardLikePicture() {
  quelda::Bitmap bitmap(kCardWidth, kCardHeight);
  std::uint32_t noise = 12345;
  for (int y = 0; y < kCardHeight; ++y) {
    std::uint8_t* row = bitmap.Row(y);
    for (int x = 0; x < kCardWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      const bool photo = x > 600 && y > 100 && y < 500;
      row[x * 3] = static_cast<std::uint8_t>(photo ? noise >> 24 : x / 4);
      row[x * 3 + 1] = static_cast<std::uint8_t>(photo ? noise >> 16 : y / 3);
      row[x * 3 + 2] = static_cast<std::uint8_t>(photo ? noise >> 8 : 128);
    }
  }
  return bitmap;
}

void BM_DecodeBmp24(benchmark::State& state) {
  const std::vector<std::uint8_t> file = quelda::EncodeBmp(CardLikePicture());
  for (auto _ : state) {
    quelda::BmpDecodeResult result = quelda::DecodeBmp(file);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_DecodeBmp24)->Unit(benchmark::kMillisecond);

void BM_EncodeBmp24(benchmark::State& state) {
  const quelda::Bitmap picture = CardLikePicture();
  for (auto _ : state) {
    std::vector<std::uint8_t> file = quelda::EncodeBmp(picture);
    benchmark::DoNotOptimize(file);
  }
  state.SetBytesProcessed(state.iterations() * kCardWidth * kCardHeight * 3);
}
BENCHMARK(BM_EncodeBmp24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
