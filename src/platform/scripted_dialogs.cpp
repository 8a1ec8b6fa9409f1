#include "platform/scripted_dialogs.h"

#include <QPrinter>

namespace quelda {

DialogAnswer ScriptedDialogs::Message(const MessageRequest& request) {
  messages.push_back(request);
  if (messageAnswers_.empty()) return DialogAnswer::kCancel;
  const DialogAnswer answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

std::optional<FileDialogResult> ScriptedDialogs::ChooseFile(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  const std::optional<std::string> path = Take(files_);
  if (!path) return std::nullopt;
  return FileDialogResult{WithDefaultExtension(*path, request.defaultExtension),
                          request.filterIndex};
}

std::optional<Font> ScriptedDialogs::ChooseFont(const Font&) { return Take(fonts_); }

std::optional<ColorRef> ScriptedDialogs::ChooseColour(ColourRequest& request) {
  colourRequests.push_back(request);
  return Take(colours_);
}

std::optional<int> ScriptedDialogs::ChoosePrint(int) { return Take(copies_); }

bool ScriptedDialogs::ChoosePrinter(QPrinter& printer) {
  ++printerRequests;
  const std::optional<PrinterChoice> choice = Take(printers_);
  if (!choice || choice->copies < 1) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(choice->pdfPath));
  printer.setResolution(choice->resolution);
  printer.setCopyCount(choice->copies);
  return true;
}

std::optional<std::string> ScriptedDialogs::InputBox(const InputRequest& request) {
  inputRequests.push_back(request);
  return Take(inputs_);
}

bool ScriptedDialogs::AllAnswersUsed() const {
  return messageAnswers_.empty() && files_.empty() && fonts_.empty() && colours_.empty() &&
         copies_.empty() && printers_.empty() && inputs_.empty();
}

}  // namespace quelda
