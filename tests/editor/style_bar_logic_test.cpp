// The style bar's decisions without widgets: percentages, the picture bar's marks, the colour
// list's entries, the font name list and the padding of card pictures.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/style/font_name_list.h"
#include "editor/style/picture_bar_state.h"
#include "editor/style/picture_rescaling.h"
#include "editor/style/picture_scale.h"
#include "panels/colour_list.h"

namespace quelda {
namespace {

TEST(PercentText, ReadsWholeNumbersFromOneTo100000WithAnyPercentSigns) {
  const struct {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"250%", 250}, {"%2%5%0%", 250}, {" 75 ", 75},   {"1", 1},    {"100000%", 100000},
      {"0", {}},     {"0%", {}},       {"100001", {}}, {"", {}},    {"%", {}},
      {"-5", {}},    {"+5", {}},       {"12.5", {}},   {"abc", {}}, {"99999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePercentText(c.text), c.expected) << c.text;
}

TEST(PercentArrows, DoubleAndHalveButPassThroughTheFullSize) {
  const struct {
    int from, up;
  } ups[] = {{50, 100}, {75, 100}, {51, 100}, {99, 100}, {100, 200},
             {25, 50},  {49, 98},  {1, 2},    {150, 300}};
  for (const auto& c : ups) EXPECT_EQ(DoubledPercent(c.from), c.up) << c.from;

  const struct {
    int from;
    std::optional<int> down;
  } downs[] = {{150, 100}, {101, 100}, {199, 100}, {100, 50}, {200, 100},
               {3, 1},     {2, 1},     {1, {}},    {0, {}},   {401, 200}};
  for (const auto& c : downs) EXPECT_EQ(HalvedPercent(c.from), c.down) << c.from;
}

TEST(PercentArrows, ScaledSizeRefusesEmptyAndOversizedPictures) {
  EXPECT_EQ(ScaledSize({40, 30}, 250), (PictureSize{100, 75}));
  EXPECT_EQ(ScaledSize({3, 3}, 33), std::nullopt);           // 0 x 0
  EXPECT_EQ(ScaledSize({4000, 10}, 1000), std::nullopt);     // wider than the rescaler allows
  EXPECT_EQ(ScaledSize({9000, 9000}, 100), std::nullopt);    // more pixels than allowed
  EXPECT_EQ(ScaledSize({100000, 1}, 100000), std::nullopt);  // no overflow on the way
}

TEST(PictureBarState, TypedPercentageShowsApplyCancelAndInvalidMarks) {
  PictureBarState bar;
  bar.Show({40, 30}, 100);
  EXPECT_EQ(bar.UpMark(), ArrowMark::kArrow);
  EXPECT_EQ(bar.DownMark(), ArrowMark::kArrow);

  bar.TextEdited("0");
  EXPECT_EQ(bar.CurrentMode(), PictureBarState::Mode::kEdit);
  EXPECT_EQ(bar.UpMark(), ArrowMark::kInvalid);
  EXPECT_EQ(bar.DownMark(), ArrowMark::kCancel);
  EXPECT_FALSE(bar.MethodListShown());
  EXPECT_EQ(bar.EnterPressed(), std::nullopt);
  EXPECT_EQ(bar.UpPressed(), std::nullopt);
  bar.EscapePressed();  // Escape acts only on a valid text
  EXPECT_EQ(bar.CurrentMode(), PictureBarState::Mode::kEdit);

  bar.TextEdited("250%");
  EXPECT_EQ(bar.UpMark(), ArrowMark::kApply);
  EXPECT_EQ(bar.EnterPressed(), 250);
  bar.BeginBusy();
  EXPECT_EQ(bar.UpMark(), ArrowMark::kDimmed);
  EXPECT_EQ(bar.DownMark(), ArrowMark::kDimmed);
  EXPECT_EQ(bar.UpPressed(), std::nullopt);
  bar.FinishBusy(250);
  EXPECT_EQ(bar.Percent(), 250);
  EXPECT_EQ(bar.BoxText(), "250%");
  EXPECT_TRUE(bar.MethodListShown());

  bar.TextEdited("60");
  bar.EscapePressed();
  EXPECT_EQ(bar.CurrentMode(), PictureBarState::Mode::kNormal);
  EXPECT_EQ(bar.BoxText(), "250%");

  // The down button cancels whatever was typed.
  bar.TextEdited("x");
  EXPECT_EQ(bar.DownPressed(), std::nullopt);
  EXPECT_EQ(bar.CurrentMode(), PictureBarState::Mode::kNormal);
  EXPECT_EQ(bar.Percent(), 250);
}

TEST(PictureBarState, PercentagesWhosePictureCannotBeMadeAreRefused) {
  PictureBarState bar;
  bar.Show({3, 3}, 50);
  // 25 % of 3 pixels is no picture at all: nothing happens and the arrow shows the invalid mark.
  EXPECT_EQ(bar.DownPressed(), std::nullopt);
  EXPECT_EQ(bar.DownMark(), ArrowMark::kInvalid);
  EXPECT_EQ(bar.UpPressed(), 100);
  EXPECT_EQ(bar.DownMark(), ArrowMark::kArrow);

  bar.Show({9000, 10}, 100);
  EXPECT_EQ(bar.UpPressed(), std::nullopt);
  EXPECT_EQ(bar.UpMark(), ArrowMark::kInvalid);
  bar.TextEdited("300");
  EXPECT_EQ(bar.UpMark(), ArrowMark::kInvalid);
  EXPECT_EQ(bar.EnterPressed(), std::nullopt);
}

TEST(ColourList, ListsStandardCustomizeUsedCustomAndRememberedColours) {
  ColourList list;
  // Letter order whatever the line order; FFFFFFFF (any case) is unused; "zz" is not hexadecimal.
  list.SetCustomColours({"colorC=FF8000", "colorA=123456", "colorB=ffffffff", "colorD=zz"});
  ASSERT_EQ(list.Count(), 16 + 1 + 3);
  EXPECT_EQ(list.Entries()[16].kind, ColourList::Kind::kCustomize);
  EXPECT_EQ(list.Entries()[16].textId, 1476);
  EXPECT_EQ(list.Entries()[17].colour, 0x123456);
  EXPECT_EQ(list.Entries()[18].colour, 0xFF8000);
  EXPECT_EQ(list.Entries()[19].colour, std::nullopt);  // drawn white
  EXPECT_EQ(list.Entries()[19].textId, 1477);

  EXPECT_EQ(list.SelectColour(0x0000FF), 9);  // Red
  EXPECT_EQ(list.SelectColour(0xFF8000), 18);
  EXPECT_EQ(list.Count(), 20);

  // Neither standard nor custom: the colour is remembered with an item of its own at the end.
  EXPECT_EQ(list.SelectColour(0x2468AC), 20);
  ASSERT_EQ(list.Count(), 21);
  EXPECT_EQ(list.Entries()[20].kind, ColourList::Kind::kRemembered);
  EXPECT_EQ(list.Entries()[20].colour, 0x2468AC);
  EXPECT_EQ(list.Entries()[20].textId, 1477);
  // A second odd colour takes the remembered place rather than adding another item.
  EXPECT_EQ(list.SelectColour(0x010203), 20);
  EXPECT_EQ(list.Count(), 21);

  EXPECT_EQ(list.ColourOfItem(14), 0xFFFF00);  // Aqua
  EXPECT_EQ(list.ColourOfItem(16), std::nullopt);
  EXPECT_EQ(list.ColourOfItem(19), 0);  // an unreadable custom colour sets black
  EXPECT_EQ(list.ColourOfItem(20), 0x010203);
  EXPECT_EQ(list.ColourOfItem(21), std::nullopt);
}

TEST(FontNameList, AFontThatIsNotInstalledKeepsItsStoredName) {
  FontNameList list({"Arial", "DejaVu Sans", "arial"});
  EXPECT_EQ(list.Show("ARIAL"), 2);  // the last equal entry, ignoring case
  EXPECT_EQ(list.Entries().size(), 3u);
  EXPECT_EQ(list.Show("Gill Sans \xC9l\xE9gant"), 3);
  ASSERT_EQ(list.Entries().size(), 4u);
  EXPECT_EQ(list.Entries()[3], "Gill Sans \xC9l\xE9gant");
  // The extra entry belongs to the line shown; another one replaces it.
  EXPECT_EQ(list.Show("Other Face"), 3);
  EXPECT_EQ(list.Entries()[3], "Other Face");
  EXPECT_EQ(list.Show("DejaVu Sans"), 1);
  EXPECT_EQ(list.Entries().size(), 3u);
  EXPECT_EQ(list.Show(""), -1);
}

TEST(FontNameList, OnlyFamiliesThatFitWindows1252AreListed) {
  EXPECT_EQ(StoredFamilyName("Liberation Sans"), "Liberation Sans");
  EXPECT_EQ(StoredFamilyName("Caf\xC3\xA9"), "Caf\xE9");
  EXPECT_EQ(StoredFamilyName("Noto Sans \xE4\xB8\xAD"), "");
}

TEST(CardPicturePadding, RepeatsTheLastColumnAndRowAndClipsToTheCard) {
  Bitmap picture(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      picture.SetPixel(x, y, static_cast<ColorRef>(0x010203 * (1 + x + 3 * y)));
  const Bitmap padded = PaddedForCard(picture, 100, 100);
  ASSERT_EQ(padded.Width(), 4);
  ASSERT_EQ(padded.Height(), 3);
  EXPECT_EQ(padded.Pixel(3, 0), picture.Pixel(2, 0));
  EXPECT_EQ(padded.Pixel(1, 2), picture.Pixel(1, 1));
  EXPECT_EQ(padded.Pixel(3, 2), picture.Pixel(2, 1));
  EXPECT_EQ(WithoutPadding(padded), picture);

  const Bitmap clipped = PaddedForCard(picture, 2, 1);
  ASSERT_EQ(clipped.Width(), 3);
  ASSERT_EQ(clipped.Height(), 2);
  EXPECT_EQ(clipped.Pixel(2, 1), picture.Pixel(1, 0));
}

}  // namespace
}  // namespace quelda
