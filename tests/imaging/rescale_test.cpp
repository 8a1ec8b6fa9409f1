#include "imaging/rescale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelda {
namespace {

constexpr int kBox = static_cast<int>(RescaleMethod::Box);
constexpr int kTriangle = static_cast<int>(RescaleMethod::Triangle);
constexpr int kHermite = static_cast<int>(RescaleMethod::Hermite);
constexpr int kBell = static_cast<int>(RescaleMethod::Bell);
constexpr int kSpline = static_cast<int>(RescaleMethod::Spline);
constexpr int kLanczos = static_cast<int>(RescaleMethod::Lanczos);
constexpr int kMitchell = static_cast<int>(RescaleMethod::Mitchell);

// Grey values row by row.
Bitmap GreyPicture(int width, int height, const std::vector<int>& values) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint8_t>(values[static_cast<std::size_t>(y * width + x)]);
      picture.SetPixel(x, y, MakeColorRef(v, v, v));
    }
  }
  return picture;
}

std::vector<int> GreyValues(const Bitmap& picture) {
  std::vector<int> values;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const ColorRef c = picture.Pixel(x, y);
      EXPECT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << "at " << x << "," << y;
      values.push_back(RedOf(c));
    }
  }
  return values;
}

// A picture with different content in every channel and no symmetry.
Bitmap PatternPicture(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.SetPixel(x, y,
                       MakeColorRef(static_cast<std::uint8_t>((x * 37 + y * 11) % 256),
                                    static_cast<std::uint8_t>((x * x + 3 * y * y) % 256),
                                    static_cast<std::uint8_t>(((x ^ y) * 29) % 256)));
    }
  }
  return picture;
}

// Expected values worked out by hand from the integer weights (weights in 1/256):
// e.g. Triangle at half-way gives 128 + 128, Bell at the same size 32 + 192 + 32, Spline
// 43 + 171 + 43 = 257, Mitchell 14 + 228 + 14, Lanczos at half-way 6, -35, 156, 156, -35, 6.
struct GoldenCase {
  std::string name;
  int method;
  int sourceWidth;
  int sourceHeight;
  std::vector<int> source;
  int targetWidth;
  int targetHeight;
  std::vector<int> expected;
};

class RescaleGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(RescaleGolden, MatchesHandComputedPixels) {
  const GoldenCase& c = GetParam();
  const Bitmap result = Rescale(GreyPicture(c.sourceWidth, c.sourceHeight, c.source), c.targetWidth,
                                c.targetHeight, c.method);
  ASSERT_EQ(result.Width(), c.targetWidth);
  ASSERT_EQ(result.Height(), c.targetHeight);
  EXPECT_EQ(GreyValues(result), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rescale, RescaleGolden,
    testing::Values(
        // Target of one pixel: scale 1/4, weights 64 at -2, -1, 0, 1; position -1 reads pixel 1
        // and -2 reads pixel 2 (the left mirror does not repeat the edge pixel).
        GoldenCase{"BoxToOnePixelMirrorsLeftEdge", kBox, 4, 1, {10, 20, 40, 80}, 1, 1, {22}},
        GoldenCase{"BoxToOnePixelMirrorsTopEdge", kBox, 1, 4, {10, 20, 40, 80}, 1, 1, {22}},
        // Half-way values are truncated, not rounded: (100 + 255) / 2 = 177.
        GoldenCase{
            "TriangleEnlarges", kTriangle, 3, 1, {0, 100, 255}, 5, 1, {0, 50, 100, 177, 255}},
        // Last target: weights 64, 128 at pixel 4 and 64 at position 5, which reads pixel 4 (the
        // right mirror repeats the edge pixel): (70 + 3 * 91) / 4 = 85.
        GoldenCase{"TriangleShrinksMirroringRightEdge",
                   kTriangle,
                   5,
                   1,
                   {10, 30, 50, 70, 91},
                   3,
                   1,
                   {20, 50, 85}},
        GoldenCase{"TriangleShrinksMirroringBottomEdge",
                   kTriangle,
                   1,
                   5,
                   {10, 30, 50, 70, 91},
                   1,
                   3,
                   {20, 50, 85}},
        // The horizontal pass runs first and truncates: the centre is (0 + 3) / 2 = 1; the
        // vertical pass first would give (1 + 3) / 2 = 2.
        GoldenCase{"TriangleRunsHorizontalPassFirst",
                   kTriangle,
                   2,
                   2,
                   {0, 1, 2, 5},
                   3,
                   3,
                   {0, 0, 1, 1, 1, 3, 2, 3, 5}},
        // Quarter steps: weights 216 and 40.
        GoldenCase{"HermiteEnlarges", kHermite, 2, 1, {0, 200}, 5, 1, {0, 31, 100, 168, 200}},
        GoldenCase{"BellBlursAtSameSize", kBell, 5, 1, {0, 0, 100, 0, 0}, 5, 1, {0, 12, 75, 12, 0}},
        // The weights add up to 257, and the sum is what divides.
        GoldenCase{
            "SplineDividesByWeightSum", kSpline, 5, 1, {0, 0, 100, 0, 0}, 5, 1, {0, 16, 66, 16, 0}},
        GoldenCase{
            "MitchellBlursAtSameSize", kMitchell, 5, 1, {0, 0, 100, 0, 0}, 5, 1, {0, 5, 89, 5, 0}},
        // Weight sum 254: (156 * 10 + 121 * 200 - 23 * 30) / 254 = 98.
        GoldenCase{"LanczosEnlargesWithNegativeLobes",
                   kLanczos,
                   3,
                   1,
                   {10, 200, 30},
                   5,
                   1,
                   {10, 98, 200, 145, 30}},
        GoldenCase{"LanczosClampsOvershootAbove",
                   kLanczos,
                   3,
                   1,
                   {255, 255, 0},
                   5,
                   1,
                   {255, 255, 255, 133, 0}},
        GoldenCase{"LanczosClampsNegativeSumsToBlack",
                   kLanczos,
                   3,
                   1,
                   {0, 0, 255},
                   5,
                   1,
                   {0, 0, 0, 121, 255}},
        // The filter reaches five pixels beyond a two-pixel picture: positions keep reflecting
        // (period 3), so -3 reads pixel 0 and -5 reads pixel 1: (94 * 0 + 162 * 200) / 256.
        GoldenCase{
            "LanczosKeepsReflectingBeyondTinyPicture", kLanczos, 2, 1, {0, 200}, 1, 1, {126}},
        // Shrinking more than 512 times rounds every Box weight (1/1000 * 256) to 0; with no
        // weight left the sum of nothing is divided by 256.
        GoldenCase{
            "ExtremeShrinkLosesAllWeights", kBox, 1000, 1, std::vector<int>(1000, 200), 1, 1, {0}}),
    [](const testing::TestParamInfo<GoldenCase>& testCase) { return testCase.param.name; });

TEST(Rescale, SameSizeKeepsPixelsForInterpolatingFilters) {
  // Box, Triangle, Hermite and Lanczos are 1 at 0 and 0 at every other whole number; the other
  // three blur at the same size (see the golden cases).
  const Bitmap source = PatternPicture(13, 9);
  for (int method : {kBox, kTriangle, kHermite, kLanczos}) {
    EXPECT_EQ(Rescale(source, 13, 9, method), source) << "method " << method;
  }
}

TEST(Rescale, UniformColourStaysUniform) {
  struct Size {
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
  };
  const Size sizes[] = {{1, 1, 1, 1}, {1, 1, 7, 3},   {3, 2, 1, 1},  {5, 4, 2, 9},
                        {9, 7, 4, 3}, {2, 2, 40, 30}, {40, 3, 5, 1}, {300, 200, 31, 17}};
  const ColorRef colour = MakeColorRef(0x12, 0x9A, 0xF0);
  for (int method = 0; method < kRescaleMethodCount; ++method) {
    for (const Size& s : sizes) {
      const Bitmap result = Rescale(Bitmap(s.sourceWidth, s.sourceHeight, colour), s.targetWidth,
                                    s.targetHeight, method);
      EXPECT_EQ(result, Bitmap(s.targetWidth, s.targetHeight, colour))
          << "method " << method << ", " << s.sourceWidth << "x" << s.sourceHeight << " to "
          << s.targetWidth << "x" << s.targetHeight;
    }
  }
}

TEST(Rescale, MethodIndexOutsideTheListMeansBox) {
  const Bitmap source = PatternPicture(11, 7);
  const Bitmap box = Rescale(source, 5, 4, kBox);
  ASSERT_NE(box, Rescale(source, 5, 4, kTriangle));  // otherwise the check below proves nothing
  for (int method : {-1, kRescaleMethodCount, 1000}) {
    EXPECT_EQ(Rescale(source, 5, 4, method), box) << "method " << method;
  }
}

TEST(Rescale, RepeatsExactly) {
  const Bitmap source = PatternPicture(37, 23);
  for (int method = 0; method < kRescaleMethodCount; ++method) {
    EXPECT_EQ(Rescale(source, 17, 41, method), Rescale(source, 17, 41, method))
        << "method " << method;
  }
}

TEST(Rescale, OnePixelWideSourceGivesIdenticalColumns) {
  std::vector<int> ramp(300);
  for (int y = 0; y < 300; ++y) ramp[static_cast<std::size_t>(y)] = y * 255 / 299;
  const Bitmap source = GreyPicture(1, 300, ramp);
  for (int method = 0; method < kRescaleMethodCount; ++method) {
    const Bitmap result = Rescale(source, 4, 40, method);
    ASSERT_EQ(result.Width(), 4);
    ASSERT_EQ(result.Height(), 40);
    for (int y = 0; y < 40; ++y) {
      for (int x = 1; x < 4; ++x) {
        EXPECT_EQ(result.Pixel(x, y), result.Pixel(0, y)) << "method " << method << " row " << y;
      }
    }
  }
}

TEST(Rescale, LargeEnlargementKeepsCornersAndRamps) {
  const Bitmap source = GreyPicture(2, 2, {0, 255, 90, 30});
  const Bitmap triangle = Rescale(source, 1000, 1000, kTriangle);
  ASSERT_EQ(triangle.Width(), 1000);
  EXPECT_EQ(RedOf(triangle.Pixel(0, 0)), 0);
  EXPECT_EQ(RedOf(triangle.Pixel(999, 0)), 255);
  EXPECT_EQ(RedOf(triangle.Pixel(0, 999)), 90);
  EXPECT_EQ(RedOf(triangle.Pixel(999, 999)), 30);
  for (int x = 1; x < 1000; ++x) {
    ASSERT_LE(RedOf(triangle.Pixel(x - 1, 0)), RedOf(triangle.Pixel(x, 0))) << "column " << x;
  }

  // Box picks the nearest source pixel, so no new value appears.
  const std::vector<int> box = GreyValues(Rescale(source, 1000, 1000, kBox));
  for (int v : box) ASSERT_TRUE(v == 0 || v == 255 || v == 90 || v == 30) << v;
}

TEST(Rescale, UnusableInputGivesEmptyOrBlankBitmap) {
  const Bitmap source = PatternPicture(4, 3);
  struct Case {
    int width, height;
  };
  for (const Case& c :
       {Case{0, 5}, Case{5, 0}, Case{-1, 3}, Case{3, -7}, Case{kMaxRescaleSide + 1, 1},
        Case{1, kMaxRescaleSide + 1}, Case{kMaxRescaleSide, kMaxRescaleSide}}) {
    EXPECT_TRUE(Rescale(source, c.width, c.height, kLanczos).Empty()) << c.width << "x" << c.height;
  }

  // The intermediate picture is as high as the source and as wide as the target.
  const Bitmap tall(1, 100000);
  EXPECT_TRUE(Rescale(tall, kMaxRescaleSide, 1, kBox).Empty());

  // Nothing to draw from: the result has the asked size and stays black.
  EXPECT_EQ(Rescale(Bitmap(), 3, 2, kBox), Bitmap(3, 2));
}

}  // namespace
}  // namespace quelda
