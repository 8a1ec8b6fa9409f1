/*
 * Answers each common dialog from its own queue, earliest queued answer first, and records the
 * message, file, colour and input requests so that a test can check what was asked and in what
 * order. An empty queue gives that dialog's cancel, and so does a queued empty answer.
 * AllAnswersUsed lets a test confirm that every answer it scripted was consumed.
 */
#include "platform/scripted_common_dialogs.h"

namespace quelda {

DialogAnswer ScriptedCommonDialogs::Message(const MessageRequest& request) {
  messages.push_back(request);
  // An unscripted message answers kCancel rather than failing, so a test that queues nothing sees
  // every message cancelled.
  if (messageAnswers_.empty()) return DialogAnswer::kCancel;
  const DialogAnswer answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

std::optional<FileDialogResult> ScriptedCommonDialogs::ChooseFile(
    const FileDialogRequest& request) {
  fileRequests.push_back(request);
  // Take gives nothing both for an empty queue and for a queued cancel, so either one cancels the
  // file dialog.
  const std::optional<std::string> path = Take(files_);
  if (!path) return std::nullopt;
  // The queued path passes through WithDefaultExtension with the request's default extension, and
  // the filter index is the request's own, as if the offered filter were kept.
  return FileDialogResult{WithDefaultExtension(*path, request.defaultExtension),
                          request.filterIndex};
}

// ChooseFont and ChoosePrint record no request; only their answers are scripted.
std::optional<Font> ScriptedCommonDialogs::ChooseFont(const Font&) { return Take(fonts_); }

std::optional<ColorRef> ScriptedCommonDialogs::ChooseColour(ColourRequest& request) {
  colourRequests.push_back(request);
  return Take(colours_);
}

std::optional<int> ScriptedCommonDialogs::ChoosePrint(int) { return Take(copies_); }

std::optional<std::string> ScriptedCommonDialogs::InputBox(const InputRequest& request) {
  inputRequests.push_back(request);
  return Take(inputs_);
}

bool ScriptedCommonDialogs::AllAnswersUsed() const {
  return messageAnswers_.empty() && files_.empty() && fonts_.empty() && colours_.empty() &&
         copies_.empty() && inputs_.empty();
}

}  // namespace quelda
