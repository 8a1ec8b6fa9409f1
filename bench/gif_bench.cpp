// GIF encoding (palette cut from the histogram and refined by k-means, nearest-colour mapping,
// LZW) and decoding of the shared 1000x600 card picture, to set beside the peers' figures.
//
// Extra flags, read before Google Benchmark's own:
//   --input_dir=DIR   take card1000.ppm and card1000.gif (the file the decoders are timed on) from
//                     DIR instead of converting the shared PNG; bench/peers/compare_gif_bmp.sh
//                     prepares them so that every program reads the same files.
//   --write_gif=PATH  write our GIF of card1000 to PATH (for the PSNR figure) and run nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"
#include "codecs/gif_lzw.h"
#include "support/corpora.h"

namespace {

namespace fs = std::filesystem;

constexpr char kInputDirFlag[] = "--input_dir=";
constexpr char kWriteGifFlag[] = "--write_gif=";

fs::path& InputDir() {
  static fs::path dir;
  return dir;
}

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

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shared picture: from --input_dir, else converted once per run into a temporary folder.
const quelda::Bitmap* Card1000() {
  static const std::optional<quelda::Bitmap> card = []() -> std::optional<quelda::Bitmap> {
    if (!InputDir().empty()) return ReadPpm(InputDir() / "card1000.ppm");
    const auto inputs = quelda::test::BenchInputsDir();
    if (!inputs) {
      std::fprintf(stderr, "%s\n", quelda::test::BenchInputsNotFound().c_str());
      return std::nullopt;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("quelda-gif-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path ppm = folder / "card1000.ppm";
    const std::string command =
        "convert '" + (*inputs / "card1000.png").string() + "' '" + ppm.string() + "'";
    std::optional<quelda::Bitmap> bitmap;
    if (std::system(command.c_str()) == 0) bitmap = ReadPpm(ppm);
    fs::remove_all(folder);
    return bitmap;
  }();
  return card ? &*card : nullptr;
}

// The palette indices of a GIF written by EncodeGif: one image right after the global table.
std::vector<std::uint8_t> IndicesOfOwnGif(const std::vector<std::uint8_t>& gif, int& code_size) {
  constexpr std::size_t kHeaderSize = 13, kImageDescriptorSize = 10;
  const std::size_t table = std::size_t{3} << ((gif.at(10) & 0x07) + 1);
  std::size_t at = kHeaderSize + table + kImageDescriptorSize;
  code_size = gif.at(at++);
  std::vector<std::uint8_t> data;
  while (gif.at(at) != 0) {
    const std::size_t size = gif[at++];
    data.insert(data.end(), gif.begin() + static_cast<std::ptrdiff_t>(at),
                gif.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  const int width = gif[6] | (gif[7] << 8), height = gif[8] | (gif[9] << 8);
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  quelda::DecodeGifLzw(data, code_size, 256, indices);
  return indices;
}

#define REQUIRE_CARD(card)                                                 \
  if ((card) == nullptr) {                                                 \
    state.SkipWithError("could not read card1000 (ImageMagick missing?)"); \
    return;                                                                \
  }

void BM_GifQuantiseEncode_Card1000(benchmark::State& state) {
  const quelda::Bitmap* card = Card1000();
  REQUIRE_CARD(card);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> gif = quelda::EncodeGif(*card);
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["gif_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GifQuantiseEncode_Card1000)->Unit(benchmark::kMillisecond);

// The LZW stage alone, on the indices our own reduction gives the card.
void BM_GifLzwEncode_Card1000(benchmark::State& state) {
  const quelda::Bitmap* card = Card1000();
  REQUIRE_CARD(card);
  int code_size = 0;
  const std::vector<std::uint8_t> indices = IndicesOfOwnGif(quelda::EncodeGif(*card), code_size);
  for (auto _ : state) {
    const std::vector<std::uint8_t> codes = quelda::EncodeGifLzw(indices, code_size);
    benchmark::DoNotOptimize(codes.data());
  }
}
BENCHMARK(BM_GifLzwEncode_Card1000)->Unit(benchmark::kMillisecond);

// Decoding to RGB: the prepared card1000.gif when given (the peers decode the same file), else
// our own encoding of the card.
void BM_GifDecode_Card1000(benchmark::State& state) {
  const quelda::Bitmap* card = Card1000();
  REQUIRE_CARD(card);
  const std::vector<std::uint8_t> gif =
      InputDir().empty() ? quelda::EncodeGif(*card) : ReadBytes(InputDir() / "card1000.gif");
  if (!quelda::DecodeGif(gif)) {
    state.SkipWithError("card1000.gif does not decode");
    return;
  }
  for (auto _ : state) {
    const quelda::GifDecodeResult result = quelda::DecodeGif(gif);
    benchmark::DoNotOptimize(result.bitmap->Data().data());
  }
}
BENCHMARK(BM_GifDecode_Card1000)->Unit(benchmark::kMillisecond);

// Takes our own flags out of argv; returns the --write_gif path, if any.
std::string TakeOwnFlags(int& argc, char** argv) {
  std::string write_gif;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kInputDirFlag, std::strlen(kInputDirFlag)) == 0)
      InputDir() = argv[i] + std::strlen(kInputDirFlag);
    else if (std::strncmp(argv[i], kWriteGifFlag, std::strlen(kWriteGifFlag)) == 0)
      write_gif = argv[i] + std::strlen(kWriteGifFlag);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  return write_gif;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string write_gif = TakeOwnFlags(argc, argv);
  if (!write_gif.empty()) {
    const quelda::Bitmap* card = Card1000();
    if (card == nullptr) return 1;
    const std::vector<std::uint8_t> gif = quelda::EncodeGif(*card);
    std::ofstream out(write_gif, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    return out ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
