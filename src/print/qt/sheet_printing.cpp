#include "print/qt/sheet_printing.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "base/codepage.h"
#include "platform/dialogs.h"
#include "print/print_monitor.h"

namespace quelda {

namespace {

QString FromStored(const std::string& text) { return QString::fromUtf8(Windows1252ToUtf8(text)); }

// Where the sheet goes on the printer: resolution, the printable area's place on the paper and
// the paper's size, in the printer's pixels. The painter's origin is the printable area.
PrinterMetrics MetricsOf(const QPrinter& printer) {
  PrinterMetrics metrics;
  metrics.dpiX = printer.logicalDpiX();
  metrics.dpiY = printer.logicalDpiY();
  const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  metrics.offsetX = qRound(printable.left() - paper.left());
  metrics.offsetY = qRound(printable.top() - paper.top());
  metrics.pageWidth = qRound(paper.width());
  metrics.pageHeight = qRound(paper.height());
  return metrics;
}

}  // namespace

void ProposePaper(QPrinter& printer, const PrintSettings& settings) {
  printer.setPageSize(ProposedPaper(settings));
}

bool PrintSheetOn(QPrinter& printer, const CardDocument& info, const PrintSettings& settings,
                  PrintMonitor& monitor, ScreenResolution screen) {
  // Positions are measured from the printable area, which starts at the printer's own margins.
  printer.setFullPage(false);
  const QPageLayout layout = printer.pageLayout();
  printer.setPageMargins(layout.minimumMargins(), layout.units());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  return DrawSheetWith(painter, MetricsOf(printer), info, settings, monitor, screen);
}

bool PrintCardSheet(Dialogs& dialogs, QPrinter& printer, const CardDocument& info,
                    const PrintSettings& settings, PrintMonitor& monitor,
                    const PrintRunHooks& hooks, const std::string& title, ScreenResolution screen) {
  ProposePaper(printer, settings);
  if (!dialogs.ChoosePrinter(printer)) return false;
  if (hooks.dropSelection) hooks.dropSelection();
  printer.setDocName(FromStored(title));
  if (hooks.showProgress) hooks.showProgress();
  const bool printed = PrintSheetOn(printer, info, settings, monitor, screen);
  if (hooks.hideProgress) hooks.hideProgress();
  return printed;
}

}  // namespace quelda
