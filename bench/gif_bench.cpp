// GIF encoding (octree reduction, nearest-colour mapping, LZW) and decoding of the shared
// 1000x600 card picture, to set beside the peers' figures on the same machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "document/gif_decoder.h"
#include "document/gif_encoder.h"

namespace {

namespace fs = std::filesystem;

// Reads a binary PPM (P6, maximum 255) as ImageMagick writes it.
std::optional<quelda::Bitmap> ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return std::nullopt;
  quelda::Bitmap bitmap(width, height);
  in.read(reinterpret_cast<char*>(bitmap.Data().data()),
          static_cast<std::streamsize>(bitmap.Data().size()));
  if (!in) return std::nullopt;
  return bitmap;
}

// The shared picture, converted once per run into a temporary folder.
const quelda::Bitmap* Card1000() {
  static const std::optional<quelda::Bitmap> card = [] {
    const fs::path folder =
        fs::temp_directory_path() / ("quelda-gif-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path ppm = folder / "card1000.ppm";
    const std::string command = "convert '" + std::string(QUELDA_SHARED_DIR) +
                                "/bench/card1000.png' '" + ppm.string() + "'";
    std::optional<quelda::Bitmap> bitmap;
    if (std::system(command.c_str()) == 0) bitmap = ReadPpm(ppm);
    fs::remove_all(folder);
    return bitmap;
  }();
  return card ? &*card : nullptr;
}

void BM_GifQuantiseEncode_Card1000(benchmark::State& state) {
  const quelda::Bitmap* card = Card1000();
  if (card == nullptr) {
    state.SkipWithError("could not convert card1000.png (ImageMagick missing?)");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> gif = quelda::EncodeGif(*card);
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["gif_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifQuantiseEncode_Card1000)->Unit(benchmark::kMillisecond);

void BM_GifDecode_Card1000(benchmark::State& state) {
  const quelda::Bitmap* card = Card1000();
  if (card == nullptr) {
    state.SkipWithError("could not convert card1000.png (ImageMagick missing?)");
    return;
  }
  const std::vector<std::uint8_t> gif = quelda::EncodeGif(*card);
  for (auto _ : state) {
    const quelda::GifDecodeResult result = quelda::DecodeGif(gif);
    benchmark::DoNotOptimize(result.bitmap->Data().data());
  }
}
BENCHMARK(BM_GifDecode_Card1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
