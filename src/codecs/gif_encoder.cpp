#include "codecs/gif_encoder.h"

#include <algorithm>
#include <optional>
#include <span>

#include "codecs/gif_lzw.h"
#include "imaging/box_cut_quantizer.h"
#include "imaging/color_census.h"
#include "imaging/color_runs.h"
#include "imaging/nearest_color_finder.h"
#include "imaging/octree_quantizer.h"
#include "imaging/palette_refiner.h"
#include "imaging/system_palette.h"

namespace quelda {
namespace {

constexpr int kMaxDimension = 0xFFFF;
constexpr std::size_t kMaxPaletteSize = 256;
constexpr std::size_t kMaxSubBlockSize = 255;
constexpr std::uint8_t kColorResolutionBits = 0x70;  // 8 bits per primary
constexpr std::uint8_t kGlobalTableFlag = 0x80;
// Rounds of k-means after the box cuts at most; the refinement stops earlier when a round gains
// little.
constexpr int kMaxRefineRounds = 6;

struct IndexedImage {
  std::vector<ColorRef> palette;
  std::vector<std::uint8_t> indices;
};

// The palette index of every pixel, asking `index_of` once per run of one colour.
template <typename IndexOf>
std::vector<std::uint8_t> IndicesOf(const Bitmap& bitmap, IndexOf index_of) {
  std::vector<std::uint8_t> indices(bitmap.Data().size() / 3);
  ForEachColorRun(bitmap, [&](ColorRef color, std::size_t first, std::size_t count) {
    std::fill_n(indices.begin() + static_cast<std::ptrdiff_t>(first), count, index_of(color));
  });
  return indices;
}

// The image's own colours, when it has few enough.
std::optional<IndexedImage> OwnPaletteImage(const Bitmap& bitmap) {
  const ColorCensus census(bitmap, kMaxPaletteSize);
  if (!census.Complete()) return std::nullopt;
  IndexedImage image;
  image.palette = census.Colors();
  image.indices = IndicesOf(
      bitmap, [&](ColorRef color) { return static_cast<std::uint8_t>(census.IdOf(color)); });
  return image;
}

IndexedImage ReducedImage(const Bitmap& bitmap) {
  IndexedImage image;
  image.palette.assign(kMaxPaletteSize, MakeColorRef(0, 0, 0));
  // Slots the box cuts leave unused start black; the refinement moves them to colours the image
  // needs, and any it cannot use lose every tie to the black at index 0.
  const std::vector<ColorTally> groups =
      OctreeQuantizer::OfBitmap(bitmap, kImageColorCount).Leaves();
  const std::vector<ColorRef> image_colors = BoxCutPalette(groups, kImageColorCount);
  std::copy(kSystemColors.begin(), kSystemColors.begin() + kLowSystemColorCount,
            image.palette.begin());
  std::copy(image_colors.begin(), image_colors.end(), image.palette.begin() + kLowSystemColorCount);
  std::copy(kSystemColors.begin() + kLowSystemColorCount, kSystemColors.end(),
            image.palette.begin() + kHighSystemColorStart);
  RefinePalette(image.palette, kLowSystemColorCount, kHighSystemColorStart, groups,
                kMaxRefineRounds);
  NearestColorFinder finder(image.palette);
  image.indices = IndicesOf(bitmap, [&](ColorRef color) { return finder.Nearest(color); });
  return image;
}

// Bits per index of the colour table: the table holds 2^bits entries, at least 2.
int TableBits(std::size_t colors) {
  int bits = 1;
  while ((std::size_t{1} << bits) < colors) ++bits;
  return bits;
}

void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutHeader(std::vector<std::uint8_t>& out, const Bitmap& bitmap, const IndexedImage& image,
               int table_bits) {
  static constexpr char kSignature[] = "GIF89a";
  out.insert(out.end(), kSignature, kSignature + 6);
  PutWord(out, bitmap.Width());
  PutWord(out, bitmap.Height());
  out.push_back(
      static_cast<std::uint8_t>(kGlobalTableFlag | kColorResolutionBits | (table_bits - 1)));
  out.push_back(0);  // background colour index
  out.push_back(0);  // square pixels
  const std::size_t entries = std::size_t{1} << table_bits;
  for (std::size_t i = 0; i < entries; ++i) {
    const ColorRef color = i < image.palette.size() ? image.palette[i] : MakeColorRef(0, 0, 0);
    out.push_back(RedOf(color));
    out.push_back(GreenOf(color));
    out.push_back(BlueOf(color));
  }
}

void PutImage(std::vector<std::uint8_t>& out, const Bitmap& bitmap, const IndexedImage& image,
              int table_bits) {
  out.push_back(0x2C);  // image separator
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, bitmap.Width());
  PutWord(out, bitmap.Height());
  out.push_back(0);  // no local table, not interlaced
  // The LZW code size cannot be below 2, even for a two-colour table.
  const int min_code_size = std::max(table_bits, 2);
  out.push_back(static_cast<std::uint8_t>(min_code_size));
  const std::vector<std::uint8_t> codes = EncodeGifLzw(image.indices, min_code_size);
  for (std::size_t offset = 0; offset < codes.size(); offset += kMaxSubBlockSize) {
    const std::size_t size = std::min(kMaxSubBlockSize, codes.size() - offset);
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(offset),
               codes.begin() + static_cast<std::ptrdiff_t>(offset + size));
  }
  out.push_back(0);     // block terminator
  out.push_back(0x3B);  // trailer
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const Bitmap& bitmap) {
  if (bitmap.Empty() || bitmap.Width() > kMaxDimension || bitmap.Height() > kMaxDimension)
    return {};
  std::optional<IndexedImage> own = OwnPaletteImage(bitmap);
  const IndexedImage image = own ? std::move(*own) : ReducedImage(bitmap);
  const int table_bits = TableBits(image.palette.size());
  std::vector<std::uint8_t> out;
  out.reserve(image.indices.size() / 2 + 1024);
  PutHeader(out, bitmap, image, table_bits);
  PutImage(out, bitmap, image, table_bits);
  return out;
}

}  // namespace quelda
