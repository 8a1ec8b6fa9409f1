/*
 * Assembles small GIF files byte by byte from a GifRecipe and checks what DecodeGif returns:
 * pixels, the transparency map, the transparent index and the fill colour. BuildGif writes the
 * header, the logical screen and its global table, an optional graphic control extension, then one
 * image descriptor with an optional local table, the LZW data in sub-blocks and the trailer. With
 * changes one field of the default recipe, and PackCodes writes raw code streams that EncodeGifLzw
 * would never produce. A parameterised table lists malformed files that must be refused, and the
 * last test cuts one file at every length.
 */
#include "codecs/gif_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codecs/gif_lzw.h"
#include "codecs/picture_file.h"
#include "support/little_endian_bytes.h"

namespace quelda {
namespace {

using test::Put16;
using test::Put32;

// What a test GIF holds: one frame on a logical screen. The file is assembled byte by byte, so
// that each test can break exactly one thing.
struct GifRecipe {
  // The defaults make a 3 x 2 frame that exactly covers a 3 x 2 screen. It uses four global
  // colours, and the default indices give red, green, blue on the first row and white, blue, green
  // on the second.
  int screen_width = 3, screen_height = 2;
  std::vector<ColorRef> global_colors = {MakeColorRef(255, 0, 0), MakeColorRef(0, 255, 0),
                                         MakeColorRef(0, 0, 255), MakeColorRef(255, 255, 255)};
  int background = 0;
  // When set, BuildGif inserts a graphic control extension that carries this index with its
  // transparency flag on.
  std::optional<int> transparent_index;
  int left = 0, top = 0, width = 3, height = 2;
  bool interlaced = false;
  std::vector<ColorRef> local_colors;
  int min_code_size = 2;
  std::vector<std::uint8_t> indices = {0, 1, 2, 3, 2, 1};  // in the order the stream sends them
  // When set, these bytes are written as they are instead of being encoded, so a test can send
  // code sequences that are not valid.
  std::optional<std::vector<std::uint8_t>> codes;          // raw LZW data instead of `indices`
};

// Colour table flag and size bits for a table (whose size must be a power of two, 2..256).
std::uint8_t TableFlags(const std::vector<ColorRef>& colors) {
  // An empty table gives flag byte 0: no table follows.
  if (colors.empty()) return 0;
  std::uint8_t bits = 0;
  while ((std::size_t{2} << bits) < colors.size()) ++bits;
  return static_cast<std::uint8_t>(0x80 | bits);
}

void PutColors(std::vector<std::uint8_t>& out, const std::vector<ColorRef>& colors) {
  for (ColorRef c : colors) out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
}

std::vector<std::uint8_t> BuildGif(const GifRecipe& recipe) {
  // Signature and version "GIF89a", followed by the logical screen width and height,
  // little-endian.
  std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, recipe.screen_width);
  Put16(out, recipe.screen_height);
  // Packed table flags, background colour index and a pixel aspect byte of 0.
  out.insert(out.end(),
             {TableFlags(recipe.global_colors), static_cast<std::uint8_t>(recipe.background), 0});
  PutColors(out, recipe.global_colors);
  if (recipe.transparent_index)
    out.insert(out.end(),
               {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(*recipe.transparent_index), 0});
  // 0x2C starts the image descriptor: left, top, width, height, then a packed byte.
  out.push_back(0x2C);
  Put16(out, recipe.left);
  Put16(out, recipe.top);
  Put16(out, recipe.width);
  Put16(out, recipe.height);
  out.push_back(
      static_cast<std::uint8_t>(TableFlags(recipe.local_colors) | (recipe.interlaced ? 0x40 : 0)));
  PutColors(out, recipe.local_colors);
  // The minimum code size byte comes right before the first data sub-block.
  out.push_back(static_cast<std::uint8_t>(recipe.min_code_size));
  const std::vector<std::uint8_t> codes =
      recipe.codes ? *recipe.codes : EncodeGifLzw(recipe.indices, recipe.min_code_size);
  // Data goes out in sub-blocks of at most 255 bytes, each preceded by its length: 600 bytes
  // become 255, 255 and 90.
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t size = std::min<std::size_t>(255, codes.size() - at);
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
               codes.begin() + static_cast<std::ptrdiff_t>(at + size));
  }
  // A zero-length sub-block ends the data, and 0x3B ends the file. The data terminator is
  // therefore always the second-to-last byte, which the truncation test relies on.
  out.insert(out.end(), {0x00, 0x3B});
  return out;
}

