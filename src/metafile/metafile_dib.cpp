/*
 * Turns the DIBs carried by metafile records into Bitmaps by putting the information block and
 * bits behind a 14-byte BMP file header and handing the result to DecodeBmp. Both public decoders
 * go through DecodeWithinBudget. It reads the pixel count the header announces, refuses before
 * decoding when that count exceeds what the shared BitmapBudget has left, and charges the budget
 * only when decoding succeeds. DibSourceToTopDown maps a transfer's source rectangle onto the
 * decoded picture's top-down rows.
 */
#include "metafile/metafile_dib.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "codecs/bmp_codec.h"
#include "metafile/metafile_bytes.h"

namespace quelda::metafile {

namespace {

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;

// The pixel count the DIB header announces, or -1 when the header is unreadable.
std::int64_t AnnouncedPixels(std::span<const std::uint8_t> info) {
  const ByteReader reader(info);
  if (!reader.Has(0, 4)) return -1;
  const std::uint32_t header_size = reader.U32(0);
  // A 12-byte core header holds 16-bit width and height at 4 and 6. Larger headers hold signed
  // 32-bit ones at 4 and 8, whose signs are dropped, so 100 by -50 announces 5000.
  if (header_size == kCoreHeaderSize && reader.Has(0, kCoreHeaderSize))
    return std::int64_t{reader.U16(4)} * reader.U16(6);
  if (header_size < 16 || !reader.Has(0, 12)) return -1;
  return std::llabs(std::int64_t{reader.I32(4)}) * std::llabs(std::int64_t{reader.I32(8)});
}

// A BMP file made of the DIB: the file header in front, the bits at `bits_offset` from the
// start of the information block (0 when they follow the palette).
std::vector<std::uint8_t> AsBmpFile(std::span<const std::uint8_t> info,
                                    std::span<const std::uint8_t> bits, std::size_t bits_offset) {
  // The header is zero-filled, so bytes 6 to 9 stay 0. With DecodeDib's offset, a 40-byte block
  // and 400 bytes of bits give a total of 454 and a data offset of 54, just where the bits are
  // appended.
  std::vector<std::uint8_t> file(kBmpFileHeaderSize);
  const std::size_t total = kBmpFileHeaderSize + info.size() + bits.size();
  const std::size_t data_offset = bits_offset == 0 ? 0 : kBmpFileHeaderSize + bits_offset;
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    file[10 + i] = static_cast<std::uint8_t>(data_offset >> (8 * i));
  }
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), bits.begin(), bits.end());
  return file;
}

std::shared_ptr<const Bitmap> DecodeWithinBudget(std::span<const std::uint8_t> info,
                                                 std::span<const std::uint8_t> bits,
                                                 std::size_t bits_offset, BitmapBudget& budget) {
  const std::int64_t pixels = AnnouncedPixels(info);
  // Unreadable headers give -1 and zero-sized pictures 0, so both are refused here too.
  if (pixels <= 0 || pixels > budget.pixels_left) return nullptr;
  BmpDecodeResult decoded = DecodeBmp(AsBmpFile(info, bits, bits_offset));
  if (!decoded) return nullptr;
  budget.pixels_left -= pixels;
  return std::make_shared<const Bitmap>(std::move(*decoded.bitmap));
}

}  // namespace

Rect DibSourceToTopDown(std::span<const std::uint8_t> info, const Bitmap& image, std::int32_t x,
                        std::int32_t y, std::int32_t width, std::int32_t height) {
  const ByteReader reader(info);
  // A core header has no sign and is taken as bottom-up. Otherwise a positive height at 8 means
  // bottom-up: with 100 rows, y 10 and height 20 give rows 70 to 90, while a top-down DIB keeps y
  // as the top.
  const bool bottom_up = reader.U32(0) == kCoreHeaderSize ? true : reader.I32(8) > 0;
  const std::int64_t top = bottom_up ? std::int64_t{image.Height()} - y - height : y;
  auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return Rect{x, clamp(top), clamp(std::int64_t{x} + width), clamp(top + height)};
}

std::shared_ptr<const Bitmap> DecodeDib(std::span<const std::uint8_t> info,
                                        std::span<const std::uint8_t> bits, BitmapBudget& budget) {
  return DecodeWithinBudget(info, bits, info.size(), budget);
}

std::shared_ptr<const Bitmap> DecodePackedDib(std::span<const std::uint8_t> dib,
                                              BitmapBudget& budget) {
  return DecodeWithinBudget(dib, {}, 0, budget);
}

}  // namespace quelda::metafile
