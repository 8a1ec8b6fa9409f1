#pragma once

#include <QPageSize>
#include <string>

#include "controllers/print_settings.h"
#include "print/card_sheet_drawing.h"
#include "print/print_canvas.h"

class QPainter;

namespace quelda {

class PrintMonitor;
class CardDocument;

// PDF files of a sheet are written at this resolution.
inline constexpr int kPdfResolution = 600;

// The paper of the set in use (Letter or A4 size by default), for a sheet whose paper nobody
// chose: a PDF file, or the print dialog's first proposal.
QPageSize ProposedPaper(const PrintSettings& settings);

// Draws the sheet with a painter that is ready on its device, then ends the painter. True when
// the sheet was drawn to its end; false when it was stopped or failed (what was drawn stays).
bool DrawSheetWith(QPainter& painter, const PrinterMetrics& metrics, const CardDocument& info,
                   const PrintSettings& settings, PrintMonitor& monitor, ScreenResolution screen);

// The sheet as a PDF file at the card's physical size, on the paper of the print settings,
// without asking anything. title is the document's title (Windows-1252). False when the file
// cannot be written. Needs Qt GUI only, so the command-line tool writes sheets without widgets.
bool WriteSheetPdf(const std::string& path, const CardDocument& info, const PrintSettings& settings,
                   const std::string& title, int resolution = kPdfResolution);

}  // namespace quelda