// LZW codes packed least significant bit first, each with its own width.
std::vector<std::uint8_t> PackCodes(const std::vector<std::pair<int, int>>& codes_and_widths) {
  std::vector<std::uint8_t> out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const auto& [code, width] : codes_and_widths) {
    // Each code is placed above the bits still pending, and whole bytes leave from the low end.
    // For {4,3},{6,3}: the buffer becomes 4 with 3 bits, then 4 | 6 << 3 = 52 with 6 bits, and the
    // final byte is 52.
    buffer |= static_cast<std::uint32_t>(code) << bits;
    for (bits += width; bits >= 8; bits -= 8, buffer >>= 8)
      out.push_back(static_cast<std::uint8_t>(buffer));
  }
  // Leftover bits go out in one last byte whose unused high bits are zero.
  if (bits > 0) out.push_back(static_cast<std::uint8_t>(buffer));
  return out;
}

// Pixels in row-major order, so expectations read like the picture, row by row.
std::vector<ColorRef> PixelsOf(const Bitmap& bitmap) {
  std::vector<ColorRef> pixels;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.Pixel(x, y));
  return pixels;
}

const ColorRef kRed = MakeColorRef(255, 0, 0), kGreen = MakeColorRef(0, 255, 0),
               kBlue = MakeColorRef(0, 0, 255), kWhite = MakeColorRef(255, 255, 255);

TEST(GifDecoder, ReadsAPlainFrame) {
  const GifDecodeResult result = DecodeGif(BuildGif({}));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(PixelsOf(*result.bitmap),
            (std::vector<ColorRef>{kRed, kGreen, kBlue, kWhite, kBlue, kGreen}));
  EXPECT_TRUE(result.transparency.empty());
  EXPECT_FALSE(result.transparent_index);
}

TEST(GifDecoder, PutsInterlacedRowsInPlace) {
  GifRecipe recipe;
  recipe.screen_width = recipe.width = 1;
  recipe.screen_height = recipe.height = 6;
  recipe.interlaced = true;
  // Rows go out as 0, 4, then 2, then 1, 3, 5; each row's index is its row number mod 4.
  recipe.indices = {0, 0, 2, 1, 3, 1};
  // Put back in place, the rows hold indices 0, 1, 2, 3, 0, 1 from top to bottom.
  const GifDecodeResult result = DecodeGif(BuildGif(recipe));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(PixelsOf(*result.bitmap),
            (std::vector<ColorRef>{kRed, kGreen, kBlue, kWhite, kRed, kGreen}));
}

TEST(GifDecoder, LocalColourTableReplacesTheGlobalOne) {
  GifRecipe recipe;
  // With the local table, index 0 is white and index 1 is blue, whatever the global table says.
  recipe.local_colors = {kWhite, kBlue};
  recipe.indices = {1, 1, 0, 0, 1, 0};
  const GifDecodeResult result = DecodeGif(BuildGif(recipe));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(PixelsOf(*result.bitmap),
            (std::vector<ColorRef>{kBlue, kBlue, kWhite, kWhite, kBlue, kWhite}));
}

