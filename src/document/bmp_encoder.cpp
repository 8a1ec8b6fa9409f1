/*
 * Encodes a Bitmap as an uncompressed 24-bit BMP: the 14-byte file header and the 40-byte info
 * header, then the pixel rows bottom-up, each padded to a multiple of four bytes. An empty bitmap,
 * or one too large for the format's 32-bit size fields, gives an empty vector.
 */
#include <limits>

#include "document/bmp_codec.h"

namespace quelda {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// 96 dots per inch divided by 0.0254 metres per inch is about 3779.5, rounded to 3780.
constexpr std::uint32_t kPixelsPerMetreAt96Dpi = 3780;
constexpr std::uint16_t kBitsPerPixel = 24;

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

void WriteHeaders(std::vector<std::uint8_t>& out, const Bitmap& bitmap, std::uint32_t image_size) {
  constexpr auto kPixelOffset = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize);
  LittleEndianWriter w(out);
  out.push_back('B');
  out.push_back('M');
  w.U32(kPixelOffset + image_size);
  w.U32(0);  // reserved
  w.U32(kPixelOffset);
  w.U32(static_cast<std::uint32_t>(kInfoHeaderSize));
  w.U32(static_cast<std::uint32_t>(bitmap.Width()));
  w.U32(static_cast<std::uint32_t>(bitmap.Height()));  // positive: rows stored bottom-up
  w.U16(1);                                            // planes
  w.U16(kBitsPerPixel);
  w.U32(0);  // no compression
  w.U32(image_size);
  w.U32(kPixelsPerMetreAt96Dpi);
  w.U32(kPixelsPerMetreAt96Dpi);
  w.U32(0);  // colours used: no palette
  w.U32(0);  // important colours: all
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  const std::size_t width = static_cast<std::size_t>(bitmap.Width());
  // Rows are padded to four bytes: a width of 5 gives 15 pixel bytes and a stride of 16.
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  const std::size_t image_size = stride * static_cast<std::size_t>(bitmap.Height());
  // The file size field holds 54 plus the image size, so the image must leave room for the headers
  // within 32 bits.
  if (image_size > std::numeric_limits<std::uint32_t>::max() - kFileHeaderSize - kInfoHeaderSize)
    return {};
  std::vector<std::uint8_t> out;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + image_size);
  WriteHeaders(out, bitmap, static_cast<std::uint32_t>(image_size));
  const std::size_t pixels_start = out.size();
  out.resize(pixels_start + image_size);  // padding bytes stay zero
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* source = bitmap.Row(y);
    std::uint8_t* target =
        out.data() + pixels_start + static_cast<std::size_t>(bitmap.Height() - 1 - y) * stride;
    for (std::size_t x = 0; x < width; ++x, source += 3, target += 3) {
      // BMP stores each pixel as blue, green, red, so the three source bytes are written in
      // reverse order.
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    }
  }
  return out;
}

}  // namespace quelda
