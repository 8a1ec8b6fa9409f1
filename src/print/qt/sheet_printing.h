#pragma once

#include <functional>
#include <string>

#include "controllers/print_settings.h"
#include "print/card_sheet_drawing.h"
#include "print/qt/sheet_pdf.h"

class QPrinter;

namespace quelda {

class Dialogs;
class PrintMonitor;
class CardDocument;

// The paper of the set in use (Letter or A4 size by default), for a printer whose paper the
// person has not chosen: a PDF file, or the print dialog's first proposal.
void ProposePaper(QPrinter& printer, const PrintSettings& settings);

// Draws the sheet on a printer that is ready, as one document of one page: the printable area is
// made as large as the printer allows. True when the sheet was drawn to its end; false when it
// was stopped, failed, or the printer could not start (a file that cannot be written).
bool PrintSheetOn(QPrinter& printer, const CardDocument& info, const PrintSettings& settings,
                  PrintMonitor& monitor, ScreenResolution screen = {});

// What the print run asks of the windows around it.
struct PrintRunHooks {
  // The card canvas drops its selection and redraws.
  std::function<void()> dropSelection;
  // Shows the progress window (kind 66) and clears the stop flag.
  std::function<void()> showProgress;
  // Hides the progress window and clears the stop flag.
  std::function<void()> hideProgress;
};

// The print command: asks for a printer in the print dialog (nothing happens unless the person
// confirms with at least one copy), then prints the sheet under the job title with the progress
// window shown. Stopping or an error ends the document with what was drawn so far. True when
// the sheet was printed to its end.
bool PrintCardSheet(Dialogs& dialogs, QPrinter& printer, const CardDocument& info,
                    const PrintSettings& settings, PrintMonitor& monitor,
                    const PrintRunHooks& hooks, const std::string& title,
                    ScreenResolution screen = {});

}  // namespace quelda
