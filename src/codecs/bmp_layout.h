#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quelda {

// Limits of the BMP reader. Uncompressed pixel rows must be present in the file, but a few bytes
// of run-length data can describe a picture of any size, so the side and area are capped as well.
constexpr std::int64_t kMaxBmpSide = 65535;
constexpr std::int64_t kMaxBmpPixels = std::int64_t{1} << 26;  // about 200 MB as RGB
constexpr int kMaxBmpPaletteSize = 256;

enum class BmpEncoding { kRgb, kRle8, kRle4, kBitFields };

// Where the pixels of a BMP file are and how to turn them into colours: everything the headers
// say, checked against the file's size, so that the pixel decoders trust it without re-checking.
struct BmpLayout {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits_per_pixel = 0;
  BmpEncoding encoding = BmpEncoding::kRgb;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue; for 16 and 32 bits per pixel
  // Red, green, blue per entry. Entries past the file's palette stay black, so any 8-bit index
  // can be looked up without a check.
  std::array<std::uint8_t, kMaxBmpPaletteSize * 3> palette{};
  std::size_t pixel_offset = 0;  // first byte of the pixel data
  std::size_t row_stride = 0;    // bytes per stored row, padding included (uncompressed only)
};

struct BmpLayoutResult {
  std::optional<BmpLayout> layout;  // set on success
  std::string error;
  explicit operator bool() const { return layout.has_value(); }
};

// Reads and checks the file header, the information header, the colour masks and the palette.
BmpLayoutResult ReadBmpLayout(std::span<const std::uint8_t> file);

}  // namespace quelda
