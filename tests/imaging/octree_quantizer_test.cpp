#include "imaging/octree_quantizer.h"

#include <gtest/gtest.h>

#include "support/gif_test_support.h"

namespace quelda {
namespace {

struct CheapestFoldCase {
  const char* name;
  std::uint32_t near_pair_pixels;  // pixels of each colour of the pair one apart in blue
  // Pixels of the darker colour of the pair one apart in every channel; the lighter has three
  // times as many.
  std::uint32_t far_pair_pixels;
  std::vector<ColorRef> expected;
};

class OctreeCheapestFold : public testing::TestWithParam<CheapestFoldCase> {};

// Two level-7 nodes of two leaves each and room for three colours: the node whose merge adds the
// least squared error folds into its weighted mean, whichever has fewer pixels.
TEST_P(OctreeCheapestFold, FoldsTheNodeThatAddsTheLeastError) {
  const CheapestFoldCase& param = GetParam();
  OctreeQuantizer octree;
  octree.Add(MakeColorRef(0, 0, 0), param.near_pair_pixels);
  octree.Add(MakeColorRef(0, 0, 1), param.near_pair_pixels);
  octree.Add(MakeColorRef(128, 128, 128), param.far_pair_pixels);
  octree.Add(MakeColorRef(129, 129, 129), param.far_pair_pixels * 3);
  EXPECT_EQ(octree.Reduce(3), param.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OctreeCheapestFold,
                         testing::Values(
                             // Near pair: 20 pixels, error 20 * 0.5^2 = 5. Far pair: 4 pixels, mean
                             // 128.75, error 1 * 3 * 0.75^2 + 3 * 3 * 0.25^2 = 2.25.
                             CheapestFoldCase{"FewerPixelsAndCheaper",
                                              10,
                                              1,
                                              {MakeColorRef(0, 0, 0), MakeColorRef(0, 0, 1),
                                               MakeColorRef(129, 129, 129)}},
                             // Near pair: 20 pixels, error 5. Far pair: 12 pixels, error 3 * 3 *
                             // 0.75^2 + 9 * 3 * 0.25^2 = 6.75: the pair with more pixels folds,
                             // which a least-pixels rule would not do.
                             CheapestFoldCase{"MorePixelsButCheaper",
                                              10,
                                              3,
                                              {MakeColorRef(0, 0, 1), MakeColorRef(128, 128, 128),
                                               MakeColorRef(129, 129, 129)}}),
                         [](const testing::TestParamInfo<CheapestFoldCase>& param_info) {
                           return param_info.param.name;
                         });

TEST(OctreeQuantizer, FoldsUpwardsUntilTheColoursFit) {
  OctreeQuantizer octree;
  octree.Add(MakeColorRef(0, 0, 0), 1);
  octree.Add(MakeColorRef(1, 1, 1), 3);
  octree.Add(MakeColorRef(255, 255, 255), 2);
  octree.Add(MakeColorRef(254, 254, 254), 2);
  octree.Add(MakeColorRef(0, 0, 0), 0);  // adds nothing
  EXPECT_EQ(octree.Reduce(2),
            (std::vector<ColorRef>{MakeColorRef(1, 1, 1), MakeColorRef(255, 255, 255)}));
}

TEST(OctreeQuantizer, BitmapShortcutGivesTheFullTreesPalette) {
  for (const Bitmap& bitmap :
       {gif_test::PhotoLikeBitmap(300, 200, 11), gif_test::PhotoLikeBitmap(12, 12, 12)}) {
    // The first has colours in far more than 236 level-5 nodes, the second too few pixels for that.
    OctreeQuantizer full;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) full.Add(bitmap.Pixel(x, y), 1);
    EXPECT_EQ(OctreeQuantizer::PaletteOf(bitmap, 236), full.Reduce(236));
  }
}

TEST(OctreeQuantizer, LeavesOfABitmapAccountForEveryPixel) {
  const Bitmap bitmap = gif_test::PhotoLikeBitmap(64, 48, 13);
  ColorTally expected;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) expected.Add(bitmap.Pixel(x, y), 1);
  // Many colours (level-5 nodes as leaves) and few (every colour a leaf): the sums stay exact.
  for (const int max_colors : {8, 4096}) {
    ColorTally total;
    for (const ColorTally& leaf : OctreeQuantizer::OfBitmap(bitmap, max_colors).Leaves())
      total.Absorb(leaf);
    EXPECT_EQ(total.pixels, expected.pixels) << max_colors;
    EXPECT_EQ(total.red, expected.red) << max_colors;
    EXPECT_EQ(total.green, expected.green) << max_colors;
    EXPECT_EQ(total.blue, expected.blue) << max_colors;
  }
}

TEST(OctreeQuantizer, ReducingTwiceGivesTheSamePalette) {
  const OctreeQuantizer octree =
      OctreeQuantizer::OfBitmap(gif_test::PhotoLikeBitmap(80, 60, 14), 40);
  const std::vector<ColorRef> first = octree.Reduce(40);
  EXPECT_LE(first.size(), 40u);
  EXPECT_EQ(octree.Reduce(40), first);
}

}  // namespace
}  // namespace quelda
