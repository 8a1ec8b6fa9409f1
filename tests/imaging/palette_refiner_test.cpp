#include "imaging/palette_refiner.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/color_tally_group.h"

namespace quelda {
namespace {

TEST(PaletteRefiner, MovesEntriesToTheWeightedMeansOfTheirGroups) {
  // Two clusters; the entries start off-centre, each nearer its own cluster.
  const std::vector<ColorTally> groups = {
      Group(MakeColorRef(10, 10, 10), 1), Group(MakeColorRef(20, 20, 20), 3),
      Group(MakeColorRef(200, 100, 0), 2), Group(MakeColorRef(210, 110, 0), 2)};
  std::vector<ColorRef> palette = {MakeColorRef(40, 40, 40), MakeColorRef(160, 90, 30)};
  RefinePalette(palette, 0, 2, groups, 3);
  // (10 + 3 * 20) / 4 = 17.5, rounded half up.
  EXPECT_EQ(palette, (std::vector<ColorRef>{MakeColorRef(18, 18, 18), MakeColorRef(205, 105, 0)}));
}

TEST(PaletteRefiner, LeavesFixedEntriesAloneAndLetsThemServeTheirNeighbours) {
  const std::vector<ColorTally> groups = {
      Group(MakeColorRef(0, 0, 0), 100), Group(MakeColorRef(2, 2, 2), 100),
      Group(MakeColorRef(100, 100, 100), 5), Group(MakeColorRef(104, 104, 104), 5)};
  // Entry 0 (black) and entry 2 (white) are fixed; only entry 1 may move.
  std::vector<ColorRef> palette = {MakeColorRef(0, 0, 0), MakeColorRef(30, 30, 30),
                                   MakeColorRef(255, 255, 255)};
  RefinePalette(palette, 1, 2, groups, 5);
  EXPECT_EQ(palette[0], MakeColorRef(0, 0, 0));
  EXPECT_EQ(palette[2], MakeColorRef(255, 255, 255));
  // Black already serves the dark groups, so they must not drag the movable entry down to them.
  EXPECT_EQ(palette[1], MakeColorRef(102, 102, 102));
}

TEST(PaletteRefiner, MovesAnUnchosenEntryToTheWorstServedGroup) {
  const std::vector<ColorTally> groups = {Group(MakeColorRef(50, 50, 50), 10),
                                          Group(MakeColorRef(60, 60, 60), 10),
                                          Group(MakeColorRef(250, 0, 0), 1)};
  // Both movable entries start on the grey groups' side; the far red group has none near it.
  std::vector<ColorRef> palette = {MakeColorRef(55, 55, 55), MakeColorRef(55, 55, 55)};
  RefinePalette(palette, 0, 2, groups, 4);
  EXPECT_EQ(palette[0], MakeColorRef(55, 55, 55));
  EXPECT_EQ(palette[1], MakeColorRef(250, 0, 0));
}

TEST(PaletteRefiner, DoesNothingWithoutGroupsOrMovableEntries) {
  const std::vector<ColorRef> start = {MakeColorRef(1, 2, 3), MakeColorRef(4, 5, 6)};
  std::vector<ColorRef> palette = start;
  RefinePalette(palette, 0, 2, {}, 4);
  EXPECT_EQ(palette, start);
  const std::vector<ColorTally> groups = {Group(MakeColorRef(200, 200, 200), 1)};
  RefinePalette(palette, 1, 1, groups, 4);
  EXPECT_EQ(palette, start);
}

}  // namespace
}  // namespace quelda
