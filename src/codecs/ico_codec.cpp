/*
 * Decodes an icon or cursor file into one 24-bit picture. ReadDirectory checks the directory and
 * probes each image's own header into an IconImage, whose bytes stay a view into the caller's
 * file, and LargestImage then chooses one of them. A PNG image goes to DecodePng under the icon
 * limits. A bitmap image is wrapped by AsBmpFile into a complete BMP file and decoded by
 * DecodeBmp, and its alpha or mask is then resolved against white by reading those same wrapped
 * bytes through the layout that ReadBmpLayout gives. Nothing is decoded until every directory
 * entry has passed its checks.
 */
#include "codecs/ico_codec.h"

#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "codecs/bmp_codec.h"
#include "codecs/bmp_layout.h"
#include "codecs/png_decoder.h"
#include "imaging/alpha_blend.h"

namespace quelda {

namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr std::uint16_t kTypeIcon = 1;
constexpr std::uint16_t kTypeCursor = 2;
constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderMinSize = 40;
// Offset of the height field inside the information header: ProbeBitmap reads the doubled height
// here, and AsBmpFile overwrites it with the halved one.
constexpr std::size_t kInfoHeightOffset = 8;
// Signature, IHDR length and type, then width, height, bit depth and colour type.
constexpr std::size_t kPngHeaderBytes = 26;

// One image of the icon, as far as choosing among them needs it.
struct IconImage {
  // A view of the image's bytes inside the caller's file; nothing is copied until AsBmpFile.
  std::span<const std::uint8_t> bytes;
  bool png = false;
  std::int64_t width = 0;
  std::int64_t height = 0;
  // Used only to break ties between images of equal area in LargestImage; for PNG it is bit depth
  // times channels, so 8-bit colour type 6 gives 32.
  int bits_per_pixel = 0;
};

// On success image is set and error is empty; on refusal image is empty and error says why.
struct ProbeResult {
  std::optional<IconImage> image;
  std::string error;
};

IcoDecodeResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }
ProbeResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

// PNG header fields are big-endian, so the most significant byte comes first.
std::uint32_t ReadU32BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(bytes[at]) << 24) |
         (static_cast<std::uint32_t>(bytes[at + 1]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 8) |
         static_cast<std::uint32_t>(bytes[at + 3]);
}

bool WithinLimits(std::int64_t width, std::int64_t height) {
  // ProbeImage applies this to every image before any decoding, so an oversized header stops the
  // file before pixel memory is allocated.
  return width <= kMaxIconSide && height <= kMaxIconSide && width * height <= kMaxIconPixels;
}

int PngChannels(std::uint8_t colour_type) {
  switch (colour_type) {
    case 2:
      return 3;  // truecolour
    case 4:
      return 2;  // grey with alpha
    case 6:
      return 4;  // truecolour with alpha
    default:
      return 1;  // grey or palette; libpng refuses other types when decoding
  }
}

ProbeResult ProbePng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPngHeaderBytes) return Refuse("a PNG icon image is cut short");
  // Fixed PNG offsets: after the 8-byte signature and the IHDR length and type, width sits at 16,
  // height at 20, bit depth at 24 and colour type at 25.
  IconImage image{bytes, true, ReadU32BigEndian(bytes, 16), ReadU32BigEndian(bytes, 20),
                  bytes[24] * PngChannels(bytes[25])};
  if (image.width == 0 || image.height == 0) return Refuse("a PNG icon image has no pixels");
  return {image, {}};
}

// The information header gives the height of the colour rows and the mask rows together.
ProbeResult ProbeBitmap(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kInfoHeaderMinSize) return Refuse("an icon image is cut short");
  // The header must be at least the 40-byte form and must fit inside the image's own bytes.
  const std::uint32_t header_size = ReadU32(bytes, 0);
  if (header_size < kInfoHeaderMinSize || header_size > bytes.size())
    return Refuse("an icon image has an unknown header size " + std::to_string(header_size));
  const auto width = static_cast<std::int32_t>(ReadU32(bytes, 4));
  const auto both_heights = static_cast<std::int32_t>(ReadU32(bytes, kInfoHeightOffset));
  // A height below 2 leaves no colour row after halving, and negative heights are refused by the
  // same test; a 32-row icon stores 64, which gives 32.
  if (width <= 0 || both_heights < 2) return Refuse("an icon image has no pixels");
  return {IconImage{bytes, false, width, both_heights / 2, ReadU16(bytes, 14)}, {}};
}

