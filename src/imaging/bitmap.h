#pragma once

#include <cstdint>
#include <vector>

namespace quelda {

// A colour as the card file and the settings store keep it: 0x00BBGGRR.
using ColorRef = std::int32_t;

constexpr ColorRef MakeColorRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<ColorRef>(red | (green << 8) | (blue << 16));
}
constexpr std::uint8_t RedOf(ColorRef c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(ColorRef c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(ColorRef c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

// A 24-bit picture held top-down, three bytes per pixel in the order red, green, blue, rows packed
// without padding. Every picture of the program (inserted pictures, rendered cards, decoded GIFs)
// is one of these, so the codecs and the renderer share one pixel layout.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, ColorRef fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  ColorRef Pixel(int x, int y) const;
  void SetPixel(int x, int y, ColorRef c);
  void Fill(ColorRef c);

  std::uint8_t* Row(int y) { return data_.data() + RowOffset(y); }
  const std::uint8_t* Row(int y) const { return data_.data() + RowOffset(y); }
  std::vector<std::uint8_t>& Data() { return data_; }
  const std::vector<std::uint8_t>& Data() const { return data_; }

  bool operator==(const Bitmap& other) const = default;

 private:
  std::size_t RowOffset(int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 3;
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace quelda
