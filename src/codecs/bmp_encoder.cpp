/*
 * Writes a Bitmap as an uncompressed 24-bit BMP. EncodeBmp sizes the padded pixel area and refuses
 * sizes that the header's 32-bit fields cannot hold. WriteHeaders then emits the 14-byte file
 * header and the 40-byte information header. Finally the rows are filled in reverse order with
 * blue, green, red bytes.
 */
#include <limits>

#include "base/byte_order.h"
#include "codecs/bmp_codec.h"

namespace quelda {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// 3780 pixels per metre is 96 per inch, as 96 / 0.0254 is about 3779.5.
constexpr std::uint32_t kPixelsPerMetreAt96Dpi = 3780;
constexpr std::uint16_t kBitsPerPixel = 24;

void WriteHeaders(std::vector<std::uint8_t>& out, const Bitmap& bitmap, std::uint32_t image_size) {
  constexpr auto kPixelOffset = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize);
  out.push_back('B');
  out.push_back('M');
  AppendU32(out, kPixelOffset + image_size);
  AppendU32(out, 0);  // reserved
  AppendU32(out, kPixelOffset);
  AppendU32(out, static_cast<std::uint32_t>(kInfoHeaderSize));
  AppendU32(out, static_cast<std::uint32_t>(bitmap.Width()));
  AppendU32(out, static_cast<std::uint32_t>(bitmap.Height()));  // positive: rows stored bottom-up
  AppendU16(out, 1);                                            // planes
  AppendU16(out, kBitsPerPixel);
  AppendU32(out, 0);  // no compression
  AppendU32(out, image_size);
  AppendU32(out, kPixelsPerMetreAt96Dpi);
  AppendU32(out, kPixelsPerMetreAt96Dpi);
  AppendU32(out, 0);  // colours used: no palette
  AppendU32(out, 0);  // important colours: all
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  const std::size_t width = static_cast<std::size_t>(bitmap.Width());
  // Rows are padded to a multiple of four bytes: width 3 needs 9 bytes and gets 12.
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  const std::size_t image_size = stride * static_cast<std::size_t>(bitmap.Height());
  // The file size field holds image_size plus the 54 header bytes, so that sum must fit in 32
  // bits.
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
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    }
  }
  return out;
}

}  // namespace quelda
