/*
 * Turns a sheet measured in inches into printer pixels and derives the card cells and crop marks
 * from it. All positions are measured from the printable area, so the printer's offsets are
 * subtracted from the margins. CellAt and CropMarks work only on the SheetPixels that
 * ToPrinterPixels returns.
 */
#include "print/sheet_layout.h"

#include <algorithm>
#include <cstdint>

namespace quelda {

namespace {

constexpr int kCropMarkFraction = 8;  // of an inch

// The cell position is worked out in 64 bits and clamped to plus or minus kFarAwayPixels, so large
// row or column numbers cannot overflow int.
int FarAwayLimited(std::int64_t position) {
  return static_cast<int>(std::clamp<std::int64_t>(position, -kFarAwayPixels, kFarAwayPixels));
}

}  // namespace

SheetPixels ToPrinterPixels(const SheetInches& sheet, const PrinterMetrics& printer,
                            int cardPixelsWide, int cardPixelsHigh) {
  SheetPixels pixels;
  // A 0.5 inch margin at 600 pixels per inch with the printable area 25 pixels in gives 300 - 25 =
  // 275.
  pixels.left = RoundHalfEven(printer.dpiX * sheet.leftMargin) - printer.offsetX;
  pixels.top = RoundHalfEven(printer.dpiY * sheet.topMargin) - printer.offsetY;
  pixels.cardWidth = RoundHalfEven(printer.dpiX * sheet.cardWidth);
  pixels.cardHeight = RoundHalfEven(printer.dpiY * sheet.cardHeight);
  pixels.rowGap = RoundHalfEven(printer.dpiY * sheet.rowGap);
  pixels.columnGap = RoundHalfEven(printer.dpiX * sheet.columnGap);
  pixels.rows = sheet.rows;
  pixels.columns = sheet.columns;
  // A card with no pixel size leaves the scales as SheetPixels sets them and avoids dividing by
  // zero.
  if (cardPixelsWide > 0 && cardPixelsHigh > 0) {
    pixels.scaleX = static_cast<double>(pixels.cardWidth) / cardPixelsWide;
    pixels.scaleY = static_cast<double>(pixels.cardHeight) / cardPixelsHigh;
  }
  return pixels;
}

PixelRect CellAt(const SheetPixels& sheet, int column, int row) {
  PixelRect cell;
  cell.left =
      FarAwayLimited(sheet.left + std::int64_t{column} * (sheet.cardWidth + sheet.columnGap));
  cell.top = FarAwayLimited(sheet.top + std::int64_t{row} * (sheet.cardHeight + sheet.rowGap));
  // Only the top left corner is clamped; the right and bottom edges add the card size to it.
  cell.right = cell.left + sheet.cardWidth;
  cell.bottom = cell.top + sheet.cardHeight;
  return cell;
}

std::vector<MarkLine> CropMarks(const SheetPixels& sheet, const PrinterMetrics& printer) {
  // Marks are an eighth of an inch long: 600 pixels per inch gives 75 pixels.
  const int length = RoundHalfEven(printer.dpiX / static_cast<double>(kCropMarkFraction));
  // The right marks mirror the left ones about a sheet of two cards between equal margins.
  const int rightEnd = 2 * sheet.cardWidth + 2 * sheet.left - printer.offsetX - 1;
  std::vector<MarkLine> marks;
  for (int k = 0; k < kCropMarksPerSide; ++k) {
    // Each mark pair lies on the top edge of one row of cards.
    const int y = sheet.top + k * (sheet.cardHeight + sheet.rowGap);
    marks.push_back({printer.offsetX + 1, printer.offsetX + 1 + length, y});
    marks.push_back({rightEnd - length, rightEnd, y});
  }
  return marks;
}

}  // namespace quelda
