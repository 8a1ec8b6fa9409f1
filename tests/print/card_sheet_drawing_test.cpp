/*
 * Drives DrawCardSheet with a card document, print settings, a recording canvas and a scripted
 * monitor, then checks the recorded fills, images and texts. The sheet is letter paper at 600 dpi;
 * with these settings each cell is 2100 by 1200 printer pixels, laid two columns by five rows from
 * 450, 300. The card is 336 by 192 card pixels, so each card pixel becomes 6.25 printer pixels
 * (336 × 6.25 = 2100, 192 × 6.25 = 1200), and the expected positions and sizes below derive from
 * that scale with rounding. The monitor records the cells and graphics steps it is told of and can
 * answer stop to end drawing early.
 */
#include "print/card_sheet_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "print_test_doubles.h"

namespace quelda {
namespace {

using test::LetterAt600;
using test::RecordingCanvas;
using test::ScriptedMonitor;

// Colours are laid out blue, green, red from the high byte down, so 0x0000FF is red.
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kYellow = 0x00FFFF;
constexpr double kScale = 6.25;  // a 336-pixel card printed 3.5 inches wide at 600 dpi

// The first tag of the catalogue with its value line.
std::pair<std::int32_t, std::int32_t> SomeTagAndLine() {
  // Looks for the first line id whose tag maps back to it; {0, 0} means the catalogue has none,
  // which the test checks.
  for (std::int32_t line = 1; line < object_id::kLastInformationLine; ++line)
    if (const std::int32_t tag = TagOf(line); tag != 0 && LineOf(tag) == line) return {tag, line};
  return {0, 0};
}

class CardSheetDrawingTest : public ::testing::Test {
 protected:
  // The last two numbers make the card 336 by 192 pixels, the size behind the 6.25 scale; the
  // background colour is each cell's fill.
  CardSheetDrawingTest() {
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info.SetBackgroundColour(kRed);
  }

  CardObject* Line(std::int32_t id, const char* text, int left, int top) {
    CardObject* object = info.SetObject(id, text);
    object->left = left;
    object->top = top;
    return object;
  }

  CardObject* AddPicture(std::int32_t id, const Bitmap& pixels, int left, int top,
                         bool transparent = false) {
    Picture picture = MakePicture(pixels, transparent);
    CardObject* object = info.SetObject(id, "p.bmp", &picture);
    object->left = left;
    object->top = top;
    object->width = pixels.Width();
    object->height = pixels.Height();
    return object;
  }

  // A full-size copy at a scale in percent with a filter.
  void AddFullSizeCopy(std::int32_t id, const Bitmap& pixels, int percent, int filter) {
    Picture picture = MakePicture(pixels, false);
    CardObject* copy = info.SetObject(id, "p.bmp", &picture);
    // For a full-size copy, left and top carry the scale percent and the filter rather than a
    // position.
    copy->left = percent;
    copy->top = filter;
    copy->width = pixels.Width();
    copy->height = pixels.Height();
  }

  bool Draw() { return DrawCardSheet(info, settings, canvas, monitor); }

