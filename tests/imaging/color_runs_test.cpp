#include "imaging/color_runs.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace quelda {
namespace {

struct Run {
  ColorRef color;
  std::size_t first, count;
  bool operator==(const Run&) const = default;
};

std::vector<Run> RunsOf(const Bitmap& bitmap) {
  std::vector<Run> runs;
  ForEachColorRun(bitmap, [&](ColorRef color, std::size_t first, std::size_t count) {
    runs.push_back({color, first, count});
  });
  return runs;
}

// The runs by the plain definition: a new run wherever a pixel differs from the one before.
std::vector<Run> RunsByComparingEachPixel(const Bitmap& bitmap) {
  std::vector<Run> runs;
  std::size_t position = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x, ++position) {
      const ColorRef color = bitmap.Pixel(x, y);
      if (runs.empty() || runs.back().color != color) runs.push_back({color, position, 0});
      ++runs.back().count;
    }
  return runs;
}

struct RunsCase {
  const char* name;
  std::function<Bitmap()> make;
};

class ColorRuns : public testing::TestWithParam<RunsCase> {};

TEST_P(ColorRuns, AreThePixelsRunsInOrder) {
  const Bitmap bitmap = GetParam().make();
  EXPECT_EQ(RunsOf(bitmap), RunsByComparingEachPixel(bitmap));
}

// Pixels that differ only in the byte a 32-bit read takes from the next pixel, and a last pixel
// that matches or misses the run before it by one channel.
Bitmap RowOf(std::vector<ColorRef> colors) {
  Bitmap bitmap(static_cast<int>(colors.size()), 1);
  for (std::size_t x = 0; x < colors.size(); ++x)
    bitmap.SetPixel(static_cast<int>(x), 0, colors[x]);
  return bitmap;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ColorRuns,
    testing::Values(
        RunsCase{"OnePixel", [] { return RowOf({MakeColorRef(1, 2, 3)}); }},
        RunsCase{"LastPixelContinuesTheRun",
                 [] {
                   return RowOf({MakeColorRef(9, 9, 9), MakeColorRef(9, 9, 9)});
                 }},
        RunsCase{
            "LastPixelDiffersInBlueOnly",
            [] {
              return RowOf({MakeColorRef(9, 9, 9), MakeColorRef(9, 9, 9), MakeColorRef(9, 9, 10)});
            }},
        // Equal pixels whose next pixels start with different bytes.
        RunsCase{"NextPixelsFirstByteDiffers",
                 [] {
                   return RowOf({MakeColorRef(5, 6, 7), MakeColorRef(5, 6, 7),
                                 MakeColorRef(200, 6, 7), MakeColorRef(200, 6, 7),
                                 MakeColorRef(5, 6, 8), MakeColorRef(5, 6, 7)});
                 }},
        RunsCase{"RunsGoOnIntoTheNextRow", [] { return Bitmap(7, 3, MakeColorRef(1, 1, 1)); }},
        RunsCase{"NoiseOfTwoColours",
                 [] {
                   Bitmap bitmap(61, 17);
                   std::mt19937 random(5);
                   for (int y = 0; y < bitmap.Height(); ++y)
                     for (int x = 0; x < bitmap.Width(); ++x)
                       bitmap.SetPixel(
                           x, y, random() % 3 ? MakeColorRef(0, 0, 0) : MakeColorRef(0, 0, 1));
                   return bitmap;
                 }}),
    [](const testing::TestParamInfo<RunsCase>& param_info) { return param_info.param.name; });

TEST(ColorRuns, AnEmptyBitmapHasNone) { EXPECT_TRUE(RunsOf(Bitmap()).empty()); }

}  // namespace
}  // namespace quelda
