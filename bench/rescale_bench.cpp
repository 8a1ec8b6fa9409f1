// Rescaling the 2000x1500 benchmark picture to 500x375 with each method, with the kernels Rescale
// picks on this machine and, for comparison, with the portable kernels that machines without
// AVX2 run. bench/peers/compare_rescale.sh sets these against libvips and ImageMagick.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "imaging/bitmap.h"
#include "imaging/rescale.h"
#include "imaging/rescale_passes.h"
#include "support/corpora.h"

namespace {

// Each side is a quarter of the 2000x1500 picture, so 2000/4 = 500 and 1500/4 = 375, and the 4:3
// shape is kept.
constexpr int kTargetWidth = 500;
constexpr int kTargetHeight = 375;

// Skips blanks and "#" comments between the fields of a PPM header.
void SkipBlanks(std::istream& in) {
  while (in) {
    const int c = in.peek();
    if (c == '#') {
      std::string comment;
      // Getline consumes the comment through its newline, so a comment always ends with its line.
      std::getline(in, comment);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      in.get();
    } else {
      return;
    }
  }
}

// Binary PPM (P6) with 8-bit samples: exactly what ImageMagick writes for a 24-bit picture.
quelda::Bitmap ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int maxValue = 0;
  in >> magic;
  SkipBlanks(in);
  in >> width;
  SkipBlanks(in);
  in >> height;
  SkipBlanks(in);
  in >> maxValue;
  // Only one byte is skipped, not SkipBlanks, because the first sample may itself be a byte such
  // as 0x20 that looks like a blank.
  in.get();  // the single blank before the samples
  // Anything but an 8-bit P6 with positive sides gives an empty bitmap, which callers test with
  // Empty().
  if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return {};
  quelda::Bitmap picture(width, height);
  // The bitmap's buffer is filled straight from the file; a file shorter than the buffer leaves
  // the stream failed and yields an empty bitmap.
  in.read(reinterpret_cast<char*>(picture.Data().data()),
          static_cast<std::streamsize>(picture.Data().size()));
  return in ? picture : quelda::Bitmap();
}

// Converts big.png once per run into a private temporary folder.
const quelda::Bitmap& BigPicture() {
  // A function-local static converts once per process on first use, and both benchmark families
  // share the result.
  static const quelda::Bitmap picture = [] {
    const auto inputs = quelda::test::BenchInputsDir();
    if (!inputs) {
      std::cerr << quelda::test::BenchInputsNotFound() << "\n";
      return quelda::Bitmap();
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quelda-rescale-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path ppm = folder / "big.ppm";
    const std::string command =
        "convert '" + (*inputs / "big.png").string() + "' '" + ppm.string() + "'";
    quelda::Bitmap result;
    if (std::system(command.c_str()) == 0) result = ReadPpm(ppm);
    // The folder is removed whether or not conversion worked, since the pixels are already in
    // memory.
    std::filesystem::remove_all(folder);
    if (result.Empty()) std::cerr << "could not convert big.png (ImageMagick missing?)\n";
    return result;
  }();
  return picture;
}

void RescaleBigPicture(benchmark::State& state, int method) {
  const quelda::Bitmap& source = BigPicture();
  if (source.Empty()) {
    // Skipping marks the run as failed, so the report shows this message instead of a time.
    state.SkipWithError("benchmark picture unavailable");
    return;
  }
  for (auto _ : state) {
    quelda::Bitmap result = quelda::Rescale(source, kTargetWidth, kTargetHeight, method);
    // This keeps the compiler from dropping a rescale whose result is otherwise unused.
    benchmark::DoNotOptimize(result.Data().data());
  }
}

void RescaleBigPicturePortable(benchmark::State& state, int method) {
  const quelda::Bitmap& source = BigPicture();
  if (source.Empty()) {
    state.SkipWithError("benchmark picture unavailable");
    return;
  }
  for (auto _ : state) {
    quelda::Bitmap result = quelda::rescale::RescaleWith(
        quelda::rescale::PassKernels::Portable, source, kTargetWidth, kTargetHeight, method);
    benchmark::DoNotOptimize(result.Data().data());
  }
}

// The array is indexed by method number, so its order must follow the numbering Rescale uses.
constexpr const char* kMethodNames[quelda::kRescaleMethodCount] = {
    "Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos", "Mitchell"};

}  // namespace

int main(int argc, char** argv) {
  for (int method = 0; method < quelda::kRescaleMethodCount; ++method) {
    const std::string name = std::string("Rescale2000x1500To500x375/") + kMethodNames[method];
    benchmark::RegisterBenchmark(name.c_str(), RescaleBigPicture, method)
        ->Unit(benchmark::kMillisecond);
  }
  for (int method = 0; method < quelda::kRescaleMethodCount; ++method) {
    const std::string name =
        std::string("Rescale2000x1500To500x375Portable/") + kMethodNames[method];
    benchmark::RegisterBenchmark(name.c_str(), RescaleBigPicturePortable, method)
        ->Unit(benchmark::kMillisecond);
  }
  // Benchmarks are registered before flags are parsed, so a filter such as
  // "Rescale2000x1500To500x375Portable/Lanczos" can select one by name.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
