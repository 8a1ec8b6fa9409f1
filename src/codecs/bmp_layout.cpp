/*
 * Checks a BMP file's headers against its size and gathers them into a BmpLayout that the pixel
 * decoders can trust. ReadBmpLayout takes its steps in a fixed order, each needing the last. The
 * header size picks the header kind, ParseInfoHeader reads the fields, and CheckSize bounds the
 * picture. ChooseEncoding pairs compression with depth and needs top_down already set. ReadMasks
 * tells how many mask bytes precede the palette, ReadPaletteAndOffset places the pixel data, and
 * CheckPixelRows measures the rows from there. The first step that fails ends the read with its
 * message.
 */
#include "codecs/bmp_layout.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/byte_order.h"

namespace quelda {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;     // OS/2 1.x: 16-bit sizes, 3-byte palette entries
constexpr std::size_t kWindowsHeaderSize = 40;  // the classic information header
constexpr std::size_t kMasksInHeaderSize = 52;  // from here on the header holds the masks
constexpr std::size_t kOs2HeaderMinSize = 16;   // OS/2 2.x headers may be cut after any field
constexpr std::size_t kOs2HeaderMaxSize = 64;
constexpr std::size_t kLargestHeaderSize = 124;  // version 5
constexpr std::size_t kMaskSize = 4;

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;  // Huffman 1D in OS/2 2.x headers
constexpr std::uint32_t kCompressionJpeg = 4;       // run-length 24-bit in OS/2 2.x headers
constexpr std::uint32_t kCompressionPng = 5;
constexpr std::uint32_t kCompressionAlphaBitFields = 6;

enum class HeaderKind { kCore, kOs2, kWindows };

struct InfoHeader {
  HeaderKind kind = HeaderKind::kWindows;
  std::size_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bits_per_pixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
};

BmpLayoutResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }

std::optional<HeaderKind> KindOfHeader(std::size_t size) {
  switch (size) {
    case kCoreHeaderSize:
      return HeaderKind::kCore;
    case kWindowsHeaderSize:
    case 52:   // version 2 (adds colour masks)
    case 56:   // version 3 (adds the alpha mask)
    case 108:  // version 4
    case kLargestHeaderSize:
      return HeaderKind::kWindows;
    default:
      break;
  }
  // Sizes 40, 52 and 56 also lie in this range but are taken as Windows headers above; any other
  // size from 16 to 64 counts as an OS/2 2.x header, possibly shortened.
  if (size >= kOs2HeaderMinSize && size <= kOs2HeaderMaxSize) return HeaderKind::kOs2;
  return std::nullopt;
}

// Fields past the end of a shortened OS/2 2.x header read as zero.
InfoHeader ParseInfoHeader(std::span<const std::uint8_t> header, HeaderKind kind) {
  InfoHeader info;
  info.kind = kind;
  info.size = header.size();
  if (kind == HeaderKind::kCore) {
    // OS/2 1.x sizes are unsigned 16-bit, so this kind can never be stored top-down.
    info.width = ReadU16(header, 4);
    info.height = ReadU16(header, 6);
    info.planes = ReadU16(header, 8);
    info.bits_per_pixel = ReadU16(header, 10);
    return info;
  }
  auto field = [&](std::size_t at) { return at + 4 <= header.size() ? ReadU32(header, at) : 0u; };
  // The 32-bit fields are signed: a negative height marks a top-down picture.
  info.width = static_cast<std::int32_t>(field(4));
  info.height = static_cast<std::int32_t>(field(8));
  // Planes and bit count lie within the first 16 bytes, which every accepted header of these kinds
  // has, so they are read without the length check.
  info.planes = ReadU16(header, 12);
  info.bits_per_pixel = ReadU16(header, 14);
  info.compression = field(16);
  info.colours_used = field(32);
  return info;
}

bool IsPaletteDepth(std::uint32_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8; }

std::optional<std::string> CheckSize(const InfoHeader& info) {
  if (info.planes != 1) return "the plane count is not 1";
  if (info.width <= 0) return "the width is not positive";
  if (info.height == 0) return "the height is zero";
  const std::int64_t height = info.height < 0 ? -info.height : info.height;
  // The area is multiplied only after both sides passed the 65535 limit, so the product fits
  // easily in 64 bits.
  if (info.width > kMaxBmpSide || height > kMaxBmpSide || info.width * height > kMaxBmpPixels)
    return "the picture is larger than this program accepts";
  return std::nullopt;
}

