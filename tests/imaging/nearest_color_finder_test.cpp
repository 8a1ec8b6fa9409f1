#include "imaging/nearest_color_finder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "imaging/system_palette.h"

namespace quelda {
namespace {

// The answer the finder must give: the smallest squared distance, the lowest index on a tie.
std::uint8_t NearestByScan(const std::vector<ColorRef>& palette, ColorRef color) {
  std::size_t best = 0;
  int best_distance = 1 << 30;
  for (std::size_t i = 0; i < palette.size() && i < NearestColorFinder::kMaxEntries; ++i) {
    const int dr = RedOf(palette[i]) - RedOf(color), dg = GreenOf(palette[i]) - GreenOf(color),
              db = BlueOf(palette[i]) - BlueOf(color);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

ColorRef RandomColor(std::mt19937& random) {
  std::uniform_int_distribution<int> channel(0, 255);
  return MakeColorRef(static_cast<std::uint8_t>(channel(random)),
                      static_cast<std::uint8_t>(channel(random)),
                      static_cast<std::uint8_t>(channel(random)));
}

std::vector<ColorRef> RandomPalette(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<ColorRef> palette;
  for (std::size_t i = 0; i < size; ++i) palette.push_back(RandomColor(random));
  return palette;
}

// The layout the GIF encoder searches: system colours around 236 colours packed into a small part
// of the cube, as a photograph's palette is, so that cells hold many close candidates.
std::vector<ColorRef> SystemAndClusteredPalette() {
  std::vector<ColorRef> palette(kSystemColors.begin(), kSystemColors.begin() + 10);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> near(96, 160);
  for (int i = 0; i < 236; ++i)
    palette.push_back(MakeColorRef(static_cast<std::uint8_t>(near(random)),
                                   static_cast<std::uint8_t>(near(random)),
                                   static_cast<std::uint8_t>(near(random))));
  palette.insert(palette.end(), kSystemColors.begin() + 10, kSystemColors.end());
  return palette;
}

// Entries one step apart on a grid of even values, each appearing twice: every odd colour in the
// grid lies at the same distance from several entries, and every entry has a twin.
std::vector<ColorRef> TiedGridPalette() {
  std::vector<ColorRef> palette;
  for (int red = 100; red <= 104; red += 2)
    for (int green = 100; green <= 104; green += 2)
      for (int blue = 100; blue <= 104; blue += 2)
        palette.push_back(MakeColorRef(static_cast<std::uint8_t>(red),
                                       static_cast<std::uint8_t>(green),
                                       static_cast<std::uint8_t>(blue)));
  const std::size_t once = palette.size();
  for (std::size_t i = 0; i < once; ++i) palette.push_back(palette[once - 1 - i]);
  return palette;
}

struct PaletteCase {
  const char* name;
  std::function<std::vector<ColorRef>()> make;
};

class NearestColorFinderMatchesAScan : public testing::TestWithParam<PaletteCase> {};

// Colours asked for: random ones, the cube's corners, and every colour around each entry and
// around the grid of the ties. Each is asked twice, because a cell answers its first question from
// its parent's list and later ones from its own.
TEST_P(NearestColorFinderMatchesAScan, ForEveryColourAskedOnceAndAgain) {
  const std::vector<ColorRef> palette = GetParam().make();
  std::vector<ColorRef> colors = {MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255),
                                  MakeColorRef(255, 0, 0), MakeColorRef(0, 255, 255)};
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) colors.push_back(RandomColor(random));
  auto add_around = [&](ColorRef center) {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dg = -1; dg <= 1; ++dg)
        for (int db = -1; db <= 1; ++db) {
          const int red = RedOf(center) + dr, green = GreenOf(center) + dg,
                    blue = BlueOf(center) + db;
          if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255) continue;
          colors.push_back(MakeColorRef(static_cast<std::uint8_t>(red),
                                        static_cast<std::uint8_t>(green),
                                        static_cast<std::uint8_t>(blue)));
        }
  };
  for (const ColorRef entry : palette) add_around(entry);
  for (const ColorRef entry : TiedGridPalette()) add_around(entry);

