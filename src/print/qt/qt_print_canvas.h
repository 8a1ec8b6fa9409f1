#pragma once

#include <QImage>
#include <unordered_map>

#include "print/print_canvas.h"

class QPainter;
class QPrinter;

namespace quelda {

// Where the sheet goes on a Qt printer: resolution, the printable area's place on the paper and
// the paper's size, in the printer's pixels. The painter's origin is the printable area.
PrinterMetrics MetricsOf(const QPrinter& printer);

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
