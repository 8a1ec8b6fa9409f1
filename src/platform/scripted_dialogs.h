#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/scripted_common_dialogs.h"

namespace quelda {

// How a scripted print dialog answers: the sheet goes to a PDF file at this resolution.
struct PrinterChoice {
  std::string pdfPath;
  int copies = 1;
  int resolution = 600;
};

// Dialogs that answer from queues and record what was asked, print dialog included, for the
// windows' tests. An answer that was not queued is the cancel of that dialog.
class ScriptedDialogs final : public ScriptedCommonDialogs, public Dialogs {
 public:
  void QueuePrinter(std::optional<PrinterChoice> choice) { printers_.push_back(std::move(choice)); }
  bool ChoosePrinter(QPrinter& printer) override;
  QWidget* SetOwner(QWidget* owner) override;
  DialogAnswer Message(const MessageRequest& request) override;
  std::optional<FileDialogResult> ChooseFile(const FileDialogRequest& request) override;

  int printerRequests = 0;
  // The owner each message and file dialog opened as a child of (nullptr: the main window), in
  // the order of `messages` and `fileRequests`.
  std::vector<const QWidget*> messageOwners;
  std::vector<const QWidget*> fileOwners;

  // True when every queued answer was used.
  bool AllAnswersUsed() const;

 private:
  std::deque<std::optional<PrinterChoice>> printers_;
  QWidget* owner_ = nullptr;
};

}  // namespace quelda
