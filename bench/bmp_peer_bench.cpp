// BMP decoding of the very file the peers decode in bench/peers/compare_gif_bmp.sh: the shared
// card picture as ImageMagick writes it (1000x600, 24 bits per pixel).
//
// Extra flag, read before Google Benchmark's own:
//   --input_dir=DIR   the folder holding card1000.bmp; without it, the shared PNG is converted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs/bmp_codec.h"
#include "support/corpora.h"

namespace {

namespace fs = std::filesystem;

constexpr char kInputDirFlag[] = "--input_dir=";

fs::path& InputDir() {
  static fs::path dir;
  return dir;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t>& Card1000Bmp() {
  static const std::vector<std::uint8_t> file = [] {
    if (!InputDir().empty()) return ReadBytes(InputDir() / "card1000.bmp");
    const auto inputs = quelda::test::BenchInputsDir();
    if (!inputs) {
      std::fprintf(stderr, "%s\n", quelda::test::BenchInputsNotFound().c_str());
      return std::vector<std::uint8_t>();
    }
    const fs::path folder =
        fs::temp_directory_path() / ("quelda-bmp-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path bmp = folder / "card1000.bmp";
    const std::string command =
        "convert '" + (*inputs / "card1000.png").string() + "' '" + bmp.string() + "'";
    std::vector<std::uint8_t> bytes;
    if (std::system(command.c_str()) == 0) bytes = ReadBytes(bmp);
    fs::remove_all(folder);
    return bytes;
  }();
  return file;
}

void BM_BmpDecode_Card1000(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = Card1000Bmp();
  if (!quelda::DecodeBmp(file)) {
    state.SkipWithError("card1000.bmp missing or not decodable");
    return;
  }
  for (auto _ : state) {
    const quelda::BmpDecodeResult result = quelda::DecodeBmp(file);
    benchmark::DoNotOptimize(result.bitmap->Data().data());
  }
}
BENCHMARK(BM_BmpDecode_Card1000)->Unit(benchmark::kMillisecond);

// Takes --input_dir out of argv before Google Benchmark sees it.
void TakeInputDir(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kInputDirFlag, std::strlen(kInputDirFlag)) == 0)
      InputDir() = argv[i] + std::strlen(kInputDirFlag);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  TakeInputDir(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
