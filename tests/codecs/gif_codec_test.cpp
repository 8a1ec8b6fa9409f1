#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <set>

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"
#include "codecs/png_decoder.h"
#include "imaging/system_palette.h"
#include "support/gif_test_support.h"

namespace quelda {
namespace {

constexpr std::int64_t kMaxPictureSide = 4096;

// The global colour table of a file written by EncodeGif, read straight from its bytes.
std::vector<ColorRef> GlobalPalette(const std::vector<std::uint8_t>& gif) {
  constexpr std::size_t kTableOffset = 13;
  const std::size_t entries = std::size_t{2} << (gif.at(10) & 0x07);
  std::vector<ColorRef> palette;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = kTableOffset + i * 3;
    palette.push_back(MakeColorRef(gif.at(at), gif.at(at + 1), gif.at(at + 2)));
  }
  return palette;
}

// The palette entry nearest to a colour by a plain scan: lower index on a tie.
ColorRef NearestByScan(const std::vector<ColorRef>& palette, ColorRef color) {
  std::size_t best = 0;
  int best_distance = 1 << 30;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const int dr = RedOf(palette[i]) - RedOf(color), dg = GreenOf(palette[i]) - GreenOf(color),
              db = BlueOf(palette[i]) - BlueOf(color);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return palette[best];
}

// A bitmap whose pixels are drawn at random from `colors` distinct colours.
Bitmap RandomIndexedBitmap(int width, int height, int colors, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, colors - 1);
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int c = pick(random);
      bitmap.SetPixel(x, y,
                      MakeColorRef(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c * 7),
                                   static_cast<std::uint8_t>(255 - c)));
    }
  return bitmap;
}

// Every one of `count` distinct colours once, row by row, the rest of the bitmap in the last one.
Bitmap DistinctColorsBitmap(int width, int height, int count) {
  Bitmap bitmap(width, height);
  for (int i = 0; i < width * height; ++i) {
    const int c = std::min(i, count - 1);
    bitmap.SetPixel(
        i % width, i / width,
        MakeColorRef(static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8), 77));
  }
  return bitmap;
}

struct RoundTripCase {
  const char* name;
  std::function<Bitmap()> make;
};

class GifRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(GifRoundTrip, FewColourImagesComeBackExactly) {
  const Bitmap source = GetParam().make();
  const std::vector<std::uint8_t> gif = EncodeGif(source);
  const GifDecodeResult decoded = DecodeGif(gif);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_TRUE(decoded.transparency.empty());
  ASSERT_EQ(*decoded.bitmap, source);
  EXPECT_EQ(EncodeGif(*decoded.bitmap), gif);
}

INSTANTIATE_TEST_SUITE_P(
    Images, GifRoundTrip,
    testing::Values(
        RoundTripCase{"OnePixel", [] { return Bitmap(1, 1, MakeColorRef(10, 20, 30)); }},
        RoundTripCase{"OneColourLongRuns", [] { return Bitmap(5000, 3, MakeColorRef(200, 0, 9)); }},
        RoundTripCase{"TwoColourNoise", [] { return RandomIndexedBitmap(123, 77, 2, 1); }},
        RoundTripCase{"ThreeColours", [] { return RandomIndexedBitmap(9, 5, 3, 2); }},
        RoundTripCase{"Exactly256Colours", [] { return DistinctColorsBitmap(16, 16, 256); }},
        // Noise fills the string table many times over, so the stream carries many clear codes.
        RoundTripCase{"Noise256ColoursFillsTheCodeTable",
                      [] { return RandomIndexedBitmap(400, 300, 256, 3); }},
        RoundTripCase{"Noise17ColoursOddWidth",
                      [] { return RandomIndexedBitmap(333, 97, 17, 4); }}),
    [](const testing::TestParamInfo<RoundTripCase>& param_info) { return param_info.param.name; });

TEST(GifEncoder, FewColoursGetTheirOwnPaddedPalette) {
  Bitmap source(4, 1);
  source.SetPixel(0, 0, MakeColorRef(9, 8, 7));
  source.SetPixel(1, 0, MakeColorRef(250, 1, 2));
  source.SetPixel(2, 0, MakeColorRef(3, 4, 250));
  source.SetPixel(3, 0, MakeColorRef(250, 1, 2));
  const std::vector<ColorRef> palette = GlobalPalette(EncodeGif(source));
  EXPECT_EQ(palette, (std::vector<ColorRef>{MakeColorRef(9, 8, 7), MakeColorRef(250, 1, 2),
                                            MakeColorRef(3, 4, 250), MakeColorRef(0, 0, 0)}));
}

