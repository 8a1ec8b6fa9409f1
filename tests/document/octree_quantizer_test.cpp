#include "document/octree_quantizer.h"

#include <gtest/gtest.h>

#include "gif_test_support.h"

namespace quelda {
namespace {

TEST(OctreeQuantizer, FoldsTheLeastUsedNodeFirstIntoItsWeightedMean) {
  OctreeQuantizer octree;
  octree.Add(MakeColorRef(0, 0, 0), 10);
  octree.Add(MakeColorRef(0, 0, 1), 10);
  octree.Add(MakeColorRef(128, 128, 128), 1);
  octree.Add(MakeColorRef(128, 128, 129), 1);
  octree.Add(MakeColorRef(255, 255, 255), 5);
  // Five leaves, room for four: of the level-7 nodes with two leaves, the one with 2 pixels folds.
  EXPECT_EQ(octree.Reduce(4),
            (std::vector<ColorRef>{MakeColorRef(0, 0, 0), MakeColorRef(0, 0, 1),
                                   MakeColorRef(128, 128, 129), MakeColorRef(255, 255, 255)}));
}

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

}  // namespace
}  // namespace quelda
