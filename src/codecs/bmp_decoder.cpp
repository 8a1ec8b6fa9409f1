/*
 * Turns a checked BMP layout into an RGB Bitmap. DecodeBmp asks ReadBmpLayout where the pixels are
 * and how they are encoded. It hands run-length data to ExpandBmpRle and everything else to
 * DecodeRows, which decodes one stored row at a time into its place in the bitmap. The row
 * decoders trust the layout's width, stride and palette, which were checked against the file's
 * size. Masked 16- and 32-bit pixels go through one ChannelDecoder per channel, each built once
 * per picture with a lookup table.
 */
#include <bit>
#include <cstring>
#include <utility>

#include "codecs/bmp_codec.h"
#include "codecs/bmp_layout.h"
#include "codecs/bmp_rle.h"

namespace quelda {

namespace {

// Turns one colour channel of a masked 16- or 32-bit pixel into 0..255. Channels wider than
// eight bits keep their top eight; narrower ones are stretched so that all ones give 255.
class ChannelDecoder {
 public:
  explicit ChannelDecoder(std::uint32_t mask) : mask_(mask) {
    // A zero mask keeps the all-zero table and a zero shift, so that channel always decodes as 0.
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    int bits = std::popcount(mask);
    // A 10-bit mask such as 0x3FF has its two low bits dropped, so the value can index the
    // 256-entry table.
    if (bits > 8) {
      drop_ = bits - 8;
      bits = 8;
    }
    const std::uint32_t top = (1u << bits) - 1;
    // Rounds v*255/top to the nearest value. With 5 bits, top is 31: v = 16 gives (4080 + 15) / 31
    // = 132, and v = 31 gives 255. With 8 bits, each value maps to itself.
    for (std::uint32_t v = 0; v <= top; ++v)
      scale_[v] = static_cast<std::uint8_t>((v * 255 + top / 2) / top);
  }

  std::uint8_t operator()(std::uint32_t pixel) const {
    return scale_[((pixel & mask_) >> shift_) >> drop_];
  }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  int drop_ = 0;
  std::array<std::uint8_t, 256> scale_{};
};

struct MaskedPixelDecoder {
  explicit MaskedPixelDecoder(const BmpLayout& layout)
      : red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]) {}
  ChannelDecoder red, green, blue;
};

void DecodeIndexedRow(const std::uint8_t* source, std::uint8_t* target, const BmpLayout& layout) {
  const int bits = layout.bits_per_pixel;
  const int per_byte = 8 / bits;
  const unsigned index_mask = (1u << bits) - 1;
  for (int x = 0; x < layout.width; ++x) {
    // Earlier pixels sit in the higher bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0; at 1
    // bit, x = 0 shifts by 7.
    const int shift = 8 - bits * (x % per_byte + 1);
    const unsigned index = (source[x / per_byte] >> shift) & index_mask;
    std::memcpy(target + x * 3, layout.palette.data() + index * 3, 3);
  }
}

void Decode8BitRow(const std::uint8_t* source, std::uint8_t* target, const BmpLayout& layout) {
  for (int x = 0; x < layout.width; ++x)
    std::memcpy(target + x * 3, layout.palette.data() + source[x] * 3, 3);
}

// Stored pixels are blue, green, red; ours are red, green, blue. The step is a template
// argument so that the compiler can vectorise the shuffle.
template <int kStep>
void DecodeBgrRow(const std::uint8_t* source, std::uint8_t* target, int width) {
  for (int x = 0; x < width; ++x, source += kStep, target += 3) {
    target[0] = source[2];
    target[1] = source[1];
    target[2] = source[0];
  }
}

void DecodeMaskedRow(const std::uint8_t* source, std::uint8_t* target, const BmpLayout& layout,
                     const MaskedPixelDecoder& decoder) {
  const bool wide = layout.bits_per_pixel == 32;
  for (int x = 0; x < layout.width; ++x, target += 3) {
    std::uint32_t pixel = 0;
    if (wide) {
      const std::uint8_t* p = source + x * 4;
      // Pixels are little-endian; the top byte is cast first so that shifting it by 24 cannot
      // overflow an int.
      pixel = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    } else {
      pixel = static_cast<std::uint32_t>(source[x * 2] | (source[x * 2 + 1] << 8));
    }
    target[0] = decoder.red(pixel);
    target[1] = decoder.green(pixel);
    target[2] = decoder.blue(pixel);
  }
}

// The standard 8-8-8 masks, which ReadMasks sets for every uncompressed 32-bit file, let the plain
// byte shuffle run and skip the fourth byte.
bool HasPlainMasks32(const BmpLayout& layout) {
  return layout.bits_per_pixel == 32 && layout.masks[0] == 0xFF0000 &&
         layout.masks[1] == 0x00FF00 && layout.masks[2] == 0x0000FF;
}

void DecodeRows(std::span<const std::uint8_t> pixels, const BmpLayout& layout, Bitmap& bitmap) {
  const MaskedPixelDecoder masked(layout);
  const bool plain32 = HasPlainMasks32(layout);
  for (int row = 0; row < layout.height; ++row) {
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(row) * layout.row_stride;
    // Stored rows run bottom-up unless the header's height was negative: with height 4, stored row
    // 0 lands in bitmap row 3.
    std::uint8_t* target = bitmap.Row(layout.top_down ? row : layout.height - 1 - row);
    switch (layout.bits_per_pixel) {
      case 8:
        Decode8BitRow(source, target, layout);
        break;
      case 24:
        DecodeBgrRow<3>(source, target, layout.width);
        break;
      case 16:
        DecodeMaskedRow(source, target, layout, masked);
        break;
      case 32:
        if (plain32)
          DecodeBgrRow<4>(source, target, layout.width);
        else
          DecodeMaskedRow(source, target, layout, masked);
        break;
      default:
        // Only 1, 2 and 4 bits per pixel reach here, because ChooseEncoding refuses every other
        // depth.
        DecodeIndexedRow(source, target, layout);
        break;
    }
  }
}

}  // namespace

BmpDecodeResult DecodeBmp(std::span<const std::uint8_t> file) {
  if (file.empty()) return {Bitmap{}, {}};
  BmpLayoutResult read = ReadBmpLayout(file);
  if (!read) return {std::nullopt, std::move(read.error)};
  const BmpLayout& layout = *read.layout;
  Bitmap bitmap(layout.width, layout.height);
  const std::span<const std::uint8_t> pixels = file.subspan(layout.pixel_offset);
  if (layout.encoding == BmpEncoding::kRle8 || layout.encoding == BmpEncoding::kRle4)
    ExpandBmpRle(pixels, layout, bitmap);
  else
    DecodeRows(pixels, layout, bitmap);
  return {std::move(bitmap), {}};
}

}  // namespace quelda