ProbeResult ProbeImage(std::span<const std::uint8_t> bytes) {
  ProbeResult probe = HasPngSignature(bytes) ? ProbePng(bytes) : ProbeBitmap(bytes);
  if (probe.image && !WithinLimits(probe.image->width, probe.image->height))
    return Refuse("an icon image is larger than this program accepts");
  return probe;
}

// Reads the directory and every image's size; any damaged entry refuses the whole file.
std::optional<std::string> ReadDirectory(std::span<const std::uint8_t> file,
                                         std::vector<IconImage>& images) {
  if (file.size() < kDirectoryHeaderSize) return "the file is too short for an icon";
  const std::uint16_t type = ReadU16(file, 2);
  // The first field must be zero and the type must be 1 (icon) or 2 (cursor).
  if (ReadU16(file, 0) != 0 || (type != kTypeIcon && type != kTypeCursor))
    return "the file is not an icon";
  const std::size_t count = ReadU16(file, 4);
  if (count == 0) return "the icon holds no images";
  // count is at most 65535, so this cannot overflow; for 3 images the directory ends at 6 + 48 =
  // 54.
  const std::size_t directory_end = kDirectoryHeaderSize + count * kDirectoryEntrySize;
  if (directory_end > file.size()) return "the icon directory runs past the end of the file";
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kDirectoryHeaderSize + i * kDirectoryEntrySize;
    // Size and offset are widened to 64 bits, so offset + size cannot wrap around and slip past
    // the file-size check.
    const std::uint64_t size = ReadU32(file, entry + 8);
    const std::uint64_t offset = ReadU32(file, entry + 12);
    // An image may not start inside the header or directory, and this check also keeps the subspan
    // below in range.
    if (offset < directory_end || offset + size > file.size())
      return "an icon image lies outside the file";
    ProbeResult probe = ProbeImage(file.subspan(offset, size));
    // The first refused image refuses the whole file; the caller discards any entries already
    // pushed.
    if (!probe.image) return probe.error;
    images.push_back(*probe.image);
  }
  return std::nullopt;
}

const IconImage& LargestImage(const std::vector<IconImage>& images) {
  // images is never empty here, since ReadDirectory refuses a count of zero and pushes one entry
  // for each directory entry on success.
  const IconImage* best = &images.front();
  for (const IconImage& image : images) {
    const std::int64_t area = image.width * image.height;
    const std::int64_t best_area = best->width * best->height;
    // Only a strictly larger area or depth replaces best, so ties keep the earliest entry; 48x48
    // at 8 bits beats 32x32 at 32 bits.
    if (area > best_area || (area == best_area && image.bits_per_pixel > best->bits_per_pixel))
      best = &image;
  }
  return *best;
}

// The image as a complete BMP file of the colour rows alone, so that the BMP reader can check and
// decode it: a file header in front (with no pixel offset, so the pixels follow the palette) and
// the height halved.
std::vector<std::uint8_t> AsBmpFile(const IconImage& image) {
  // The 14 header bytes start as zero, so only the signature needs filling in.
  std::vector<std::uint8_t> file(kBmpFileHeaderSize);
  file[0] = 'B';
  file[1] = 'M';
  file.insert(file.end(), image.bytes.begin(), image.bytes.end());
  const auto height = static_cast<std::uint32_t>(image.height);
  // Writes the halved height little-endian over the copied header's height field: 32 becomes the
  // bytes 32, 0, 0, 0.
  for (std::size_t i = 0; i < 4; ++i)
    file[kBmpFileHeaderSize + kInfoHeightOffset + i] = static_cast<std::uint8_t>(height >> (8 * i));
  return file;
}

std::uint8_t StoredAlpha(std::span<const std::uint8_t> file, const BmpLayout& layout, int x,
                         int y) {
  // Rows are stored bottom-up, so picture row 0 is the last stored row: with height 32, y = 0
  // reads stored row 31. The 4-byte pixel step holds only for the 32-bit images that HasAlpha
  // admits.
  const std::size_t stored_row = static_cast<std::size_t>(layout.height - 1 - y);
  return file[layout.pixel_offset + stored_row * layout.row_stride +
              static_cast<std::size_t>(x) * 4 + 3];
}