TEST(GifDecoder, ReportsTransparentAndUncoveredPixelsAndFillsThemWithTheTransparentColour) {
  GifRecipe recipe;
  recipe.screen_width = 4;
  recipe.screen_height = 3;
  recipe.left = 1;
  recipe.top = 1;
  recipe.width = 2;
  recipe.height = 2;
  recipe.transparent_index = 3;
  // The 2 x 2 frame sits at (1,1) on a 4 x 3 screen. Its indices give red then transparent on
  // screen row 1, and blue then green on row 2. Every uncovered pixel and the transparent one are
  // painted white, global entry 3, and marked 1 in the transparency map.
  recipe.indices = {0, 3, 2, 1};
  const GifDecodeResult result = DecodeGif(BuildGif(recipe));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.transparent_index, 3);
  EXPECT_EQ(result.fill_color, kWhite);
  EXPECT_EQ(PixelsOf(*result.bitmap), (std::vector<ColorRef>{kWhite, kWhite, kWhite, kWhite,  //
                                                             kWhite, kRed, kWhite, kWhite,    //
                                                             kWhite, kBlue, kGreen, kWhite}));
  EXPECT_EQ(result.transparency, (std::vector<std::uint8_t>{1, 1, 1, 1,  //
                                                            1, 0, 1, 1,  //
                                                            1, 0, 0, 1}));
  EXPECT_TRUE(result.IsTransparent(2, 1));
  EXPECT_FALSE(result.IsTransparent(1, 1));
}

TEST(GifDecoder, AnImportedPictureShowsTheBackdropWhereTheGifIsTransparent) {
  GifRecipe recipe;
  recipe.screen_width = 2;
  recipe.screen_height = 1;
  recipe.width = 2;
  recipe.height = 1;
  recipe.transparent_index = 3;
  recipe.indices = {3, 1};
  const ColorRef backdrop = MakeColorRef(10, 200, 30);
  // The same kind of file read through DecodeRasterPicture: the transparent pixel takes the given
  // backdrop instead of entry 3's white.
  const PictureReadResult read =
      DecodeRasterPicture(BuildGif(recipe), ImageFileType::kGif, backdrop);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(PixelsOf(*read.bitmap), (std::vector<ColorRef>{backdrop, kGreen}));
}

TEST(GifDecoder, CutsOffWhatLiesOutsideTheScreen) {
  GifRecipe recipe;
  recipe.left = 2;
  recipe.top = 1;  // a 3x2 frame of which only the column x=2 of row y=1 is on the 3x2 screen
  const GifDecodeResult result = DecodeGif(BuildGif(recipe));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.bitmap->Width(), 3);
  EXPECT_EQ(result.bitmap->Pixel(2, 1), kRed);
  EXPECT_EQ(result.fill_color, kRed);  // the background colour, index 0
  // No transparent index is set, yet every pixel the frame does not cover is still marked
  // transparent; only (2,1) is covered.
  EXPECT_EQ(result.transparency, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 0}));
}

TEST(GifDecoder, ToleratesShortAndLongDataAndIgnoresAnInvalidTransparentIndex) {
  GifRecipe short_data;
  short_data.indices = {1, 2, 3};  // the other three pixels never arrive
  GifDecodeResult result = DecodeGif(BuildGif(short_data));
  ASSERT_TRUE(result) << result.error;
  // Pixels that never arrive are marked transparent, and the file is accepted rather than refused.
  EXPECT_EQ(result.transparency, (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 1}));

  GifRecipe long_data;
  long_data.indices = {0, 1, 2, 3, 2, 1, 3, 3, 3};  // three too many
  long_data.transparent_index = 200;                // no such entry: everything is opaque
  result = DecodeGif(BuildGif(long_data));
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(PixelsOf(*result.bitmap),
            (std::vector<ColorRef>{kRed, kGreen, kBlue, kWhite, kBlue, kGreen}));
  // Both the out-of-range index and the three extra indices are dropped. An empty transparency map
  // means every pixel is opaque.
  EXPECT_FALSE(result.transparent_index);
  EXPECT_TRUE(result.transparency.empty());
}

// name becomes the parameterised test's name through the lambda at the end of the instantiation,
// so it must stay a valid identifier.
struct BadCase {
  const char* name;
  std::function<std::vector<std::uint8_t>()> make;
};

// A default recipe with one change applied, for the refusal cases.
GifRecipe With(std::function<void(GifRecipe&)> change) {
  GifRecipe recipe;
  change(recipe);
  return recipe;
}

class GifDecoderRefuses : public testing::TestWithParam<BadCase> {};

// Refusal means both things at once: no bitmap and a non-empty error.
TEST_P(GifDecoderRefuses, WithAnError) {
  const GifDecodeResult result = DecodeGif(GetParam().make());
  EXPECT_FALSE(result.bitmap);
  EXPECT_FALSE(result.error.empty());
}

