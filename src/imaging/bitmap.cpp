/*
 * Keeps pixels three bytes each and clamps negative sizes to zero; reads outside the picture give
 * black and writes outside it are ignored.
 */
#include "imaging/bitmap.h"

namespace quelda {

Bitmap::Bitmap(int width, int height, ColorRef fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  // Multiplied in size_t so width times height cannot overflow int; for example, 100 by 50 pixels
  // gives 15000 bytes.
  data_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
  if (fill != 0) Fill(fill);  // resize has already zeroed the pixels: black needs no second pass
}

ColorRef Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
  return MakeColorRef(p[0], p[1], p[2]);
}

void Bitmap::SetPixel(int x, int y, ColorRef c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
  p[0] = RedOf(c);
  p[1] = GreenOf(c);
  p[2] = BlueOf(c);
}

void Bitmap::Fill(ColorRef c) {
  // Stepping while i + 2 is below the size writes nothing on an empty bitmap, where the size is 0.
  for (std::size_t i = 0; i + 2 < data_.size(); i += 3) {
    data_[i] = RedOf(c);
    data_[i + 1] = GreenOf(c);
    data_[i + 2] = BlueOf(c);
  }
}

}  // namespace quelda