// Icons of 32 bits per pixel carry alpha, except old ones whose fourth byte is always zero and
// which rely on the mask alone.
bool HasAlpha(std::span<const std::uint8_t> file, const BmpLayout& layout) {
  // Only uncompressed 32-bit images can carry alpha; one non-zero alpha byte anywhere makes the
  // whole image alpha-blended, and otherwise the mask is used.
  if (layout.bits_per_pixel != 32 || layout.encoding != BmpEncoding::kRgb) return false;
  for (int y = 0; y < layout.height; ++y)
    for (int x = 0; x < layout.width; ++x)
      if (StoredAlpha(file, layout, x, y) != 0) return true;
  return false;
}

void CompositeAlphaOntoWhite(std::span<const std::uint8_t> file, const BmpLayout& layout,
                             Bitmap& picture) {
  for (int y = 0; y < layout.height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < layout.width; ++x) {
      // Alpha is read from the wrapped file, since the decoded picture keeps only three channels.
      const std::uint8_t alpha = StoredAlpha(file, layout, x, y);
      for (int channel = 0; channel < 3; ++channel)
        row[x * 3 + channel] = BlendOntoWhite(row[x * 3 + channel], alpha);
    }
  }
}

// The one-bit mask follows the colour rows, bottom-up, rows padded to four bytes; a set bit marks
// a transparent pixel.
void WhitenMaskedPixels(std::span<const std::uint8_t> file, const BmpLayout& layout,
                        Bitmap& picture) {
  // The mask begins right after the colour rows, whose stride and count the layout gives.
  const std::size_t mask_offset =
      layout.pixel_offset + layout.row_stride * static_cast<std::size_t>(layout.height);
  // One bit per pixel, rounded up to whole 32-bit words: width 16 gives 4 bytes and width 48 gives
  // 8.
  const std::size_t mask_stride = (static_cast<std::size_t>(layout.width) + 31) / 32 * 4;
  // A mask that does not fit in the file is skipped, which leaves the picture opaque.
  if (mask_offset + mask_stride * static_cast<std::size_t>(layout.height) > file.size()) return;
  for (int y = 0; y < layout.height; ++y) {
    const std::uint8_t* mask_row =
        file.data() + mask_offset + static_cast<std::size_t>(layout.height - 1 - y) * mask_stride;
    std::uint8_t* row = picture.Row(y);
    for (int x = 0; x < layout.width; ++x) {
      // The leftmost pixel of each byte is its highest bit: x = 0 tests bit 7 of byte 0, and x = 9
      // tests bit 6 of byte 1.
      if ((mask_row[x / 8] >> (7 - x % 8)) & 1) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 255;
    }
  }
}

IcoDecodeResult DecodeBitmapImage(const IconImage& image) {
  const std::vector<std::uint8_t> file = AsBmpFile(image);
  const BmpLayoutResult layout = ReadBmpLayout(file);
  // The layout is read apart from DecodeBmp so that the alpha and mask passes below know the pixel
  // offset, stride, depth and encoding.
  if (!layout) return Fail("damaged icon image: " + layout.error);
  if (layout.layout->encoding == BmpEncoding::kRle4 ||
      layout.layout->encoding == BmpEncoding::kRle8)
    return Fail("run-length compressed icon images are not supported");
  BmpDecodeResult colours = DecodeBmp(file);
  if (!colours) return Fail("damaged icon image: " + colours.error);
  Bitmap picture = std::move(*colours.bitmap);
  if (HasAlpha(file, *layout.layout))
    CompositeAlphaOntoWhite(file, *layout.layout, picture);
  else
    WhitenMaskedPixels(file, *layout.layout, picture);
  return {std::move(picture), {}};
}

IcoDecodeResult DecodePngImage(const IconImage& image) {
  // The icon limits go to libpng so that an oversized PNG is refused before its pixels are
  // allocated.
  PngDecodeResult png = DecodePng(image.bytes, PngLimits{kMaxIconSide, kMaxIconPixels});
  if (!png) return Fail("damaged PNG icon image: " + png.error);
  return {std::move(png.bitmap), {}};
}

}  // namespace

IcoDecodeResult DecodeIco(std::span<const std::uint8_t> file) {
  std::vector<IconImage> images;
  // A fault in the directory or in any image header refuses the file before any image is decoded.
  if (auto error = ReadDirectory(file, images)) return Fail(*error);
  const IconImage& chosen = LargestImage(images);
  return chosen.png ? DecodePngImage(chosen) : DecodeBitmapImage(chosen);
}

}  // namespace quelda
