#include "codecs/bmp_rle.h"

#include <algorithm>
#include <cstring>

namespace quelda {

namespace {

// Second bytes of an escape (a pair whose count is zero).
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kJump = 2;

// Writes palette colours at a cursor that walks the picture bottom-up, dropping what falls
// outside. Positions are 64-bit: jumps may carry the cursor far past the picture.
class RlePainter {
 public:
  RlePainter(const BmpLayout& layout, Bitmap& bitmap)
      : palette_(layout.palette.data()), bitmap_(bitmap) {}

  bool Inside() const { return row_ < bitmap_.Height(); }

  void Put(std::uint8_t index) {
    if (x_ < bitmap_.Width() && row_ < bitmap_.Height()) {
      const int y = bitmap_.Height() - 1 - static_cast<int>(row_);
      std::memcpy(bitmap_.Row(y) + x_ * 3, palette_ + index * 3, 3);
    }
    ++x_;
  }

  void NextLine() {
    x_ = 0;
    ++row_;
  }

  void Jump(std::uint8_t right, std::uint8_t up) {
    x_ += right;
    row_ += up;
  }

 private:
  const std::uint8_t* palette_;
  Bitmap& bitmap_;
  std::int64_t x_ = 0;
  std::int64_t row_ = 0;
};

// Four-bit data packs two pixels a byte, the first in the high nibble.
std::uint8_t Nibble(std::uint8_t byte, std::size_t position) {
  return position % 2 == 0 ? static_cast<std::uint8_t>(byte >> 4)
                           : static_cast<std::uint8_t>(byte & 0x0F);
}

void PaintRun(RlePainter& painter, std::uint8_t count, std::uint8_t value, bool four_bit) {
  for (std::size_t i = 0; i < count; ++i) painter.Put(four_bit ? Nibble(value, i) : value);
}

// An absolute run: `count` pixels stored literally, padded to an even number of bytes.
// Returns the bytes it takes up in the data.
std::size_t PaintLiteral(RlePainter& painter, std::span<const std::uint8_t> rest,
                         std::uint8_t count, bool four_bit) {
  const std::size_t bytes = four_bit ? (count + 1u) / 2 : count;
  const std::size_t pixels = std::min<std::size_t>(count, four_bit ? rest.size() * 2 : rest.size());
  for (std::size_t i = 0; i < pixels; ++i) painter.Put(four_bit ? Nibble(rest[i / 2], i) : rest[i]);
  return bytes + bytes % 2;
}

}  // namespace

void ExpandBmpRle(std::span<const std::uint8_t> data, const BmpLayout& layout, Bitmap& bitmap) {
  const bool four_bit = layout.encoding == BmpEncoding::kRle4;
  RlePainter painter(layout, bitmap);
  std::size_t at = 0;
  while (at + 2 <= data.size() && painter.Inside()) {
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    if (count > 0) {
      PaintRun(painter, count, value, four_bit);
    } else if (value == kEndOfLine) {
      painter.NextLine();
    } else if (value == kEndOfBitmap) {
      return;
    } else if (value == kJump) {
      if (at + 2 > data.size()) return;
      painter.Jump(data[at], data[at + 1]);
      at += 2;
    } else {
      at += PaintLiteral(painter, data.subspan(at), value, four_bit);
    }
  }
}

}  // namespace quelda