struct ReducedCase {
  const char* name;
  std::function<Bitmap()> make;
  double min_psnr;
};

class GifReduction : public testing::TestWithParam<ReducedCase> {};

TEST_P(GifReduction, KeepsSystemColoursAndMapsEachPixelToItsNearestEntry) {
  const Bitmap source = GetParam().make();
  const std::vector<std::uint8_t> gif = EncodeGif(source);
  const std::vector<ColorRef> palette = GlobalPalette(gif);
  ASSERT_EQ(palette.size(), 256u);
  for (int i = 0; i < kLowSystemColorCount; ++i) EXPECT_EQ(palette[i], kSystemColors[i]) << i;
  for (int i = kHighSystemColorStart; i < 256; ++i)
    EXPECT_EQ(palette[i], kSystemColors[i - kHighSystemColorStart + kLowSystemColorCount]) << i;
  // The quantiser must have found real colours for the image, not left its slots empty.
  const std::set<ColorRef> image_colors(palette.begin() + kLowSystemColorCount,
                                        palette.begin() + kHighSystemColorStart);
  EXPECT_GT(image_colors.size(), 200u);

  const GifDecodeResult decoded = DecodeGif(gif);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_GE(gif_test::Psnr(source, *decoded.bitmap), GetParam().min_psnr);
  int wrong = 0;
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x)
      if (decoded.bitmap->Pixel(x, y) != NearestByScan(palette, source.Pixel(x, y))) ++wrong;
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Images, GifReduction,
    // The photograph stand-in spans most of the colour cube and carries noise of +-4 per channel,
    // which 236 colours cover only coarsely; an octree alone reaches about 29.2 dB on it, box cuts
    // refined by k-means about 30.5.
    testing::Values(
        ReducedCase{"PhotoLike", [] { return gif_test::PhotoLikeBitmap(240, 160, 5); }, 29.5},
        ReducedCase{"Just257Colours", [] { return DistinctColorsBitmap(20, 20, 257); }, 60.0},
        ReducedCase{"AllGreys",
                    [] {
                      Bitmap b(256, 4);
                      for (int x = 0; x < 256; ++x)
                        for (int y = 0; y < 4; ++y) {
                          const auto v = static_cast<std::uint8_t>(x);
                          b.SetPixel(x, y, MakeColorRef(v, v, static_cast<std::uint8_t>(v ^ y)));
                        }
                      return b;
                    },
                    48.0}),
    [](const testing::TestParamInfo<ReducedCase>& param_info) { return param_info.param.name; });

// The card picture of the speed comparison (gradient, photograph, logo and text): the palette must
// keep it at 38 dB or better, where an octree alone gave about 36.4 and refined by k-means 37.6.
TEST(GifEncoder, KeepsTheSharedCardPictureAbove38Decibels) {
  const auto inputs = test::BenchInputsDir();
  if (!inputs) GTEST_SKIP() << test::BenchInputsNotFound();
  const std::vector<std::uint8_t> png = gif_test::ReadBytes(*inputs / "card1000.png");
  ASSERT_FALSE(png.empty()) << "card1000.png missing from " << inputs->string();
  const PngDecodeResult source =
      DecodePng(png, {kMaxPictureSide, kMaxPictureSide * kMaxPictureSide});
  ASSERT_TRUE(source) << source.error;
  const GifDecodeResult decoded = DecodeGif(EncodeGif(*source.bitmap));
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_GE(gif_test::Psnr(*source.bitmap, *decoded.bitmap), 38.0);
}

TEST(GifEncoder, WritesNothingForBitmapsAGifCannotHold) {
  EXPECT_TRUE(EncodeGif(Bitmap()).empty());
  EXPECT_TRUE(EncodeGif(Bitmap(65536, 1)).empty());
  EXPECT_FALSE(EncodeGif(Bitmap(65535, 1)).empty());
}

}  // namespace
}  // namespace quelda