// With a code size of 2 the clear code is 4, the end code 5 and the first codes are 3 bits wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, GifDecoderRefuses,
    testing::Values(
        BadCase{"Empty", [] { return std::vector<std::uint8_t>{}; }},
        BadCase{"NotAGif",
                [] {
                  auto bytes = BuildGif({});
                  // Index 4 is the '9' of "89a", so the signature becomes "GIF88a".
                  bytes[4] = '8';
                  return bytes;
                }},
        BadCase{"ZeroWidthScreen",
                [] { return BuildGif(With([](GifRecipe& s) { s.screen_width = 0; })); }},
        BadCase{"AbsurdScreen",
                [] {
                  return BuildGif(
                      With([](GifRecipe& s) { s.screen_width = s.screen_height = 65535; }));
                }},
        BadCase{"AbsurdFrame",
                [] { return BuildGif(With([](GifRecipe& s) { s.width = s.height = 65535; })); }},
        BadCase{"ZeroHeightFrame",
                [] { return BuildGif(With([](GifRecipe& s) { s.height = 0; })); }},
        BadCase{"NoColourTable",
                [] { return BuildGif(With([](GifRecipe& s) { s.global_colors.clear(); })); }},
        BadCase{"CodeSizeZero",
                [] { return BuildGif(With([](GifRecipe& s) { s.min_code_size = 0; })); }},
        BadCase{"CodeSizeTwelve",
                [] { return BuildGif(With([](GifRecipe& s) { s.min_code_size = 12; })); }},
        BadCase{"FirstCodeUndefined",
                [] {
                  return BuildGif(With([](GifRecipe& s) {
                    // A clear code and then 6. Right after a clear, code 6 is the next table entry
                    // but is not defined yet, because no literal has been read.
                    s.codes = PackCodes({{4, 3}, {6, 3}});
                  }));
                }},
        BadCase{"CodeBeyondTheTable",
                [] {
                  return BuildGif(With([](GifRecipe& s) {
                    // After the clear and the literal 1, code 6 would be the one still-undefined
                    // code allowed; 7 lies past it.
                    s.codes = PackCodes({{4, 3}, {1, 3}, {7, 3}});
                  }));
                }},
        BadCase{"IndexOutsideThePalette",
                [] {
                  return BuildGif(With([](GifRecipe& s) {
                    // Two colours are declared and written, so index 2 in the data has no entry.
                    s.global_colors.resize(2);
                    s.indices = {0, 1, 2, 0, 1, 0};
                  }));
                }},
        BadCase{"NoImageBeforeTheTrailer",
                [] {
                  auto bytes = BuildGif({});
                  // 13 bytes are the signature and screen descriptor, and 12 are the four global
                  // colours. The cut falls where the image separator starts, and appending a
                  // trailer leaves a file with no image.
                  bytes.resize(13 + 12);
                  bytes.push_back(0x3B);
                  return bytes;
                }},
        BadCase{"UnknownBlock",
                [] {
                  auto bytes = BuildGif({});
                  // Overwrites the image separator with 0x99, where the decoder expects an
                  // extension, image or trailer byte.
                  bytes[13 + 12] = 0x99;
                  return bytes;
                }}),
    [](const testing::TestParamInfo<BadCase>& param_info) { return param_info.param.name; });

TEST(GifDecoder, RefusesEveryCutThroughTheImageAndAcceptsCutsAfterIt) {
  GifRecipe recipe;
  recipe.transparent_index = 1;
  const std::vector<std::uint8_t> whole = BuildGif(recipe);
  const std::size_t image_end = whole.size() - 1;  // the data's terminator is the last byte but one
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const GifDecodeResult result = DecodeGif(std::span(whole.data(), size));
    // A length of image_end keeps everything except the trailer. Any shorter prefix loses at least
    // the data terminator, and the transparency extension in the recipe makes cuts through it
    // count as well.
    EXPECT_EQ(result.bitmap.has_value(), size >= image_end) << size;
    EXPECT_EQ(result.error.empty(), size >= image_end) << size;
  }
}

}  // namespace
}  // namespace quelda
