/*
 * Adds the print dialog to the scripted common dialogs, plus the owner window that dialogs open
 * under. SetOwner sets the owner that each later Message and ChooseFile call records, one entry
 * per call, before the base class answers from its queues.
 */
#include "platform/scripted_dialogs.h"

#include <QPrinter>

namespace quelda {

bool ScriptedDialogs::ChoosePrinter(QPrinter& printer) {
  ++printerRequests;
  const std::optional<PrinterChoice> choice = Take(printers_);
  // A cancel, an empty queue or a copy count below one leaves the printer untouched and reports a
  // cancel; printerRequests counts the request anyway.
  if (!choice || choice->copies < 1) return false;
  // An accepted choice always prints to its PDF file, at its resolution and copy count.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(choice->pdfPath));
  printer.setResolution(choice->resolution);
  printer.setCopyCount(choice->copies);
  return true;
}

QWidget* ScriptedDialogs::SetOwner(QWidget* owner) {
  // Returns the previous owner, so that a caller can restore it once its dialog is done.
  QWidget* previous = owner_;
  owner_ = owner;
  return previous;
}

DialogAnswer ScriptedDialogs::Message(const MessageRequest& request) {
  messageOwners.push_back(owner_);
  return ScriptedCommonDialogs::Message(request);
}

std::optional<FileDialogResult> ScriptedDialogs::ChooseFile(const FileDialogRequest& request) {
  fileOwners.push_back(owner_);
  return ScriptedCommonDialogs::ChooseFile(request);
}

bool ScriptedDialogs::AllAnswersUsed() const {
  return ScriptedCommonDialogs::AllAnswersUsed() && printers_.empty();
}

}  // namespace quelda