// Sets the encoding or tells why the combination of compression and depth is refused.
std::optional<std::string> ChooseEncoding(const InfoHeader& info, BmpLayout& layout) {
  const std::uint32_t bits = info.bits_per_pixel;
  const bool os2 = info.kind == HeaderKind::kOs2;
  switch (info.compression) {
    case kCompressionRgb:
      if (!IsPaletteDepth(bits) && bits != 16 && bits != 24 && bits != 32)
        return "unsupported bit count " + std::to_string(bits);
      layout.encoding = BmpEncoding::kRgb;
      break;
    case kCompressionRle8:
      if (bits != 8) return "run-length 8-bit data needs 8 bits per pixel";
      layout.encoding = BmpEncoding::kRle8;
      break;
    case kCompressionRle4:
      if (bits != 4) return "run-length 4-bit data needs 4 bits per pixel";
      layout.encoding = BmpEncoding::kRle4;
      break;
    case kCompressionBitFields:
    case kCompressionAlphaBitFields:
      if (os2) return "OS/2 Huffman-compressed bitmaps are not supported";
      if (bits != 16 && bits != 32) return "colour masks need 16 or 32 bits per pixel";
      layout.encoding = BmpEncoding::kBitFields;
      break;
    case kCompressionJpeg:
      return os2 ? "OS/2 run-length 24-bit bitmaps are not supported"
                 : "BMP files holding a JPEG picture are not supported";
    case kCompressionPng:
      return "BMP files holding a PNG picture are not supported";
    default:
      return "unknown compression " + std::to_string(info.compression);
  }
  // Checked after the switch so that top_down, already set from the sign of the height, is refused
  // for both run-length encodings.
  if (layout.encoding != BmpEncoding::kRgb && layout.encoding != BmpEncoding::kBitFields &&
      layout.top_down)
    return "run-length data cannot be stored top-down";
  return std::nullopt;
}

// A mask is usable when its bits are one unbroken run inside the pixel.
bool IsUsableMask(std::uint32_t mask, int bits_per_pixel) {
  // For a 16-bit pixel, no mask bit may lie at bit 16 or above.
  if (bits_per_pixel < 32 && (mask >> bits_per_pixel) != 0) return false;
  if (mask == 0) return true;
  // Shifting out trailing zeros leaves a run of ones only when adding 1 carries through it. 0x03E0
  // gives 0x1F, and 0x1F & 0x20 is 0. But 0x0500 gives 0b101, and 0b101 & 0b110 is not 0, so it is
  // refused.
  const std::uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

// Reads the colour masks; returns how many mask bytes follow the information header.
std::optional<std::string> ReadMasks(std::span<const std::uint8_t> file, const InfoHeader& info,
                                     BmpLayout& layout, std::size_t& bytes_after_header) {
  bytes_after_header = 0;
  if (layout.encoding == BmpEncoding::kRgb) {
    // Uncompressed 16- and 32-bit pixels use the format's fixed masks, 5-5-5 and 8-8-8; other
    // depths get a value the decoders do not use.
    layout.masks = layout.bits_per_pixel == 16
                       ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                       : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    return std::nullopt;
  }
  if (layout.encoding != BmpEncoding::kBitFields) return std::nullopt;
  // The masks start right after the 40 Windows header bytes either way: inside the header when it
  // is 52 bytes or more, or following a 40-byte header.
  std::size_t at = kFileHeaderSize + kWindowsHeaderSize;
  if (info.size < kMasksInHeaderSize) {
    // With compression 6, a fourth, alpha mask follows. It is not read, but its bytes are counted
    // so that the palette is found after it.
    const std::size_t mask_count = info.compression == kCompressionAlphaBitFields ? 4 : 3;
    bytes_after_header = mask_count * kMaskSize;
    if (at + bytes_after_header > file.size()) return "the file ends inside the colour masks";
  }
  for (std::size_t channel = 0; channel < 3; ++channel) {
    layout.masks[channel] = ReadU32(file, at + channel * kMaskSize);
    if (!IsUsableMask(layout.masks[channel], layout.bits_per_pixel))
      return "a colour mask is not one run of bits inside the pixel";
  }
  return std::nullopt;
}

// How many palette entries the headers announce. OS/2 1.x headers have no count and always
// announce one entry per possible index.
std::uint64_t DeclaredPaletteEntries(const InfoHeader& info) {
  const bool indexed = IsPaletteDepth(info.bits_per_pixel);
  // Only palette depths announce entries here; a 24-bit OS/2 1.x file has none.
  if (info.kind == HeaderKind::kCore) return indexed ? 1u << info.bits_per_pixel : 0u;
  // A non-zero count is taken as written, even at 16, 24 or 32 bits, where the table is stepped
  // over but not used.
  if (info.colours_used != 0 || !indexed) return info.colours_used;
  // A count of zero means the full table, for example 256 entries at 8 bits.
  return 1u << info.bits_per_pixel;
}

void CopyPalette(std::span<const std::uint8_t> table, std::size_t entry_size, std::size_t count,
                 BmpLayout& layout) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = table.data() + i * entry_size;  // blue, green, red
    layout.palette[i * 3] = entry[2];
    layout.palette[i * 3 + 1] = entry[1];
    layout.palette[i * 3 + 2] = entry[0];
  }
}