  CardDocument info;
  PrintSettings settings;
  RecordingCanvas canvas{LetterAt600()};
  ScriptedMonitor monitor;
};

// With printGraphics off the picture is skipped, yet each of the ten cells still gets its fill and
// its text; the blank and hidden lines print nothing, so only Ann Example appears, once per cell.
TEST_F(CardSheetDrawingTest, CellsAreFilledColumnByColumnEvenWhenOnlyTextIsPrinted) {
  settings.printGraphics = false;
  Line(1, "Ann Example", 10, 10);
  Line(2, "   ", 10, 40);  // blank: nothing to print
  Line(3, "Hidden", 10, 70)->hidden = true;
  AddPicture(10000, Bitmap(20, 20, kBlue), 200, 100);
  EXPECT_TRUE(Draw());

  const auto fills = canvas.FillsOf(kRed);
  ASSERT_EQ(fills.size(), 10u);
  for (int column = 0, i = 0; column < 2; ++column)
    for (int row = 0; row < 5; ++row, ++i) {
      // Fills run down the first column before the second: fill 5 is column 1, row 0, at 2550,
      // 300.
      EXPECT_EQ(fills[i].rect, (PixelRect{450 + column * 2100, 300 + row * 1200,
                                          2550 + column * 2100, 1500 + row * 1200}));
      // The monitor is told each cell's number, counted from 1, with the total of 10.
      EXPECT_EQ(monitor.shownCells[i], std::make_pair(i + 1, 10));
    }
  EXPECT_TRUE(canvas.images.empty());
  ASSERT_EQ(canvas.texts.size(), 10u);
  EXPECT_EQ(canvas.texts[0].text.text, "Ann Example");
}

TEST_F(CardSheetDrawingTest, NoRowsPrintsOnlyTheCropMarks) {
  settings.inches[sheet_slot::kRows] = "0";
  settings.cropMarks = true;
  Line(1, "Ann Example", 10, 10);
  EXPECT_TRUE(Draw());
  // No cells are filled and no text is drawn; the 12 black fills are the crop marks alone.
  EXPECT_EQ(canvas.FillsOf(kBlack).size(), 12u);
  EXPECT_EQ(canvas.fills.size(), 12u);
  EXPECT_TRUE(canvas.texts.empty());
  EXPECT_TRUE(monitor.shownCells.empty());
  // The first mark is a one-pixel-high line at y 300, from x 1 to 75.
  EXPECT_EQ(canvas.fills[0].rect, (PixelRect{1, 300, 75, 300}));
}

TEST_F(CardSheetDrawingTest, SingleCardPrintsTheTopLeftCellOnlyWithItsOutline) {
  settings.singleCard = true;
  settings.cardOutlines = true;
  EXPECT_TRUE(Draw());
  ASSERT_EQ(canvas.FillsOf(kRed).size(), 1u);
  EXPECT_EQ(canvas.FillsOf(kRed)[0].rect, (PixelRect{450, 300, 2550, 1500}));
  EXPECT_EQ(monitor.shownCells, (std::vector<std::pair<int, int>>{{1, 1}}));
  // The outline runs along the cell's four edges, after what the card holds.
  const auto frame = canvas.FillsOf(kBlack);
  ASSERT_EQ(frame.size(), 4u);
  // Each edge is a rectangle of zero width or height.
  const std::set<std::tuple<int, int, int, int>> edges = {{450, 300, 2550, 300},
                                                          {450, 1500, 2550, 1500},
                                                          {450, 300, 450, 1500},
                                                          {2550, 300, 2550, 1500}};
  for (const auto& fill : frame)
    EXPECT_TRUE(edges.count({fill.rect.left, fill.rect.top, fill.rect.right, fill.rect.bottom}));
}

TEST_F(CardSheetDrawingTest, PictureWithoutFullSizeCopyIsRepeatedPixelsCutAtTheCardEdge) {
  Bitmap pixels(40, 40, kBlue);
  pixels.SetPixel(39, 0, kGreen);
  AddPicture(10000, pixels, 320, 20);  // 24 of its 40 columns lie on the card
  settings.singleCard = true;
  EXPECT_TRUE(Draw());

  ASSERT_EQ(canvas.images.size(), 1u);
  const auto& image = canvas.images[0];
  // x is 450 + round(6.25 × 320) = 2450 and y is 300 + round(6.25 × 20) = 425.
  EXPECT_EQ(image.x, 450 + 2000);
  EXPECT_EQ(image.y, 300 + 125);
  // Only the part on the card is made: from 2000 to the card's last column 2099.
  EXPECT_EQ(image.width, 100);
  // 40 source rows at 6.25 give 250 printer rows.
  EXPECT_EQ(image.height, 250);
  // Inclusive bounds: 2450 to 2549 is the 100 columns made, 425 to 674 the 250 rows.
  EXPECT_EQ(image.visible, (PixelRect{2450, 425, 2549, 674}));
  EXPECT_FALSE(image.transparent);
  EXPECT_EQ(image.bitmap.Pixel(0, 0), kBlue);
  EXPECT_EQ(monitor.graphicsSteps, std::vector<int>{100});  // bar 2 counts the columns
}

TEST_F(CardSheetDrawingTest, NearestPixelsFollowTheRoundedSourcePosition) {
  Bitmap pixels(4, 1, kBlue);
  pixels.SetPixel(1, 0, kGreen);
  pixels.SetPixel(3, 0, kYellow);
  AddPicture(10000, pixels, 0, 0);
  settings.singleCard = true;
  Draw();
  ASSERT_EQ(canvas.images.size(), 1u);
  const Bitmap& printed = canvas.images[0].bitmap;
  ASSERT_EQ(printed.Width(), 25);  // round(4 * 6.25)
  // Column i shows source column round(i / 6.25), halves to even; the last columns repeat 3.
  for (int i = 0; i < printed.Width(); ++i) {
    // For example column 9 is 1.44 and shows source 1; column 22 is 3.52, rounds to 4 and is held
    // at 3 by min.
    const int source = std::min(static_cast<int>(std::nearbyint(i / kScale)), 3);
    EXPECT_EQ(printed.Pixel(i, 0), pixels.Pixel(source, 0)) << "column " << i;
  }
}

TEST_F(CardSheetDrawingTest, FullSizeCopyIsResampledAtItsScaleAndDrawnMaskedOncePerCell) {
  const Bitmap full(40, 20, kBlue);
  CardObject* picture = AddPicture(10000, Bitmap(20, 10, kBlue), 30, 40, true);
  picture->colour = kGreen;  // the transparent colour
  AddFullSizeCopy(20000, full, 50, 1);
  EXPECT_TRUE(Draw());

  // All ten cells use one image id, so the resampled picture is made once and drawn in each cell.
  ASSERT_EQ(canvas.images.size(), 10u);
  std::set<std::uint64_t> ids;
  for (const auto& image : canvas.images) ids.insert(image.id);
  EXPECT_EQ(ids.size(), 1u) << "one image for the whole sheet";
  const auto& first = canvas.images[0];
  EXPECT_EQ(first.width, 122);  // round(6.25 * 39 * 0.5) = round(121.875)
  EXPECT_EQ(first.height, 59);  // round(6.25 * 19 * 0.5) = round(59.375)
  EXPECT_EQ(first.transparent, kGreen);
  EXPECT_EQ(first.x, 450 + 188);  // round(6.25 * 30) = round(187.5), half to even
  // 250 is 6.25 × 40, the picture's top on the card.
  EXPECT_EQ(first.y, 300 + 250);
  // The rectangle on the card is 125 x 62.5 printer pixels; the resampled picture is smaller.
  EXPECT_EQ(first.visible, (PixelRect{638, 550, 638 + 121, 550 + 58}));
}

TEST_F(CardSheetDrawingTest, PictureLargerThanItsRectangleIsCutToTheRectangle) {
  CardObject* picture = AddPicture(10000, Bitmap(20, 10, kBlue), 0, 0);
  AddFullSizeCopy(20000, Bitmap(40, 20, kBlue), 100, 0);
  // 8 card pixels wide gives 50 printer pixels, so only 450 to 499 of the 244-pixel copy shows; 10
  // card pixels high gives 62.5, shown as rows 300 to 361.
  picture->width = 8;  // the card shows less than the copy holds
  settings.singleCard = true;
  Draw();
  ASSERT_EQ(canvas.images.size(), 1u);
  EXPECT_EQ(canvas.images[0].width, 244);  // round(6.25 * 39)
  EXPECT_EQ(canvas.images[0].visible, (PixelRect{450, 300, 450 + 49, 300 + 61}));
}

TEST_F(CardSheetDrawingTest, BackgroundTilesOverlapByOnePixelAndStayInsideTheCell) {
  AddPicture(object_id::kBackgroundPicture, Bitmap(100, 50, kBlue), 0, 0);
  settings.singleCard = true;
  EXPECT_TRUE(Draw());

  // Tile: round(6.25 * 99) = 619 by round(6.25 * 49) = 306, laid every 618 and 305 pixels.
  ASSERT_EQ(canvas.images.size(), 16u);
  for (const auto& tile : canvas.images) {
    EXPECT_EQ(tile.width, 619);
    EXPECT_EQ(tile.height, 306);
    // Tiles step one pixel less than their size, so neighbours overlap by one.
    EXPECT_EQ((tile.x - 450) % 618, 0);
    EXPECT_EQ((tile.y - 300) % 305, 0);
    EXPECT_LE(tile.visible.right, 2550);
    EXPECT_LE(tile.visible.bottom, 1500);
    EXPECT_EQ(tile.id, canvas.images[0].id);
  }
  // The last tile of a row is cut at the cell's edge, losing its last column and row.
  const auto& corner = canvas.images.back();
  EXPECT_EQ(corner.x, 450 + 3 * 618);
  // The corner tile starts 3 × 618 = 1854 and 3 × 305 = 915 into the cell; its visible part ends
  // at 2549 and 1499, the cell's last pixel.
  EXPECT_EQ(corner.visible, (PixelRect{2304, 1215, 2549, 1499}));
  EXPECT_EQ(monitor.graphicsSteps, std::vector<int>{18});
  // One advance per tile: four columns by four rows.
  EXPECT_EQ(monitor.advances, 16);
}

TEST_F(CardSheetDrawingTest, PicturesTooLargeToResampleWholeStillPrintWhatTheCardShows) {
  // At 600 dpi the background's copy would become 12494 x 7494 pixels and the picture's 16869
  // pixels wide, more than Rescale makes; the part the card shows is made instead.
  AddPicture(object_id::kBackgroundPicture, Bitmap(336, 192, kBlue), 0, 0);
  AddFullSizeCopy(object_id::kBackgroundFullSize, Bitmap(2000, 1200, kBlue), 100, 0);
  AddPicture(10000, Bitmap(336, 10, kGreen), 0, 0)->width = 336;
  AddFullSizeCopy(20000, Bitmap(2700, 100, kGreen), 100, 0);
  settings.singleCard = true;
  EXPECT_TRUE(Draw());

  ASSERT_EQ(canvas.images.size(), 2u);
  const auto& tile = canvas.images[0];
  // The single tile covers the whole cell, 2100 by 1200 pixels.
  EXPECT_EQ(tile.visible, (PixelRect{450, 300, 2549, 1499}));
  EXPECT_EQ(tile.bitmap.Pixel(2099, 1199), kBlue);
  const auto& picture = canvas.images[1];
  EXPECT_EQ(picture.visible, (PixelRect{450, 300, 2549, 300 + 61}));  // 10 card pixels high
  // The bottom-right pixel of the visible part is still the picture's colour, so the part made
  // reaches the card's edge.
  EXPECT_EQ(picture.bitmap.Pixel(2099, 61), kGreen);
}

TEST_F(CardSheetDrawingTest, TextIsPlacedByTheScaleWithTagsAlignedRight) {
  const auto [tag, line] = SomeTagAndLine();
  ASSERT_NE(tag, 0);
  CardObject* label = Line(tag, "Phone", 20, 100);
  label->width = 40;
  label->brush = Brush{0xFFFFFF, BrushStyle::kClear};
  Line(line, "555 0100", 64, 100);
  settings.singleCard = true;
  Draw();

  ASSERT_EQ(canvas.texts.size(), 2u);
  const auto& [tagText, tagVisible] = canvas.texts[0];
  EXPECT_EQ(tagText.align, TextAlign::kRight);
  EXPECT_EQ(tagText.x, 450 + 125 + 250);  // round(6.25 * 20) + round(6.25 * 40)
  // 625 is 6.25 × 100, the label's top on the card.
  EXPECT_EQ(tagText.y, 300 + 625);
  EXPECT_FALSE(tagText.background) << "a clear brush leaves the background open";
  // Text is clipped to the cell.
  EXPECT_EQ(tagVisible, (PixelRect{450, 300, 2549, 1499}));

  const SheetText& value = canvas.texts[1].text;
  EXPECT_EQ(value.align, TextAlign::kLeft);
  // 400 is 6.25 × 64.
  EXPECT_EQ(value.x, 450 + 400);
  // Without a clear brush the text's background is set, here to the card's colour.
  EXPECT_EQ(value.background, kRed);
  // Eight points: 11 pixels on the card's 96 dpi, 69 (68.75) at 600 dpi.
  EXPECT_EQ(value.font.height, -69);
}

TEST_F(CardSheetDrawingTest, StopSkipsTheRemainingObjectsAndCells) {
  Line(1, "One", 10, 10);
  Line(2, "Two", 10, 40);
  Line(3, "Three", 10, 70);
  settings.cardOutlines = true;
  monitor.stopAfterQuestions = 1;  // the answer after the second object is "stop"
  EXPECT_FALSE(Draw());
  // Two objects are drawn before the stop, and the remaining cells are not filled.
  EXPECT_EQ(canvas.texts.size(), 2u);
  EXPECT_EQ(canvas.FillsOf(kRed).size(), 1u);
  EXPECT_EQ(canvas.FillsOf(kBlack).size(), 4u) << "the stopped card still gets its outline";
}

TEST_F(CardSheetDrawingTest, StopInsideATransparentPictureKeepsTheColumnsPrintedSoFar) {
  AddPicture(10000, Bitmap(20, 10, kBlue), 0, 0, true);
  AddFullSizeCopy(20000, Bitmap(20, 10, kBlue), 100, 0);
  monitor.stopAfterQuestions = 10;
  // Stopping part way through the transparent picture still records its one image, its visible
  // part cut to the columns done, from 450 to 460, and no further cell is filled.
  EXPECT_FALSE(Draw());
  ASSERT_EQ(canvas.images.size(), 1u);
  EXPECT_EQ(canvas.images[0].visible.left, 450);
  EXPECT_EQ(canvas.images[0].visible.right, 460);
  EXPECT_EQ(canvas.FillsOf(kRed).size(), 1u);
}

TEST_F(CardSheetDrawingTest, CardWithoutSizeGetsOnlyItsBackgroundColour) {
  info.SetObject(object_id::kCardGeometry, "12,10,0,0");
  Line(1, "Ann Example", 10, 10);
  AddPicture(10000, Bitmap(20, 10, kBlue), 0, 0);
  // A card of zero size gets its background fill in all ten cells but no pictures or text.
  EXPECT_TRUE(Draw());
  EXPECT_EQ(canvas.FillsOf(kRed).size(), 10u);
  EXPECT_TRUE(canvas.images.empty());
  EXPECT_TRUE(canvas.texts.empty());
}

}  // namespace
}  // namespace quelda
