/*
 * Helpers for the GIF codec tests: reading and writing whole files, running a shell command and
 * collecting its output, a temporary folder removed with its object, a seeded many-coloured
 * picture, and a peak signal-to-noise measure for comparing two pictures.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "imaging/bitmap.h"
#include "support/corpora.h"

// Helpers shared by the GIF codec tests: files, external decoders and test pictures.
namespace quelda::gif_test {

// The configured corpora path, resolved whether or not the folder exists.
inline const std::filesystem::path kCorpora = test::CorporaSetting();

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// True when the shell finds a convert command; any output is discarded.
inline bool HaveImageMagick() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

// Standard output of a shell command, or nothing when it fails.
inline std::optional<std::vector<std::uint8_t>> RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::vector<std::uint8_t> output;
  std::uint8_t buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.insert(output.end(), buffer, buffer + got);
  // Any non-zero exit status discards all output read so far, while a successful command that
  // prints nothing gives an empty vector.
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

// A temporary folder removed with the object.
class TempFolder {
 public:
  TempFolder() {
    // The folder name carries one random number, so two objects are unlikely to share a folder.
    path_ = std::filesystem::temp_directory_path() /
            ("quelda-gif-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A photograph stand-in: smooth gradients with noise, so it has thousands of colours.
inline Bitmap PhotoLikeBitmap(int width, int height, unsigned seed) {
  Bitmap bitmap(width, height);
  // A fixed seed gives the same picture on every run.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-4, 4);
  auto channel = [&](double value) {
    // Truncates, adds noise in -4..4, then clamps: 253.9 becomes 253, and noise of +4 would give
    // 257, clamped to 255.
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + noise(random), 0, 255));
  };
  // Red ramps with x and blue with y, while green swings around 127.5 by up to 120, from 7.5 to
  // 247.5 before noise.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(x, y,
                      MakeColorRef(channel(255.0 * x / width),
                                   channel(127.5 + 120 * std::sin(x * 0.05 + y * 0.03)),
                                   channel(255.0 * y / height)));
  return bitmap;
}

// Compares the raw data byte by byte, so both bitmaps must have the same size and layout.
inline double Psnr(const Bitmap& a, const Bitmap& b) {
  double squared_error = 0;
  for (std::size_t i = 0; i < a.Data().size(); ++i) {
    const double d = static_cast<double>(a.Data()[i]) - static_cast<double>(b.Data()[i]);
    squared_error += d * d;
  }
  const double mse = squared_error / static_cast<double>(a.Data().size());
  // Identical pictures give 99 in place of an infinite ratio; a mean squared error of 1 gives
  // 10·log10(65025), about 48.1.
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace quelda::gif_test
