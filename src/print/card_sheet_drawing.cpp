/*
 * Prints a sheet of cards through a single-use SheetDrawer. The constructor fixes the printer
 * metrics, the sheet's inches, its pixel layout and the page bounds; Run then draws the crop marks
 * and every cell, column by column. Each cell gets its background colour, then the tiled
 * background picture, then pictures and text in object order, then its outline. The background
 * tile and each picture are prepared on first use and reused for later cells. After each cell,
 * object, tile and picture column the monitor is asked whether to stop, and a stop sets stopped_,
 * which ends every loop.
 */
#include "print/card_sheet_drawing.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/trim.h"
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "print/print_canvas.h"
#include "print/print_monitor.h"
#include "print/sheet_pictures.h"

namespace quelda {

namespace {

constexpr ColorRef kBlack = 0x000000;
// Used as the font's resolution when the font records no pixels per inch of its own.
constexpr int kCardPixelsPerInch = 96;
// Bar 2 of the background step counts its tiles and two more units, the tile's making.
constexpr int kTileMakingUnits = 2;

// An id counts as a tag when it lies on a line (LineOf is not zero) and is that line's tag id;
// such text is printed right-aligned.
bool IsTag(std::int32_t id) { return LineOf(id) != 0 && TagOf(LineOf(id)) == id; }

// The card font at the printer's resolution, so that a point prints as a point.
Font PrinterFont(const Font& font, int dpiY) {
  Font printed = font;
  const int pixelsPerInch = font.pixelsPerInch > 0 ? font.pixelsPerInch : kCardPixelsPerInch;
  // Example: a height of 16 at 96 pixels per inch, printed at 600 dpi, becomes 16 * 600 / 96 = 100
  // printer pixels, rounded half to even; a negative height keeps its sign.
  printed.height = RoundHalfEven(static_cast<double>(font.height) * dpiY / pixelsPerInch);
  // A very small font would round to zero, so it keeps its sign at one pixel instead.
  if (printed.height == 0) printed.height = font.height < 0 ? -1 : 1;
  printed.pixelsPerInch = dpiY;
  return printed;
}

PixelRect Translate(const PixelRect& rect, int dx, int dy) {
  return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// The cell without its right and bottom edges: what a card's content may cover. The edges
// belong to the neighbouring cell when there is no gap.
PixelRect Inside(const PixelRect& cell) {
  // Example: cell {0, 0, 100, 50} gives {0, 0, 99, 49}.
  return {cell.left, cell.top, cell.right - 1, cell.bottom - 1};
}

class SheetDrawer {
 public:
  // The initialisers depend on each other in member declaration order: metrics_ feeds inches_ and
  // sheet_, and page_ reads metrics_. Reordering the fields would break this.
  SheetDrawer(const CardDocument& info, const PrintSettings& settings, PrintCanvas& canvas,
              PrintMonitor& monitor, ScreenResolution screen)
      : info_(info),
        settings_(settings),
        canvas_(canvas),
        monitor_(monitor),
        screen_(screen),
        metrics_(canvas.Metrics()),
        inches_(ReadSheetInches(settings)),
        sheet_(ToPrinterPixels(inches_, metrics_, info.CardWidth(), info.CardHeight())),
        // Positions left of or above the printable area cannot be printed; nor can those past
        // the paper.
        page_{0, 0, metrics_.pageWidth - 1, metrics_.pageHeight - 1} {}

  bool Run() {
    if (settings_.cropMarks) DrawCropMarks();
    const int cells = sheet_.rows * sheet_.columns;
    for (int column = 0; column < sheet_.columns && !stopped_; ++column) {
      for (int row = 0; row < sheet_.rows && !stopped_; ++row) {
        // Ordinals run down each column first; with 3 rows, column 1 row 0 is cell 4.
        monitor_.ShowCell(column * sheet_.rows + row + 1, cells);
        DrawCell(CellAt(sheet_, column, row));
        // A stop found here takes effect after the current cell; DrawCell can also set stopped_
        // itself, and both loop conditions check it.
        if (monitor_.StopRequested()) stopped_ = true;
      }
    }
    return !stopped_;
  }

 private:
  void DrawCropMarks() {
    // Each mark is a one-pixel-high line at y, from left to right - 1.
    for (const MarkLine& mark : CropMarks(sheet_, metrics_))
      canvas_.FillRect({mark.left, mark.y, mark.right - 1, mark.y}, kBlack);
  }

  void DrawCell(const PixelRect& cell) {
    // The background colour is filled even when the scale stops all content from being drawn.
    canvas_.FillRect(cell, info_.GetBackgroundColour());
    // A zero or negative scale leaves the cell as plain colour, plus an outline if one is set.
    const bool drawsContent = sheet_.scaleX > 0 && sheet_.scaleY > 0;
    if (settings_.printGraphics && drawsContent) DrawBackground(cell);
    for (const CardObject& object : info_.Objects()) {
      // This catches a stop set by the background tiles or by an earlier object in this cell.
      if (stopped_ || !drawsContent) break;
      if (IsSystemObject(object.id) || object.hidden) continue;
      if (object.picture) {
        if (!settings_.printGraphics) continue;
        DrawPicture(object, cell);
      } else {
        // Text that is empty or only blanks prints nothing.
        if (!settings_.printText || Trim(object.text).empty()) continue;
        DrawText(object, cell);
      }
      if (monitor_.StopRequested()) stopped_ = true;
    }
    // The outline comes last, over the content, and is drawn even when a stop ended the objects
    // early.
    if (settings_.cardOutlines) DrawOutline(cell);
  }

  // The background picture repeated over the cell from its top-left corner, the tiles
  // overlapping by one pixel.
  void DrawBackground(const PixelRect& cell) {
    // tileMade_ is tracked apart from tile_, so a background that yields no tile is tried once per
    // sheet, not once per cell.
    if (!tileMade_) {
      tile_ = BackgroundTile(info_, sheet_);
      tileMade_ = true;
    }
    if (!tile_) return;
    // Each step is one pixel short of the tile's size, which makes neighbouring tiles overlap by
    // one pixel.
    const int stepX = tile_->bitmap.Width() - 1;
    const int stepY = tile_->bitmap.Height() - 1;
    // Example: scale 1, a 2-inch card at 96 pixels per inch gives 192 pixels; a 33-pixel tile
    // steps 32, so across is 6 and the loop draws 7 columns, u = 0 to 6.
    const int across = RoundHalfEven(sheet_.scaleX * inches_.cardWidth * screen_.x) / stepX;
    const int down = RoundHalfEven(sheet_.scaleY * inches_.cardHeight * screen_.y) / stepY;
    // The total counts every tile, including those DrawTile skips, plus the units for making the
    // tile.
    monitor_.StartGraphics((across + 1) * (down + 1) + kTileMakingUnits);
    for (int u = 0; u <= across; ++u) {
      for (int v = 0; v <= down; ++v) {
        DrawTile(cell, cell.left + u * stepX, cell.top + v * stepY);
        monitor_.AdvanceGraphics();
        if (monitor_.StopRequested()) {
          stopped_ = true;
          return;
        }
      }
    }
  }

  void DrawTile(const PixelRect& cell, int left, int top) {
    // A tile that starts past the cell or the page draws nothing, but still counts one progress
    // unit.
    if (left > cell.right || top > cell.bottom || left > page_.right || top > page_.bottom) return;
    int right = left + tile_->bitmap.Width() - 1;
    int bottom = top + tile_->bitmap.Height() - 1;
    bool limited = false;
    for (const int limit : {cell.right, page_.right})
      if (right > limit) right = limit, limited = true;
    for (const int limit : {cell.bottom, page_.bottom})
      if (bottom > limit) bottom = limit, limited = true;
    // A cut tile loses its last column and row; the next tile or cell covers them.
    if (limited) --right, --bottom;
    PrintBitmapAt(*tile_, left, top, {left, top, right, bottom});
  }

  void DrawPicture(const CardObject& object, const PixelRect& cell) {
    auto found = pictures_.find(object.id);
    if (found == pictures_.end())
      found = pictures_.emplace(object.id, PreparePicture(info_, object, sheet_)).first;
    if (!found->second) return;
    const PlacedPicture& picture = *found->second;
    // The picture's visible part is moved into this cell and clipped to the page.
    PixelRect visible = Intersect(Translate(picture.visible, cell.left, cell.top), page_);
    if (IsEmpty(visible)) return;
    // The progress loop only counts columns; the picture itself is printed by the single call
    // below, up to the column where a stop came.
    if (picture.columnByColumn) {
      // Bar 2 counts the columns; a stop keeps the columns printed so far.
      monitor_.StartGraphics(visible.right - visible.left + 1);
      for (int x = visible.left; x <= visible.right; ++x) {
        monitor_.AdvanceGraphics();
        if (monitor_.StopRequested()) {
          // Example: a stop at column x keeps columns visible.left through x, x included.
          visible.right = x;
          stopped_ = true;
          break;
        }
      }
    }
    PrintBitmapAt(picture.image, cell.left + picture.offsetX, cell.top + picture.offsetY, visible);
  }

  void DrawText(const CardObject& object, const PixelRect& cell) {
    SheetText text;
    text.font = PrinterFont(object.font ? *object.font : DefaultLineFont(), metrics_.dpiY);
    text.text = object.text;
    // Text with a clear brush gets no background; any other text is backed with the card's
    // background colour.
    const bool clear = object.brush && object.brush->style == BrushStyle::kClear;
    if (!clear) text.background = info_.GetBackgroundColour();
    text.x = RoundHalfEven(sheet_.scaleX * object.left) + cell.left;
    if (IsTag(object.id)) {
      text.align = TextAlign::kRight;
      // A right-aligned tag's x is moved to the object's right end, since right-aligned text is
      // placed by that end.
      text.x += RoundHalfEven(sheet_.scaleX * object.width);
    }
    text.y = RoundHalfEven(sheet_.scaleY * object.top) + cell.top;
    // Text is clipped to the cell without its right and bottom edges, and to the page.
    canvas_.DrawText(text, Intersect(Inside(cell), page_));
  }

  void DrawOutline(const PixelRect& cell) {
    // Four one-pixel lines on the cell's own edges: top, bottom, left, right.
    canvas_.FillRect({cell.left, cell.top, cell.right, cell.top}, kBlack);
    canvas_.FillRect({cell.left, cell.bottom, cell.right, cell.bottom}, kBlack);
    canvas_.FillRect({cell.left, cell.top, cell.left, cell.bottom}, kBlack);
    canvas_.FillRect({cell.right, cell.top, cell.right, cell.bottom}, kBlack);
  }

  // The image at (x, y), where it falls inside `visible`; the part left of or above the
  // printable area is left out.
  void PrintBitmapAt(const SheetImage& image, int x, int y, const PixelRect& visible) {
    // Clamping the start at 0 leaves out any part of the image left of or above the printable
    // area, whatever `visible` allows.
    const PixelRect shown =
        Intersect(visible, {std::max(x, 0), std::max(y, 0), x + image.bitmap.Width() - 1,
                            y + image.bitmap.Height() - 1});
    if (!IsEmpty(shown)) canvas_.DrawImage(image, x, y, shown);
  }

  const CardDocument& info_;
  const PrintSettings& settings_;
  PrintCanvas& canvas_;
  PrintMonitor& monitor_;
  const ScreenResolution screen_;
  const PrinterMetrics metrics_;
  const SheetInches inches_;
  const SheetPixels sheet_;
  const PixelRect page_;
  bool stopped_ = false;
  bool tileMade_ = false;
  std::optional<SheetImage> tile_;
  // Keyed by object id and filled on first use, so each picture is prepared once per sheet.
  std::map<std::int32_t, std::optional<PlacedPicture>> pictures_;
};

}  // namespace

bool DrawCardSheet(const CardDocument& info, const PrintSettings& settings, PrintCanvas& canvas,
                   PrintMonitor& monitor, ScreenResolution screen) {
  // Each call builds a fresh drawer, so the tile and picture caches last for one sheet only.
  return SheetDrawer(info, settings, canvas, monitor, screen).Run();
}

}  // namespace quelda
