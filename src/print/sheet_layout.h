#pragma once

#include <vector>

#include "print/sheet_values.h"

namespace quelda {

// What the sheet needs to know of the printer, in printer pixels: its resolution, where its
// printable area starts on the paper (the origin of every drawing position), and the paper's
// size.
struct PrinterMetrics {
  int dpiX = 600;
  int dpiY = 600;
  int offsetX = 0;
  int offsetY = 0;
  int pageWidth = 0;
  int pageHeight = 0;
};

// A rectangle of printer pixels with its right and bottom edges counted in.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  bool operator==(const PixelRect&) const = default;
};

// The sheet in printer pixels, relative to the printable area, and the scale from card pixels.
struct SheetPixels {
  int left = 0;
  int top = 0;
  int cardWidth = 0;
  int cardHeight = 0;
  int rowGap = 0;
  int columnGap = 0;
  int rows = 0;
  int columns = 0;
  double scaleX = 0;
  double scaleY = 0;
};

// cardPixelsWide and cardPixelsHigh are the card's size on the canvas; a card without a size has
// a scale of 0 and shows only its background colour.
SheetPixels ToPrinterPixels(const SheetInches& sheet, const PrinterMetrics& printer,
                            int cardPixelsWide, int cardPixelsHigh);

// The cell of a card: columns run left to right, rows top to bottom, each card's right and bottom
// edge being the next one's left and top edge when there is no gap. The largest sheets the print
// window accepts (a hundred columns of the longest cards) reach past what an int holds on a fine
// printer; a cell's left or top beyond kFarAwayPixels, far off any paper, is put there instead.
inline constexpr int kFarAwayPixels = 1 << 29;
PixelRect CellAt(const SheetPixels& sheet, int column, int row);

// The crop marks in the side margins: six a side, one at the top of each of the first six rows
// of cells whatever the number of rows, each 1/8 inch long. Each is a row of pixels from left to
// right - 1.
struct MarkLine {
  int left = 0;
  int right = 0;
  int y = 0;
  bool operator==(const MarkLine&) const = default;
};
inline constexpr int kCropMarksPerSide = 6;
std::vector<MarkLine> CropMarks(const SheetPixels& sheet, const PrinterMetrics& printer);

}  // namespace quelda
