#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/font.h"
#include "imaging/bitmap.h"
#include "print/sheet_layout.h"

namespace quelda {

// A picture made ready for the sheet, drawn at its own size. A picture that every cell shows is
// made once; its id lets a canvas convert it once and hand the same image to the printer for
// every cell.
struct SheetImage {
  std::uint64_t id = 0;
  Bitmap bitmap;
  // Pixels of this colour are left out, so that what lies behind shows through.
  std::optional<ColorRef> transparent;
};

// A new id for a SheetImage, unique in this process.
std::uint64_t NextSheetImageId();

enum class TextAlign { kLeft, kRight };

// A line of card text on the sheet. The font's pixel height is already in printer pixels; x is
// the text's left end, or its right end when it is aligned right; y is its top.
struct SheetText {
  Font font;
  std::string text;  // Windows-1252 bytes, as stored
  int x = 0;
  int y = 0;
  TextAlign align = TextAlign::kLeft;
  // Painted behind the glyphs over the text's extent; nothing leaves what is there.
  std::optional<ColorRef> background;
};

// The printer page that PrintCardSheet draws on, in printer pixels relative to the printable
// area. The Qt printer and PDF files implement it; tests record what is drawn.
class PrintCanvas {
 public:
  virtual ~PrintCanvas() = default;
  virtual PrinterMetrics Metrics() const = 0;
  virtual void FillRect(const PixelRect& rect, ColorRef colour) = 0;
  // The image with its top-left corner at (x, y), only where it falls inside `visible`.
  virtual void DrawImage(const SheetImage& image, int x, int y, const PixelRect& visible) = 0;
  // The text, only where it falls inside `visible`.
  virtual void DrawText(const SheetText& text, const PixelRect& visible) = 0;
};

// The intersection of two rectangles; empty (right < left or bottom < top) when they do not meet.
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
inline bool IsEmpty(const PixelRect& r) { return r.right < r.left || r.bottom < r.top; }

}  // namespace quelda
