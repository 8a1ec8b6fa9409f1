#include "imaging/box_cut_quantizer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/color_tally_group.h"

namespace quelda {
namespace {

TEST(BoxCutQuantizer, CutsWhereTheLeastErrorRemains) {
  // Ten pixels at red 0, ten at 100 and one at 200. Cutting off the lone pixel leaves 20 * 50^2 =
  // 50000; cutting off red 0 leaves 10 * 9.1^2 + 90.9^2, about 9100, though it splits the many.
  const std::vector<ColorTally> groups = {Group(MakeColorRef(0, 0, 0), 10),
                                          Group(MakeColorRef(100, 0, 0), 10),
                                          Group(MakeColorRef(200, 0, 0), 1)};
  // (10 * 100 + 200) / 11 = 109.1.
  EXPECT_EQ(BoxCutPalette(groups, 2),
            (std::vector<ColorRef>{MakeColorRef(0, 0, 0), MakeColorRef(109, 0, 0)}));
}

TEST(BoxCutQuantizer, CutsTheBoxWithTheMostErrorFirst) {
  // A wide pair in blue and a narrow pair in green; with three colours only the wide pair is cut.
  const std::vector<ColorTally> groups = {
      Group(MakeColorRef(0, 0, 0), 5), Group(MakeColorRef(0, 0, 250), 5),
      Group(MakeColorRef(200, 100, 0), 5), Group(MakeColorRef(200, 140, 0), 5)};
  EXPECT_EQ(BoxCutPalette(groups, 3),
            (std::vector<ColorRef>{MakeColorRef(0, 0, 0), MakeColorRef(200, 120, 0),
                                   MakeColorRef(0, 0, 250)}));
}

TEST(BoxCutQuantizer, GivesEveryColourItsOwnBoxWhenThereIsRoom) {
  std::vector<ColorTally> groups;
  for (int i = 0; i < 8; ++i)
    groups.push_back(Group(MakeColorRef(static_cast<std::uint8_t>(i * 32),
                                        static_cast<std::uint8_t>(255 - i * 32), 77),
                           static_cast<std::uint64_t>(i + 1)));
  std::vector<ColorRef> palette = BoxCutPalette(groups, 236);
  std::sort(palette.begin(), palette.end());
  std::vector<ColorRef> expected;
  for (const ColorTally& group : groups) expected.push_back(group.Mean());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(palette, expected);
}

TEST(BoxCutQuantizer, ColoursOfOneHistogramCellShareTheirWeightedMean) {
  // One step of the histogram is 8 values wide: these three cannot be told apart.
  const std::vector<ColorTally> groups = {Group(MakeColorRef(64, 64, 64), 1),
                                          Group(MakeColorRef(70, 64, 64), 3),
                                          Group(MakeColorRef(64, 71, 66), 4)};
  // Red (64 + 210 + 256) / 8 = 66.25, green (64 + 192 + 284) / 8 = 67.5 rounded up, blue 65.
  EXPECT_EQ(BoxCutPalette(groups, 10), (std::vector<ColorRef>{MakeColorRef(66, 68, 65)}));
}

TEST(BoxCutQuantizer, NoPixelsNoColoursAndAtLeastOneColourOtherwise) {
  EXPECT_TRUE(BoxCutPalette({}, 236).empty());
  EXPECT_TRUE(BoxCutPalette(std::vector<ColorTally>{ColorTally{}}, 236).empty());
  const std::vector<ColorTally> groups = {Group(MakeColorRef(0, 0, 0), 1),
                                          Group(MakeColorRef(255, 255, 255), 1)};
  EXPECT_EQ(BoxCutPalette(groups, 0), (std::vector<ColorRef>{MakeColorRef(128, 128, 128)}));
}

}  // namespace
}  // namespace quelda
