#pragma once

#include <QImage>
#include <unordered_map>

#include "print/print_canvas.h"

class QPainter;

namespace quelda {

// The print canvas on a painter of a printer or PDF file. Text stays text, so a PDF keeps it
// searchable and sharp; each picture becomes one image, made once and shared by every cell.
class QtPrintCanvas final : public PrintCanvas {
 public:
  QtPrintCanvas(QPainter& painter, PrinterMetrics metrics);

  PrinterMetrics Metrics() const override { return metrics_; }
  void FillRect(const PixelRect& rect, ColorRef colour) override;
  void DrawImage(const SheetImage& image, int x, int y, const PixelRect& visible) override;
  void DrawText(const SheetText& text, const PixelRect& visible) override;

 private:
  const QImage& ImageOf(const SheetImage& image);

  QPainter& painter_;
  PrinterMetrics metrics_;
  std::unordered_map<std::uint64_t, QImage> images_;
};

}  // namespace quelda