  NearestColorFinder finder(palette);
  int wrong = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (const ColorRef color : colors)
      if (finder.Nearest(color) != NearestByScan(palette, color)) ++wrong;
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, NearestColorFinderMatchesAScan,
    testing::Values(PaletteCase{"Random256", [] { return RandomPalette(256, 1); }},
                    PaletteCase{"Random17", [] { return RandomPalette(17, 2); }},
                    PaletteCase{"OneEntry", [] { return RandomPalette(1, 3); }},
                    PaletteCase{"SystemAndClustered", SystemAndClusteredPalette},
                    PaletteCase{"TiesOnAGridAndTwins", TiedGridPalette},
                    PaletteCase{"AllBlackButOne",
                                [] {
                                  std::vector<ColorRef> palette(200, MakeColorRef(0, 0, 0));
                                  palette[150] = MakeColorRef(200, 10, 10);
                                  return palette;
                                }},
                    // Entries past 256 cannot be indexed and are not searched.
                    PaletteCase{"LongerThan256", [] { return RandomPalette(300, 4); }}),
    [](const testing::TestParamInfo<PaletteCase>& param_info) { return param_info.param.name; });

// A tie on the corner of a cell: the entry that defines the cell's reach and one whose nearest
// point of the cell is that far away, in both orders, on cells of every size.
TEST(NearestColorFinder, ATieOnACellCornerGoesToTheLowerIndex) {
  auto grey = [](int value) {
    const auto v = static_cast<std::uint8_t>(value);
    return MakeColorRef(v, v, v);
  };
  for (const int size : {8, 16, 32, 64}) {
    const ColorRef inside = grey(size), corner = grey(2 * size - 1), mirrored = grey(3 * size - 2);
    for (const auto& palette :
         {std::vector<ColorRef>{inside, mirrored}, std::vector<ColorRef>{mirrored, inside}}) {
      NearestColorFinder finder(palette);
      for (int ask = 0; ask < 3; ++ask)
        EXPECT_EQ(finder.Nearest(corner), 0) << "cell size " << size << ", ask " << ask;
    }
  }
}

TEST(NearestColorFinder, AnEmptyPaletteAnswersZero) {
  NearestColorFinder finder(std::vector<ColorRef>{});
  EXPECT_EQ(finder.Nearest(MakeColorRef(1, 2, 3)), 0);
}

// A finder given a new palette answers from it alone, also in cells that made their lists for the
// old one.
TEST(NearestColorFinder, ANewPaletteReplacesEveryListOfTheOld) {
  const std::vector<ColorRef> first = {MakeColorRef(10, 10, 10), MakeColorRef(240, 240, 240)};
  const std::vector<ColorRef> second = {MakeColorRef(240, 240, 240), MakeColorRef(12, 12, 12),
                                        MakeColorRef(5, 5, 5)};
  const ColorRef dark = MakeColorRef(9, 9, 9);
  NearestColorFinder finder(first);
  for (int ask = 0; ask < 3; ++ask) ASSERT_EQ(finder.Nearest(dark), 0);
  finder.SetPalette(second);
  EXPECT_EQ(finder.Nearest(dark), 1);
  EXPECT_EQ(finder.Nearest(dark), 1);
}

// The same after tens of thousands of palettes, however the finder counts them: lists made for the
// first palette are checked after 65534 to 65537 further palettes, one cell at a time.
TEST(NearestColorFinder, ListsOfAnOldPaletteStayForgottenAfterManyPalettes) {
  const std::vector<ColorRef> first = {MakeColorRef(10, 10, 10), MakeColorRef(240, 240, 240)};
  const std::vector<ColorRef> second = {MakeColorRef(240, 240, 240), MakeColorRef(12, 12, 12),
                                        MakeColorRef(5, 5, 5)};
  // Dark colours in cells of their own on every level but the coarsest.
  const std::vector<ColorRef> darks = {MakeColorRef(9, 9, 9), MakeColorRef(9, 9, 17),
                                       MakeColorRef(9, 17, 9), MakeColorRef(17, 9, 9)};
  NearestColorFinder finder(first);
  for (const ColorRef dark : darks)
    for (int ask = 0; ask < 3; ++ask) ASSERT_EQ(finder.Nearest(dark), 0);
  for (int change = 0; change < 65533; ++change) finder.SetPalette(second);
  for (const ColorRef dark : darks) {
    finder.SetPalette(second);
    EXPECT_EQ(finder.Nearest(dark), 1);
  }
}

}  // namespace
}  // namespace quelda
