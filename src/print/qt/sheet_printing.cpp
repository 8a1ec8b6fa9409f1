#include "print/qt/sheet_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <exception>

#include "base/codepage.h"
#include "platform/dialogs.h"
#include "print/print_monitor.h"
#include "print/qt/qt_print_canvas.h"
#include "print/sheet_values.h"

namespace quelda {

namespace {

QString FromStored(const std::string& text) { return QString::fromUtf8(Windows1252ToUtf8(text)); }

}  // namespace

void ProposePaper(QPrinter& printer, const PrintSettings& settings) {
  const auto paper = ReadPaperInches(settings);
  const QPageSize size = paper
                             ? QPageSize(QSizeF(paper->first, paper->second), QPageSize::Inch)
                             : QPageSize(settings.millimetres ? QPageSize::A4 : QPageSize::Letter);
  printer.setPageSize(size);
}

bool PrintSheetOn(QPrinter& printer, const CardDocument& info, const PrintSettings& settings,
                  PrintMonitor& monitor, ScreenResolution screen) {
  // Positions are measured from the printable area, which starts at the printer's own margins.
  printer.setFullPage(false);
  const QPageLayout layout = printer.pageLayout();
  printer.setPageMargins(layout.minimumMargins(), layout.units());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QtPrintCanvas canvas(painter, MetricsOf(printer));
  bool complete = false;
  try {
    complete = DrawCardSheet(info, settings, canvas, monitor, screen);
  } catch (const std::exception&) {
    // What was drawn is printed; the error is not reported further.
  }
  painter.end();
  return complete;
}

bool WriteSheetPdf(const std::string& path, const CardDocument& info, const PrintSettings& settings,
                   const std::string& title, int resolution) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setResolution(resolution);
  printer.setDocName(FromStored(title));
  ProposePaper(printer, settings);
  SilentPrintMonitor monitor;
  return PrintSheetOn(printer, info, settings, monitor);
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
