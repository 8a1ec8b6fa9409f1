/*
 * Tests how sheet values become printer pixels. ReadSheetInches turns the settings into inches,
 * and ToPrinterPixels multiplies them by each direction's dots per inch, subtracts the printable
 * area's offset and derives the scale from the card's own pixel size. CellAt and CropMarks then
 * place the cards and marks. In the PrinterMetrics literals, the tests' arithmetic shows the first
 * two numbers acting as horizontal and vertical dots per inch, the next two as the printable
 * offset and the last two as the page size.
 */
#include "print/sheet_layout.h"

#include <gtest/gtest.h>

namespace quelda {
namespace {

// The card's size in its own pixels; the scale is printer pixels per card pixel, so 2100 / 336 =
// 6.25 across.
constexpr int kCardPixelsWide = 336;
constexpr int kCardPixelsHigh = 192;

SheetPixels DefaultSheetOn(const PrinterMetrics& printer, const PrintSettings& settings = {}) {
  return ToPrinterPixels(ReadSheetInches(settings), printer, kCardPixelsWide, kCardPixelsHigh);
}

TEST(SheetLayoutTest, DefaultSheetAt600DotsPerInchHasTenCardsOfTwoByOneThousandPixels) {
  // The default sheet has 3.5 by 2 inch cards with margins of 0.75 and 0.5 inch, giving 2100 by
  // 1200 pixel cells starting at 450, 300.
  const SheetPixels sheet = DefaultSheetOn({600, 600, 0, 0, 5100, 6600});
  ASSERT_EQ(sheet.columns, 2);
  ASSERT_EQ(sheet.rows, 5);
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 5; ++row)
      EXPECT_EQ(CellAt(sheet, column, row),
                (PixelRect{450 + column * 2100, 300 + row * 1200, 450 + column * 2100 + 2100,
                           300 + row * 1200 + 1200}));
  EXPECT_DOUBLE_EQ(sheet.scaleX, 2100.0 / kCardPixelsWide);
  EXPECT_DOUBLE_EQ(sheet.scaleY, 1200.0 / kCardPixelsHigh);
}

TEST(SheetLayoutTest, GapsFollowEachDirectionsOwnResolution) {
  PrintSettings settings;
  settings.inches[sheet_slot::kRowGap] = "0.25";
  settings.inches[sheet_slot::kColumnGap] = "0.25";
  const SheetPixels sheet = DefaultSheetOn({600, 300, 0, 0, 5100, 3300}, settings);
  // Rows: 2 in at 300 dpi is 600 pixels, plus 75 of gap; columns: 2100 plus 150.
  EXPECT_EQ(CellAt(sheet, 0, 1).top - CellAt(sheet, 0, 0).top, 675);
  // The top margin follows the vertical resolution too: 0.5 inch at 300 dpi is 150.
  EXPECT_EQ(CellAt(sheet, 0, 0).top, 150);
  EXPECT_EQ(CellAt(sheet, 1, 0).left - CellAt(sheet, 0, 0).left, 2250);
  EXPECT_EQ(CellAt(sheet, 1, 0).left, 450 + 2250);
}

TEST(SheetLayoutTest, PositionsAreCountedFromThePrintableArea) {
  // The offsets are subtracted from the margins: 450 - 100 = 350 and 300 - 60 = 240.
  const SheetPixels sheet = DefaultSheetOn({600, 600, 100, 60, 5100, 6600});
  EXPECT_EQ(CellAt(sheet, 0, 0).left, 350);
  EXPECT_EQ(CellAt(sheet, 0, 0).top, 240);
  EXPECT_EQ(sheet.cardWidth, 2100);  // sizes do not move
}

TEST(SheetLayoutTest, CellsOfTheLargestSheetOnAFinePrinterStayFarOffThePaper) {
  PrintSettings settings;
  settings.inches = {"11", "8.5", "10000", "10000", "0", "0", "100", "100", "10000", "10000"};
  const SheetPixels sheet = DefaultSheetOn({4800, 4800, 0, 0, 40800, 52800}, settings);
  ASSERT_EQ(sheet.cardWidth, 48'000'000);
  // With no margin, column 1 starts after one card and one gap of 10000 inches, 48 million pixels
  // each.
  EXPECT_EQ(CellAt(sheet, 1, 1).left, 96'000'000);  // still exact
  const PixelRect last = CellAt(sheet, 99, 99);  // 9.5 billion pixels out: past what an int holds
  // A position too large for an int is replaced by kFarAwayPixels, while the cell keeps the card's
  // full width.
  EXPECT_EQ(last.left, kFarAwayPixels);
  EXPECT_EQ(last.top, kFarAwayPixels);
  EXPECT_EQ(last.right - last.left, sheet.cardWidth);
}

TEST(SheetLayoutTest, EmptyCardWidthInMillimetresPrintsEightyFiveMillimetres) {
  PrintSettings settings;
  settings.millimetres = true;
  settings.mm[sheet_slot::kCardWidth] = "";
  const SheetPixels sheet = DefaultSheetOn({600, 600, 0, 0, 4961, 7016}, settings);
  EXPECT_EQ(sheet.cardWidth, 2008);  // 85 / 25.4 * 600 = 2007.87
  // 20 / 25.4 × 600 = 472.4, which rounds to 472.
  EXPECT_EQ(sheet.left, 472);        // 20 mm
}

TEST(SheetLayoutTest, CardWithoutSizeHasNoScale) {
  const SheetPixels sheet =
      ToPrinterPixels(ReadSheetInches({}), {600, 600, 0, 0, 5100, 6600}, 0, kCardPixelsHigh);
  EXPECT_EQ(sheet.scaleX, 0);
  EXPECT_EQ(sheet.scaleY, 0);
}

TEST(SheetLayoutTest, SixCropMarksEachSideEighthOfAnInchLong) {
  PrintSettings settings;
  settings.inches[sheet_slot::kRows] = "2";  // marks do not follow the number of rows
  const PrinterMetrics printer{600, 600, 0, 0, 5100, 6600};
  const std::vector<MarkLine> marks = CropMarks(DefaultSheetOn(printer, settings), printer);
  ASSERT_EQ(marks.size(), 12u);
  for (int k = 0; k < 6; ++k) {
    // Left marks span x 1 to 76 and right marks 5024 to 5099, 75 pixels or an eighth of an inch at
    // 600 dpi, at y = 300 + k × 1200 for k from 0 to 5.
    EXPECT_EQ(marks[2 * k], (MarkLine{1, 76, 300 + k * 1200}));
    EXPECT_EQ(marks[2 * k + 1], (MarkLine{5024, 5099, 300 + k * 1200}));
  }
}

}  // namespace
}  // namespace quelda
