#pragma once

#include "platform/common_dialogs.h"

class QPrinter;

namespace quelda {

// The common dialogs with the print dialog, which sets up a Qt printer: what the program's
// windows ask through.
class Dialogs : public virtual CommonDialogs {
 public:
  // The print dialog for a printer: the person chooses the printer (or a file), the copies and
  // the printer's own settings, which the dialog leaves in `printer`. False when cancelled or
  // when no copy is asked for.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

}  // namespace quelda
