/*
 * Writes a card sheet to a PDF file and supplies the drawing step that printing shares.
 * WriteSheetPdf sets up a writer with the proposed paper and zero margins, begins a painter on it
 * and passes it to DrawSheetWith. DrawSheetWith wraps the painter in a QtPrintCanvas, draws, and
 * ends the painter whether drawing finished, stopped or threw.
 */
#include "print/qt/sheet_pdf.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <exception>

#include "base/codepage.h"
#include "print/print_monitor.h"
#include "print/qt/qt_print_canvas.h"
#include "print/sheet_values.h"

namespace quelda {

namespace {

// The paper and its printable area in the writer's pixels; a PDF page has no unprintable margin.
PrinterMetrics MetricsOf(const QPdfWriter& writer) {
  const QPageLayout layout = writer.pageLayout();
  const QRect paper = layout.fullRectPixels(writer.resolution());
  const QRect printable = layout.paintRectPixels(writer.resolution());
  PrinterMetrics metrics;
  metrics.dpiX = writer.logicalDpiX();
  metrics.dpiY = writer.logicalDpiY();
  metrics.offsetX = printable.left() - paper.left();
  metrics.offsetY = printable.top() - paper.top();
  // Letter paper at 600 pixels per inch gives a page 8.5 * 600 = 5100 pixels wide.
  metrics.pageWidth = paper.width();
  metrics.pageHeight = paper.height();
  return metrics;
}

}  // namespace

QPageSize ProposedPaper(const PrintSettings& settings) {
  const auto paper = ReadPaperInches(settings);
  // When the settings give no readable paper size, the millimetre set falls back to A4 and the
  // inch set to Letter.
  return paper ? QPageSize(QSizeF(paper->first, paper->second), QPageSize::Inch)
               : QPageSize(settings.millimetres ? QPageSize::A4 : QPageSize::Letter);
}

bool DrawSheetWith(QPainter& painter, const PrinterMetrics& metrics, const CardDocument& info,
                   const PrintSettings& settings, PrintMonitor& monitor, ScreenResolution screen) {
  QtPrintCanvas canvas(painter, metrics);
  bool complete = false;
  try {
    complete = DrawCardSheet(info, settings, canvas, monitor, screen);
  } catch (const std::exception&) {
    // What was drawn is printed; the error is not reported further.
  }
  // The painter is ended even after an exception, so the page holds whatever was drawn.
  painter.end();
  return complete;
}

bool WriteSheetPdf(const std::string& path, const CardDocument& info, const PrintSettings& settings,
                   const std::string& title, int resolution) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(resolution);
  writer.setTitle(QString::fromUtf8(Windows1252ToUtf8(title)));
  writer.setPageSize(ProposedPaper(settings));
  // With zero margins the paint rectangle equals the paper, so the offsets from MetricsOf come out
  // as 0.
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  SilentPrintMonitor monitor;
  // A silent monitor and a default screen resolution, since nobody watches or stops a PDF export.
  return DrawSheetWith(painter, MetricsOf(writer), info, settings, monitor, {});
}

}  // namespace quelda
