#pragma once

#include "platform/common_dialogs.h"

class QPrinter;
class QWidget;

namespace quelda {

// The common dialogs with the print dialog, which sets up a Qt printer: what the program's
// windows ask through.
class Dialogs : public virtual CommonDialogs {
 public:
  // The print dialog for a printer: the person chooses the printer (or a file), the copies and
  // the printer's own settings, which the dialog leaves in `printer`. False when cancelled or
  // when no copy is asked for.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
  // The window the dialogs open as children of from now on; nullptr: the main window. Returns
  // the one before. A window that stays on top needs its dialogs as its own children, or they
  // open hidden behind it.
  virtual QWidget* SetOwner(QWidget* owner) = 0;
};

// The dialogs open as children of `owner` while this lives.
class DialogOwnerScope {
 public:
  DialogOwnerScope(Dialogs& dialogs, QWidget* owner)
      : dialogs_(dialogs), previous_(dialogs.SetOwner(owner)) {}
  ~DialogOwnerScope() { dialogs_.SetOwner(previous_); }
  DialogOwnerScope(const DialogOwnerScope&) = delete;
  DialogOwnerScope& operator=(const DialogOwnerScope&) = delete;

 private:
  Dialogs& dialogs_;
  QWidget* previous_;
};

}  // namespace quelda