// Reads the palette and places the pixel data. Writers get these wrong in two ways, both seen
// in real files: a palette shorter than announced, cut where the pixel data starts; and an
// offset that points back into the headers, in which case the pixels follow the palette.
std::optional<std::string> ReadPaletteAndOffset(std::span<const std::uint8_t> file,
                                                const InfoHeader& info, std::size_t table_start,
                                                std::size_t data_offset, BmpLayout& layout) {
  const std::size_t entry_size = info.kind == HeaderKind::kCore ? 3 : 4;
  std::uint64_t entries = DeclaredPaletteEntries(info);
  // When the pixel data starts inside the announced table, the table is cut there. With the table
  // at 54 and an 8-bit picture's pixels at 566, the 512 bytes hold 128 four-byte entries instead
  // of 256.
  if (data_offset > table_start && data_offset < table_start + entries * entry_size)
    entries = (data_offset - table_start) / entry_size;
  // Computed in 64 bits, so an announced count near 2^32 cannot wrap before it is compared with
  // the file size.
  const std::uint64_t table_end = table_start + entries * entry_size;
  if (table_end > file.size()) return "the palette runs past the end of the file";
  if (IsPaletteDepth(info.bits_per_pixel)) {
    // At most 2^bits entries are copied, never more than 256, so the copy stays inside the palette
    // array; further entries are skipped.
    const auto usable = std::min<std::uint64_t>(entries, 1u << info.bits_per_pixel);
    CopyPalette(file.subspan(table_start), entry_size, static_cast<std::size_t>(usable), layout);
  }
  // An offset at or before the table start points back into the headers, and the pixels are then
  // taken to begin right after the palette.
  layout.pixel_offset =
      data_offset > table_start ? data_offset : static_cast<std::size_t>(table_end);
  if (layout.pixel_offset > file.size()) return "the pixel data starts past the end of the file";
  return std::nullopt;
}

// Uncompressed rows must all be in the file; only the last row may lack its padding.
std::optional<std::string> CheckPixelRows(std::span<const std::uint8_t> file, BmpLayout& layout) {
  if (layout.encoding == BmpEncoding::kRle8 || layout.encoding == BmpEncoding::kRle4)
    return std::nullopt;
  const std::uint64_t row_bits = static_cast<std::uint64_t>(layout.width) * layout.bits_per_pixel;
  // Stored rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, giving a stride
  // of 12 bytes.
  layout.row_stride = static_cast<std::size_t>((row_bits + 31) / 32 * 4);
  // The last row needs only its pixel bytes, 9 in that example, so a picture of height 2 needs 12
  // + 9 = 21 bytes.
  const std::uint64_t needed =
      static_cast<std::uint64_t>(layout.row_stride) * (layout.height - 1) + (row_bits + 7) / 8;
  if (needed > file.size() - layout.pixel_offset) return "the file ends before the last pixel row";
  return std::nullopt;
}

}  // namespace

BmpLayoutResult ReadBmpLayout(std::span<const std::uint8_t> file) {
  // The 14-byte file header and the 4-byte information header size must both be present before
  // either is read.
  if (file.size() < kFileHeaderSize + 4) return Fail("the file is too short for a BMP header");
  if (file[0] != 'B' || file[1] != 'M') return Fail("the file does not start with \"BM\"");
  const std::size_t data_offset = ReadU32(file, 10);
  const std::size_t header_size = ReadU32(file, kFileHeaderSize);
  const std::optional<HeaderKind> kind = KindOfHeader(header_size);
  if (!kind) return Fail("unknown information header size " + std::to_string(header_size));
  // The whole announced header must be in the file before ParseInfoHeader reads it.
  if (file.size() - kFileHeaderSize < header_size)
    return Fail("the file ends inside the information header");
  const InfoHeader info = ParseInfoHeader(file.subspan(kFileHeaderSize, header_size), *kind);

  if (auto error = CheckSize(info)) return Fail(*error);
  BmpLayout layout;
  layout.width = static_cast<int>(info.width);
  layout.height = static_cast<int>(info.height < 0 ? -info.height : info.height);
  layout.top_down = info.height < 0;
  layout.bits_per_pixel = static_cast<int>(info.bits_per_pixel);
  if (auto error = ChooseEncoding(info, layout)) return Fail(*error);
  std::size_t mask_bytes = 0;
  if (auto error = ReadMasks(file, info, layout, mask_bytes)) return Fail(*error);
  // The palette follows the information header and any mask bytes that lie outside it.
  const std::size_t table_start = kFileHeaderSize + header_size + mask_bytes;
  if (auto error = ReadPaletteAndOffset(file, info, table_start, data_offset, layout))
    return Fail(*error);
  if (auto error = CheckPixelRows(file, layout)) return Fail(*error);
  return {std::move(layout), {}};
}

}  // namespace quelda
